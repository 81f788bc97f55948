/*
 * Shows a small window with painted text, a help button and a check box, and holds back the pen
 * link until that window is gone. RegisterGuideClass must come before CreateGuide; after that
 * GuideWndProc drives everything. The help button and the close box both end in WM_DESTROY, where
 * OnGuideDestroyed connects the touch driver and shows the input panel, unless deselection is
 * closing the guide. The check box only stores the setting and leaves the window open.
 */
#include "inputmethod/first_use_guide.h"

#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "inputmethod/links.h"
#include "inputmethod/settings.h"
#include "platform/controls.h"
#include "platform/dialog_template.h"
#include "platform/dialogs.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/input_panel.h"
#include "platform/message_box.h"
#include "platform/paint.h"
#include "platform/process_start.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

constexpr char16_t kGuideTitle[] = u"إرشادات سيرواند";
constexpr char16_t kHelpButtonText[] = u"دليل الاستخدام";
constexpr char16_t kGreeting[] =
    u"عزيزى المستخدم:\n"
    u"سيرواند نظام فريد يتيح لك كتابة الكلمة العربية بطريقة متصلة"
    u". "
    u"و هو الأول من نوعه الذى يعمل على أجهزة البوكيت بى سى.\n";
constexpr char16_t kAccuracyText[] = u"للحصول على الدقة المطلوبة, يرجى مراجعة دليل الاستخدام:\n";
constexpr char16_t kHelpKeyText[] =
    u"كما يوجد أسفل شاشة سيرواند على اليمين مربع به علامة استفهام, بالضغط عليه يظهر برنامج المساعدة.";
constexpr char16_t kDontShowText[] = u"لا تظهر هذه الشاشة";
constexpr char16_t kWhatsWrong[] = u"Whats wrong!!";
constexpr char16_t kErrorCaption[] = u"Vizerudedaz error";
// The system's colour number 0 and window colour on this device.
constexpr platform::COLORREF kSystemColour0 = platform::RGB(255, 255, 255);
constexpr platform::COLORREF kBandColour = platform::RGB(220, 220, 220);

// The rectangle is taken by value because DrawText gets a pointer to it; the caller's numbers stay
// as they were.
void DrawGuideText(platform::HDC dc, std::u16string_view text, platform::RECT rect, platform::UINT align) {
  platform::DrawText(dc, text, &rect, align | platform::DT_WORDBREAK | platform::DT_RTLREADING);
}

// The control's handle is not kept: later code reaches it through the guide window and its id.
void AddControl(platform::HWND guide, platform::ControlKind kind, int id, platform::RECT place,
                std::u16string_view text) {
  platform::ControlTemplate control;
  control.kind = kind;
  control.id = static_cast<uint32_t>(id);
  control.right = true;  // right-to-left reading
  control.text = std::u16string(text);
  platform::CreateControl(control, guide, place, nullptr);
}

void OnGuideCommand(platform::HWND window, int id) {
  if (id == kGuideHelpButton) {
    if (!platform::CreateProcess(kHelpViewer, kHelpPage)) {
      platform::MessageBox(u"Cannot start the help viewer \\Windows\\iexplore.exe", kErrorCaption, platform::kMbOk);
    }
    // The guide closes even when the viewer did not start, and closing it links the pen through
    // OnGuideDestroyed.
    platform::DestroyWindow(window);
  } else if (id == kGuideCheckBox) {
    // A ticked box means "do not show", so the stored setting is the opposite of the tick.
    const bool checked = platform::IsDlgButtonChecked(window, kGuideCheckBox) == platform::BST_CHECKED;
    SetGuideEnabled(!checked);
  }
}

// The guide is gone: the pen now goes to the writing panel.
void OnGuideDestroyed() {
  ImModule& im = Module();
  // During deselection neither the driver link nor the panel may come back, so nothing here runs
  // and im.guide is left as it is.
  if (im.guide_closing_with_selection) return;
  if (!ConnectTouchDriver(im.instance, &OnDriverBlock)) {
    platform::MessageBox(kWhatsWrong, kErrorCaption, platform::kMbOk);
  }
  platform::SipShowIM(platform::SIPF_ON);
  // Cleared last, so code that runs during SipShowIM still finds im.guide set.
  im.guide = 0;
}

}  // namespace

// Reads no module state: the caller passes the values as they stand at selection.
bool IsGuideWanted(bool guide_enabled, bool guide_open, bool bidi, bool rotated) {
  return guide_enabled && !guide_open && bidi && !rotated;
}

