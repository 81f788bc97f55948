/*
 * Runs a wizard window with a row of buttons, a watermark strip and a set of pages of which one
 * shows at a time. Run creates the window, handles messages until EndWizard sets ended_, then
 * destroys the window and returns the end code. A button click goes from SheetProc through
 * PressButton to the active page, whose answer picks the page that ShowPage brings up next. Page
 * windows are made at their first showing, so a page's controls do not exist earlier. Both window
 * procedures find their object through GWLP_USERDATA and leave messages to the default handling
 * until it is set.
 */
#include "setupwizard/wizard_sheet.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/screen_buffer.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "platform/window_placement.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

constexpr char16_t kSheetClass[] = u"WizardSheet";
constexpr char16_t kPageClass[] = u"WizardPage";
constexpr int32_t kButtonWidth = 75;
constexpr int32_t kButtonHeight = 23;
constexpr int32_t kButtonGap = 8;
// Windows nest at most this deep; a search never goes deeper.
constexpr int kMaxSearchDepth = 32;

struct ButtonPlace {
  uint32_t id;
  const char16_t* caption;
  int32_t x;  // left edge for a left-to-right layout
};

// Back and Next touch; Finish takes Next's place; Cancel and Help follow.
constexpr int32_t kRightEdge = kSheetWidth - 2 - 10;
// Positions count back from the right edge: Help starts 75 before it, Cancel 158, Next and Finish
// 241, Back 316. Cancel thus ends 8 short of Help, and Back ends exactly where Next begins.
constexpr ButtonPlace kButtons[] = {
    {kHelpButton, u"Help", kRightEdge - kButtonWidth},
    {kCancelButton, u"Cancel", kRightEdge - 2 * kButtonWidth - kButtonGap},
    {kNextButton, u"&Next >", kRightEdge - 3 * kButtonWidth - 2 * kButtonGap},
    {kFinishButton, u"Finish", kRightEdge - 3 * kButtonWidth - 2 * kButtonGap},
    {kBackButton, u"< &Back", kRightEdge - 4 * kButtonWidth - 2 * kButtonGap},
};

// The pointer passes through an integer, which adjusts nothing between base and derived class, so
// it must be stored as the same type that is read here. The result is null before Create stores it
// and after WM_DESTROY clears it.
WizardSheet* SheetOf(HWND window) { return reinterpret_cast<WizardSheet*>(GetWindowLongPtr(window, GWLP_USERDATA)); }
WizardPage* PageOf(HWND window) { return reinterpret_cast<WizardPage*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

HWND MakeControl(ControlKind kind, uint32_t id, HWND parent, RECT place, std::u16string_view text, HFONT font,
                 bool right, bool multiline) {
  ControlTemplate control;
  control.kind = kind;
  control.id = id;
  control.right = right;
  control.multiline = multiline;
  control.text = std::u16string(text);
  return CreateControl(control, parent, place, font);
}

void RegisterClasses() {
  WNDCLASS sheet;
  sheet.lpfnWndProc = &WizardSheet::SheetProc;
  sheet.lpszClassName = kSheetClass;
  // The grey shows behind the buttons. Pages are white, like the strip that Paint fills beside
  // them, so the two look like one surface.
  sheet.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  RegisterClass(sheet);
  WNDCLASS page;
  page.lpfnWndProc = &WizardSheet::PageProc;
  page.lpszClassName = kPageClass;
  page.hbrBackground = GetStockObject(WHITE_BRUSH);
  RegisterClass(page);
}

}  // namespace

// Callers give positions for a left-to-right page, and a right-to-left sheet mirrors them here. In
// a client area 400 wide, x = 20 with width 100 becomes 400 - 20 - 100 = 280, which keeps the
// margin of 20 on the other side. The page's window must exist, since the width is read from it.
RECT WizardPage::Place(int32_t x, int32_t y, int32_t width, int32_t height) const {
  RECT client{};
  GetClientRect(window_, &client);
  if (sheet_ != nullptr && sheet_->right_to_left()) x = client.right - x - width;
  return {x, y, x + width, y + height};
}

// The fonts come from the sheet, which makes them in Create, so controls can be added from
// OnInitDialog on but not from a page's constructor.
HWND WizardPage::AddStatic(uint32_t id, RECT place, std::u16string_view text, bool bold) {
  return MakeControl(ControlKind::kStatic, id, window_, place, text, bold ? sheet_->bold_font() : sheet_->font(),
                     sheet_->right_to_left(), true);
}

