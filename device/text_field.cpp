/*
 * Shows a text model in a window and keeps the two in step. Each edit goes to the model first;
 * only when the model reports a change does Changed copy the text to the title and repaint at
 * once. Edits made before Create stay in the model and appear with the first paint. The window
 * finds its object through its user data, which is set after creation and cleared before
 * destruction.
 */
#include "device/text_field.h"

#include <algorithm>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/paint.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::device {
namespace {

using namespace platform;

// Above the panel (the bottom 16 rows) with room for the ink of a word
// written over the field.
constexpr RECT kFieldRect{4, 40, 236, 76};
constexpr int32_t kMargin = 4;

}  // namespace

TextField::~TextField() {
  if (window_ != 0) {
    // Cleared first, so that messages sent during the destruction go to DefWindowProc and not to a
    // dying object.
    SetWindowLongPtr(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

bool TextField::Create() {
  WNDCLASS window_class;
  window_class.lpfnWndProc = &WindowProc;
  window_class.lpszClassName = kTextFieldClass;
  window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
  RegisterClass(window_class);
  LOGFONT logfont;
  // A negative height asks for the height of the characters, 18 units, not of the whole line cell.
  logfont.lfHeight = -18;
  font_ = CreateFontIndirect(logfont);
  window_ = CreateWindow(kTextFieldClass, u"", WS_BORDER, kFieldRect.left, kFieldRect.top,
                         kFieldRect.right - kFieldRect.left, kFieldRect.bottom - kFieldRect.top, 0, 0, nullptr, 0);
  if (window_ == 0) return false;
  // Messages sent during CreateWindow arrive before this line; WindowProc then finds null and
  // leaves them to the default.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  SetFocus(window_);
  UpdateWindow(window_);
  return true;
}

void TextField::Insert(std::u16string_view text) {
  if (model_.Insert(text)) Changed();
}

void TextField::Key(uint8_t virtual_key) {
  if (model_.Key(virtual_key)) Changed();
}

void TextField::Character(char16_t c) {
  if (model_.Character(c)) Changed();
}

void TextField::Changed() {
  if (window_ == 0) return;
  SetWindowText(window_, model_.text());
  InvalidateRect(window_, nullptr, true);
  // Paints now, without waiting for the message loop to come round to WM_PAINT.
  UpdateWindow(window_);
}

LRESULT TextField::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* field = reinterpret_cast<TextField*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (message == WM_PAINT && field != nullptr) {
    field->Paint();
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

void TextField::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, client, GetStockObject(WHITE_BRUSH));
  HGDIOBJ old_font = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT text_rect{client.left + kMargin, client.top, client.right - kMargin, client.bottom};
  const std::u16string& text = model_.text();
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows a typed '&' as it is.
  DrawText(dc, text, &text_rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_RTLREADING | DT_NOPREFIX);
  // The caret: right to left, it stands left of the text before it.
  SIZE before{};
  if (model_.caret() > 0) GetTextExtentPoint32(dc, std::u16string_view(text).substr(0, model_.caret()), &before);
  // With a right edge of 230 and 50 pixels of text before the caret, x is 230 - 4 - 50 - 1 = 175.
  // When the text is wider than the field, the caret stops one pixel inside the left edge.
  const int32_t x = std::max(client.left + 1, client.right - kMargin - before.cx - 1);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  MoveToEx(dc, x, client.top + 6, nullptr);
  LineTo(dc, x, client.bottom - 6);
  // The pen must leave the device context before it is deleted.
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  if (old_font != nullptr) SelectObject(dc, old_font);
  EndPaint(window_, &paint);
}

}  // namespace sirwand::device