// Also false when the class is already registered, since RegisterClass then returns 0.
bool RegisterGuideClass(platform::HINSTANCE instance) {
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &GuideWndProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kGuideClass;
  window_class.hbrBackground = platform::GetStockObject(platform::WHITE_BRUSH);
  return platform::RegisterClass(window_class) != 0;
}

// Works only after the guide window has been destroyed; a class with a living window stays
// registered.
void UnregisterGuideClass(platform::HINSTANCE instance) { platform::UnregisterClass(kGuideClass, instance); }

// Returns the handle without storing it in im.guide; 0 means no window was made.
platform::HWND CreateGuide(platform::HINSTANCE instance) {
  const platform::HWND guide = platform::CreateWindowEx(
      platform::WS_EX_TOPMOST, kGuideClass, kGuideTitle,
      platform::WS_POPUP | platform::WS_VISIBLE | platform::WS_CAPTION | platform::WS_SYSMENU, 5, 30, 230, 260, 0, 0,
      instance, 0);
  if (guide == 0) return 0;
  // Places are given as left, top, right and bottom: this button covers x 11 to 116 and y 122 to
  // 142.
  AddControl(guide, platform::ControlKind::kButton, kGuideHelpButton, {11, 122, 11 + 105, 122 + 20}, kHelpButtonText);
  // The box has no text of its own; PaintGuide draws the label beside it, so a tap on the label
  // does not tick it.
  AddControl(guide, platform::ControlKind::kCheckBox, kGuideCheckBox, {201, 216, 201 + 15, 216 + 15}, u"");
  // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the stacking order changes.
  platform::SetWindowPos(guide, platform::HWND_TOPMOST, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  platform::SetForegroundWindow(guide);
  platform::InvalidateRect(guide, nullptr, true);
  // Paints now instead of waiting for the message loop.
  platform::UpdateWindow(guide);
  return guide;
}

platform::LRESULT GuideWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                               platform::LPARAM lparam) {
  switch (message) {
    case platform::WM_PAINT:
      PaintGuide(window);
      return 0;
    case platform::WM_COMMAND:
      // The low 16 bits hold the control's id and the high ones the notification code: 0x00010003
      // gives id 3.
      OnGuideCommand(window, static_cast<int>(wparam & 0xFFFF));
      return 0;
    case platform::WM_CLOSE:  // its close box
      platform::DestroyWindow(window);
      return 0;
    case platform::WM_DESTROY:
      OnGuideDestroyed();
      return platform::DefWindowProc(window, message, wparam, lparam);
    default:
      return platform::DefWindowProc(window, message, wparam, lparam);
  }
}

void PaintGuide(platform::HWND window) {
  platform::PAINTSTRUCT paint;
  const platform::HDC dc = platform::BeginPaint(window, &paint);
  if (dc == nullptr) return;
  platform::RECT area = paint.rcPaint;
  // Grown by a pixel on each side, so {0, 0, 230, 260} becomes {-1, -1, 231, 261}; the paint
  // clipping cuts off the excess.
  area.left -= 1;
  area.top -= 1;
  area.right += 1;
  area.bottom += 1;
  const platform::HBRUSH background = platform::CreateSolidBrush(kSystemColour0);
  platform::FillRect(dc, area, background);
  // Every paint makes new brushes, so each is deleted after use or they would pile up.
  platform::DeleteObject(background);
  platform::SetBkMode(dc, platform::TRANSPARENT);
  DrawGuideText(dc, kGreeting, {5, 5, 222, 137}, platform::DT_RIGHT);
  // This text starts at row 87, inside the greeting's rectangle, and the background is
  // transparent: a greeting that grows past that row would run into it.
  DrawGuideText(dc, kAccuracyText, {5, 87, 222, 137}, platform::DT_RIGHT);
  DrawGuideText(dc, kHelpKeyText, {5, 153, 222, 237}, platform::DT_RIGHT);
  // Drawn after the help text, whose rectangle reaches row 237, so the band covers whatever lies
  // below row 212. The label must follow the band for the same reason.
  const platform::HBRUSH band = platform::CreateSolidBrush(kBandColour);
  platform::FillRect(dc, {-1, 212, 231, 253}, band);
  platform::DeleteObject(band);
  // One row high, so it shows as a line along the band's top edge.
  platform::Rectangle(dc, -1, 212, 231, 213);
  DrawGuideText(dc, kDontShowText, {85, 216, 242, 237}, platform::DT_LEFT);
  platform::EndPaint(window, &paint);
}

}  // namespace sirwand::inputmethod