HWND WizardPage::AddButton(uint32_t id, RECT place, std::u16string_view text) {
  return MakeControl(ControlKind::kButton, id, window_, place, text, sheet_->font(), false, false);
}

HWND WizardPage::AddCheckBox(uint32_t id, RECT place, std::u16string_view text) {
  // A box taller than one line wraps its text.
  return MakeControl(ControlKind::kCheckBox, id, window_, place, text, sheet_->font(), sheet_->right_to_left(),
                     place.bottom - place.top > 30);
}

// The control is an ordinary check box, so nothing in it clears its neighbours. A page must call
// CheckRadio on each click to keep a single choice.
HWND WizardPage::AddRadio(uint32_t id, RECT place, std::u16string_view text) { return AddCheckBox(id, place, text); }

// Exactly the ids in the group are touched. If the checked id is not among them, the whole group
// ends up cleared.
void WizardPage::CheckRadio(const std::vector<uint32_t>& group, uint32_t checked) {
  for (uint32_t id : group) CheckDlgButton(window_, static_cast<int>(id), id == checked ? BST_CHECKED : BST_UNCHECKED);
}

// The sheet owns its pages but not the watermark, which the destructor leaves alone; the caller
// must keep the bitmap alive while the sheet can still paint. The pages keep a plain pointer to
// the sheet, so it must stay at its address.
WizardSheet::WizardSheet(std::u16string caption, std::vector<std::unique_ptr<WizardPage>> pages, bool right_to_left,
                         HBITMAP watermark)
    : caption_(std::move(caption)), pages_(std::move(pages)), rtl_(right_to_left), watermark_(watermark) {
  for (auto& page : pages_) page->sheet_ = this;
}

WizardSheet::~WizardSheet() {
  // The window goes before the fonts that its controls use. Its WM_DESTROY handler still walks
  // pages_, which is alive while this body runs.
  if (window_ != 0 && IsWindow(window_)) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (bold_font_ != nullptr) DeleteObject(bold_font_);
}

bool WizardSheet::Create() {
  if (window_ != 0) return true;
  if (pages_.empty()) return false;
  RegisterClasses();
  LOGFONT logfont;
  // A negative height asks for the height of the characters themselves, in pixels, rather than
  // that of the whole line cell.
  logfont.lfHeight = -12;
  font_ = CreateFontIndirect(logfont);
  logfont.lfHeight = -16;
  logfont.lfWeight = FW_BOLD;
  bold_font_ = CreateFontIndirect(logfont);

  // The desktop's default size stands in when there is no screen buffer to ask.
  RECT screen{0, 0, ScreenBuffer::kDesktopWidth, ScreenBuffer::kDesktopHeight};
  if (ScreenBuffer* buffer = ScreenBuffer::Instance()) screen = buffer->rect();
  // The caption bar is added on top, so the area below it keeps the full kSheetHeight. If the
  // screen is smaller than the sheet, the position is held at 0 so that the caption stays
  // reachable.
  const int32_t width = kSheetWidth, height = kSheetHeight + kCaptionHeight;
  // The title of a right-to-left sheet reads right to left from the bar's
  // right end.
  window_ = CreateWindowEx(rtl_ ? WS_EX_RTLREADING : 0, kSheetClass, caption_, WS_POPUP | WS_CAPTION,
                           std::max(0, (screen.right - width) / 2), std::max(0, (screen.bottom - height) / 2), width,
                           height, 0, 0, nullptr, 0);
  if (window_ == 0) return false;
  // From here on SheetProc serves this object; messages sent during the creation itself got the
  // default handling.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  // The buttons, mirrored in a right-to-left layout.
  for (const ButtonPlace& place : kButtons) {
    int32_t x = place.x;
    // Help, whose right side is 12 from the sheet's right edge, lands at x = 12 from the left.
    if (rtl_) x = kSheetWidth - x - kButtonWidth;
    const int32_t y = kSheetHeight - kButtonBarHeight + (kButtonBarHeight - kButtonHeight) / 2;
    const HWND button = MakeControl(ControlKind::kButton, place.id, window_, {x, y, x + kButtonWidth, y + kButtonHeight},
                                    place.caption, font_, false, false);
    // No page has help, and Finish shows only where a page asks for it.
    if (place.id == kHelpButton || place.id == kFinishButton) ShowWindow(button, SW_HIDE);
  }
  // A derived sheet can change the buttons here, before anything is visible and before the first
  // page is made.
  OnInitDialog();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  ShowPage(0);
  return true;
}

// The result is -1 if the window cannot be made, otherwise the code given to EndWizard: 1 after
// Finish and 2 after Cancel, or a code a page chose itself.
int WizardSheet::Run() {
  if (!Create()) return -1;
  RunMessagesUntil([this] { return ended_; });
  if (IsWindow(window_)) DestroyWindow(window_);
  // With the handle cleared, the destructor and Button no longer touch the destroyed window.
  window_ = 0;
  return end_code_;
}

RECT WizardSheet::PageArea() const { return {0, 0, kSheetWidth, kSheetHeight - kButtonBarHeight}; }

// Brings up a page in a fixed order: make its window if needed, hide the old page, set the title,
// show, initialise once, activate. An index past the end is ignored.
void WizardSheet::ShowPage(size_t index) {
  if (index >= pages_.size()) return;
  WizardPage& next = *pages_[index];
  if (next.window_ == 0) {
    // An exterior page: the watermark takes the outer side, the page the rest.
    RECT area = PageArea();
    if (rtl_) {
      area.right -= kWatermarkWidth;
    } else {
      area.left += kWatermarkWidth;
    }
    next.window_ = CreateWindow(kPageClass, u"", WS_CHILD, area.left, area.top, area.right - area.left,
                                area.bottom - area.top, window_, 0, nullptr, 0);
    // The old page is not hidden yet, so a failure here leaves it on display and active.
    if (next.window_ == 0) return;
    SetWindowLongPtr(next.window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(&next));
  }
  if (active_ != index && pages_[active_]->window_ != 0) ShowWindow(pages_[active_]->window_, SW_HIDE);
  active_ = index;
  SetWindowText(window_, next.Title().empty() ? caption_ : next.Title());
  ShowWindow(next.window_, SW_SHOW);
  if (!next.initialised_) {
    // The mark is set before the call, so a page that gets shown again from inside its own
    // OnInitDialog is not initialised twice.
    next.initialised_ = true;
    next.OnInitDialog();
  }
  // This runs at each showing, after the controls exist. Pages that start long work post
  // themselves a message from here, so that the showing finishes first.
  next.OnSetActive();
  UpdateWindow(next.window_);
}

void WizardSheet::SetWizardButtons(uint32_t flags) {
  // The flags are kept because PressButton checks them and a page may read them to restore the
  // buttons later.
  buttons_ = flags;
  EnableWindow(Button(kBackButton), (flags & kWizBack) != 0);
  EnableWindow(Button(kNextButton), (flags & kWizNext) != 0);
  const bool finish = (flags & kWizFinish) != 0;
  EnableWindow(Button(kFinishButton), finish);
  // Finish and Next share one place in the row, so one is hidden whenever the other shows.
  ShowWindow(Button(kFinishButton), finish ? SW_SHOW : SW_HIDE);
  ShowWindow(Button(kNextButton), finish ? SW_HIDE : SW_SHOW);
  UpdateWindow(window_);
}

void WizardSheet::PressButton(uint32_t id) {
  if (ended_ || active_ >= pages_.size()) return;
  WizardPage& page = *pages_[active_];
  switch (id) {
    case kNextButton:
    case kBackButton: {
      const bool next = id == kNextButton;
      // The flags decide, not the look of the button, so a click on a button the page has not
      // enabled does nothing.
      if ((buttons_ & (next ? kWizNext : kWizBack)) == 0) return;
      const int target = next ? page.OnWizardNext() : page.OnWizardBack();
      // The page's handler may have ended the wizard itself, in which case no other page may come
      // up.
      if (ended_ || target == WizardPage::kStay) return;
      // kDefault means the neighbour in the list; at either end there is none and the page stays.
      // Any other value that is not negative is taken as a page index.
      if (target == WizardPage::kDefault) {
        if (next && active_ + 1 < pages_.size()) ShowPage(active_ + 1);
        if (!next && active_ > 0) ShowPage(active_ - 1);
      } else if (target >= 0) {
        ShowPage(static_cast<size_t>(target));
      }
      return;
    }
    case kFinishButton:
      if ((buttons_ & kWizFinish) != 0 && page.OnWizardFinish()) EndWizard(1);
      return;
    case kCancelButton:
      // A page can refuse to close at once. The progress page does so while its worker runs, and
      // ends the wizard itself when the worker has stopped.
      if (IsWindowEnabled(Button(kCancelButton)) && page.OnCancelPressed()) EndWizard(2);
      return;
    default:
      return;
  }
}

// Lets a page move on without a button press. After the end it does nothing, so late work cannot
// bring the hidden sheet back.
void WizardSheet::SetActivePage(size_t index) {
  if (!ended_) ShowPage(index);
}

void WizardSheet::EndWizard(int code) {
  // The first call wins; a later one cannot change the code.
  if (ended_) return;
  ended_ = true;
  end_code_ = code;
  if (window_ != 0) {
    ShowWindow(window_, SW_HIDE);
    // The empty message gives the waiting loop something to fetch, so that it gets to test ended_
    // again.
    PostMessage(window_, WM_NULL, 0, 0);
  }
}

HWND WizardSheet::Button(uint32_t id) const { return window_ == 0 ? 0 : GetDlgItem(window_, static_cast<int>(id)); }

namespace {

// Searches depth first, beginning with the window itself, and returns the first match. The whole
// caption must be equal, including any & that marks a shortcut key.
HWND FindIn(HWND window, std::u16string_view caption, int depth) {
  if (GetWindowText(window) == caption) return window;
  if (depth >= kMaxSearchDepth) return 0;
  for (HWND child : GetChildWindows(window)) {
    if (const HWND found = FindIn(child, caption, depth + 1)) return found;
  }
  return 0;
}

}  // namespace

HWND WizardSheet::FindWindowByText(HWND window, std::u16string_view caption) {
  if (window == 0) return 0;
  return FindIn(window, caption, 0);
}

void WizardSheet::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  const RECT area = PageArea();
  const int32_t left = rtl_ ? area.right - kWatermarkWidth : 0;
  // The strip is painted white first, since the bitmap may be absent or smaller than the strip.
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, {left, 0, left + kWatermarkWidth, area.bottom}, white);
  DeleteObject(white);
  if (watermark_ != nullptr) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ before = SelectObject(memory, watermark_);
    SIZE size{};
    // In a right-to-left sheet a bitmap 30 pixels wider than the strip is copied from x = 30, so
    // its left part is cut off; otherwise copying starts at 0 and the right part is cut.
    GetBitmapSize(watermark_, &size);
    // The watermark's outer part shows, cut at the page's edge.
    const int32_t source_x = rtl_ ? std::max(0, size.cx - kWatermarkWidth) : 0;
    BitBlt(dc, left, 0, std::min(size.cx, kWatermarkWidth), std::min(size.cy, area.bottom), memory, source_x, 0,
           SRCCOPY);
    // The bitmap is taken out of the memory context before that is deleted, since it belongs to
    // the caller and is used again at the next paint.
    SelectObject(memory, before);
    DeleteDC(memory);
  }
  // The line separates the page area from the button bar.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 0, area.bottom, nullptr);
  LineTo(dc, kSheetWidth, area.bottom);
  EndPaint(window_, &paint);
}

LRESULT WizardSheet::SheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WizardSheet* sheet = SheetOf(window);
  if (sheet == nullptr) return DefWindowProc(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      sheet->Paint();
      return 0;
    case WM_COMMAND:
      // The low word holds the control's id and the high word the notification; anything but a
      // click is dropped.
      if (((wparam >> 16) & 0xFFFF) == BN_CLICKED) sheet->PressButton(static_cast<uint32_t>(wparam & 0xFFFF));
      return 0;
    case WM_DESTROY:
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      // The page windows are children and go down with the sheet, so their handles are cleared
      // here to keep ShowPage from using dead ones.
      for (auto& page : sheet->pages_) page->window_ = 0;
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

LRESULT WizardSheet::PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WizardPage* page = PageOf(window);
  if (page == nullptr) return DefWindowProc(window, message, wparam, lparam);
  if (message == WM_COMMAND) {
    page->OnCommand(static_cast<uint32_t>(wparam & 0xFFFF), static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
    return 0;
  }
  // Messages from WM_USER up are the pages' own, such as those the progress page's worker posts.
  // They reach the page on the thread that runs the wizard, where it may touch its controls.
  if (message >= WM_USER) {
    page->OnUserMessage(message, wparam, lparam);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace sirwand::setupwizard
