/*
 * Shows a loaded page, or its message, in a window, scrolls it with the pen and follows its links.
 * Create has to come first: it makes the window, ties this object to it, and lays the page out for
 * the client's width before any scrolling. Proc finds the object through the window's user data,
 * and Handle passes messages on to the painting and pen methods. These share scroll_, the distance
 * from page pixels to client pixels, while drag_, moved_ and the down values carry one pen gesture
 * from press to release.
 */
#include "helpviewer/viewer_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::help {

using namespace platform;

namespace {

constexpr COLORREF kPageColour = RGB(255, 255, 255);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kHeadingColour = RGB(0, 56, 120);
constexpr COLORREF kLinkColour = RGB(0, 64, 200);
constexpr COLORREF kTrackColour = RGB(224, 224, 224);
constexpr COLORREF kThumbColour = RGB(128, 128, 128);
constexpr int32_t kMinThumb = 16;
// Text may reach a little below its line (the lower strokes of Arabic
// letters); its rectangle leaves room for that.
constexpr int32_t kDescentRoom = 6;

// The cast keeps the sign: 0xFFFB reads as -5, and a negative y is how a press on the title bar is
// told from one on the page.
int32_t LowWord(LPARAM lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int32_t HighWord(LPARAM lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, rect, brush);
  DeleteObject(brush);
}

}  // namespace

ViewerWindow::ViewerWindow(ViewerPage page) : page_(std::move(page)) {}

ViewerWindow::~ViewerWindow() {
  if (window_ != 0 && IsWindow(window_)) {
    // The link to this object is cut first, so messages sent while the window is destroyed go to
    // the default handler and not to an object being torn down.
    SetWindowLongPtr(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool ViewerWindow::Create() {
  WNDCLASS viewer;
  viewer.lpfnWndProc = &ViewerWindow::Proc;
  viewer.lpszClassName = kViewerClass;
  // A class left registered by an earlier viewer in this process is as good as a new one.
  if (RegisterClass(viewer) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  const std::u16string title = page_.Page.Title.empty() ? std::u16string(u"Help") : page_.Page.Title;
  window_ = CreateWindow(kViewerClass, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 240, 320, 0, 0,
                         nullptr, reinterpret_cast<LPARAM>(this));
  if (window_ == 0) return false;
  // Until this is set, Proc gives messages to the default handler. From here on the object must
  // stay at its address.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  GetClientRect(window_, &client_);
  // Has to precede the jump to the fragment, because both AnchorTop and the scroll limit read the
  // finished layout.
  LayOut();
  if (!page_.Fragment.empty()) {
    if (const auto top = layout_.AnchorTop(page_.Fragment)) ScrollTo(*top - kPageMargin);
  }
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  return true;
}

LRESULT ViewerWindow::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ViewerWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProc(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ViewerWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      // The title bar (its close box) is the system's.
      if (HighWord(lparam) < 0) break;
      PenDown(LowWord(lparam), HighWord(lparam));
      return 0;
    case WM_MOUSEMOVE:
      PenMove(LowWord(lparam), HighWord(lparam));
      return 0;
    case WM_LBUTTONUP:
      PenUp(LowWord(lparam), HighWord(lparam));
      return 0;
    case WM_DESTROY:
      // Clearing the handle keeps the destructor from destroying the window again; the quit
      // message then ends the program's message loop.
      window_ = 0;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window_, message, wparam, lparam);
}

void ViewerWindow::LayOut() {
  HDC dc = GetDC(window_);
  // The scroll bar's strip is left free even when no bar is needed, so the line width doesn't
  // depend on the page's height.
  layout_ = LayoutPage(page_.Page, client_.right - kScrollBarWidth, fonts_.Measure(dc));
  ReleaseDC(window_, dc);
}

int32_t ViewerWindow::ViewHeight() const { return client_.bottom - client_.top; }

int32_t ViewerWindow::MaxScroll() const { return std::max(0, layout_.Height - ViewHeight()); }

// The thumb's share of the track is the view's share of the page. With a view of 300, a page of
// 1200 and scroll_ at 450, the height is 300 * 300 / 1200 = 75, the free track 225, the largest
// scroll 900 and the top 450 * 225 / 900, cut to 112. The view counts as at least 1 to keep the
// division valid, and products are taken in 64 bits.
void ViewerWindow::Thumb(int32_t* top, int32_t* height) const {
  const int64_t view = std::max(1, ViewHeight());
  const int64_t page = std::max<int64_t>(layout_.Height, view);
  const int32_t h = static_cast<int32_t>(std::max<int64_t>(kMinThumb, view * view / page));
  const int32_t room = static_cast<int32_t>(view) - std::min<int32_t>(h, static_cast<int32_t>(view));
  const int32_t max = MaxScroll();
  *height = std::min<int32_t>(h, static_cast<int32_t>(view));
  *top = max > 0 ? static_cast<int32_t>(int64_t{scroll_} * room / max) : 0;
}

void ViewerWindow::ScrollTo(int32_t top) {
  // Callers may pass a position outside the page, such as a negative one from a drag past the top;
  // it is held to the valid range here.
  const int32_t clamped = std::clamp(top, 0, MaxScroll());
  if (clamped == scroll_) return;
  scroll_ = clamped;
  if (window_ != 0) InvalidateRect(window_, &client_, true);
}

void ViewerWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  Fill(dc, client_, kPageColour);
  // Text rectangles reach into the next line, so an opaque background could wipe out parts of
  // neighbouring words.
  SetBkMode(dc, TRANSPARENT);
  if (!page_.Message.empty()) {
    SelectObject(dc, fonts_.Get(TextStyle{}));
    SetTextColor(dc, kTextColour);
    RECT text{10, 20, client_.right - 10, client_.bottom - 10};
    RECT needed = text;
    // This first call only measures: it sets needed.bottom to the end of the wrapped English text,
    // and the Arabic starts 16 pixels below that.
    DrawText(dc, page_.Message, &needed, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    DrawText(dc, page_.Message, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    RECT arabic{10, needed.bottom + 16, client_.right - 10, client_.bottom - 10};
    DrawText(dc, page_.ArabicMessage, &arabic, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_RTLREADING);
  } else {
    PaintPage(dc);
    PaintScrollBar(dc);
  }
  EndPaint(window_, &paint);
}

void ViewerWindow::PaintPage(HDC dc) {
  const int32_t view = ViewHeight();
  for (const LayoutItem& item : layout_.Items) {
    const int32_t top = item.Top - scroll_;
    if (item.Bottom - scroll_ <= 0 || top >= view) continue;
    SelectObject(dc, fonts_.Get(item.Style));
    const COLORREF colour = !item.Link.empty()       ? kLinkColour
                            : item.Style.Heading != 0 ? kHeadingColour
                                                      : kTextColour;
    SetTextColor(dc, colour);
    RECT box{item.Left, top, item.Right, item.Bottom - scroll_ + kDescentRoom};
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    // Aligning to the right edge keeps the start of a right-to-left word visible when the word is
    // too wide for its rectangle.
    format |= item.RightToLeft ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT;
    DrawText(dc, item.Text, &box, format);
    if (!item.Link.empty()) {
      HPEN pen = CreatePen(PS_SOLID, 1, kLinkColour);
      HGDIOBJ before = SelectObject(dc, pen);
      const int32_t under = item.Bottom - scroll_ - 3;
      MoveToEx(dc, item.Left, under, nullptr);
      LineTo(dc, item.Right, under);
      // The pen must be out of the dc before it is deleted.
      SelectObject(dc, before);
      DeleteObject(pen);
    }
  }
}

void ViewerWindow::PaintScrollBar(HDC dc) {
  if (MaxScroll() == 0) return;
  const int32_t left = client_.right - kScrollBarWidth;
  Fill(dc, {left, 0, client_.right, client_.bottom}, kTrackColour);
  int32_t top = 0;
  int32_t height = 0;
  Thumb(&top, &height);
  Fill(dc, {left + 1, top, client_.right - 1, top + height}, kThumbColour);
}

void ViewerWindow::PenDown(int32_t x, int32_t y) {
  downX_ = x;
  downY_ = y;
  downScroll_ = scroll_;
  moved_ = false;
  // The strip acts as a scroll bar only when there is something to scroll, the same condition
  // under which it is painted; otherwise a press there is a press on the page.
  if (x >= client_.right - kScrollBarWidth && MaxScroll() > 0) {
    int32_t top = 0;
    int32_t height = 0;
    Thumb(&top, &height);
    if (y >= top && y < top + height) {
      drag_ = Drag::Thumb;
      // Capture keeps moves and the release coming here when the pen leaves the window, so that
      // the drag gets ended.
      SetCapture(window_);
    } else {
      // A page up or down, less a line so that the reader keeps his place.
      const int32_t step = std::max(1, ViewHeight() - LineHeight(TextStyle{}));
      ScrollTo(y < top ? scroll_ - step : scroll_ + step);
    }
    // drag_ stays None after a tap on the track, so the moves and release that follow are ignored.
    return;
  }
  drag_ = Drag::Page;
  SetCapture(window_);
}

void ViewerWindow::PenMove(int32_t x, int32_t y) {
  if (drag_ == Drag::None) return;
  const int32_t dx = x - downX_;
  const int32_t dy = y - downY_;
  // Once set, moved_ holds until the next press, so a pen that returns to its starting point
  // doesn't tap. A move of 4 pixels is still a tap, one of 5 is a drag.
  if (std::abs(dx) > kTapSlop || std::abs(dy) > kTapSlop) moved_ = true;
  if (drag_ == Drag::Page) {
    // Counted from the scroll at pen down, not the current one, so steps don't add up. Moving the
    // pen down lowers the scroll, and the page follows the pen.
    if (moved_) ScrollTo(downScroll_ - dy);
    return;
  }
  int32_t top = 0;
  int32_t height = 0;
  Thumb(&top, &height);
  const int64_t room = ViewHeight() - height;
  // The reverse of the sum in Thumb: with 225 pixels of free track and a largest scroll of 900, a
  // pen move of 30 scrolls by 120. When the thumb fills the track there is no room, and nothing to
  // divide by.
  if (room > 0) ScrollTo(downScroll_ + static_cast<int32_t>(int64_t{dy} * MaxScroll() / room));
}

void ViewerWindow::PenUp(int32_t x, int32_t y) {
  if (drag_ == Drag::None) return;
  const bool tap = drag_ == Drag::Page && !moved_;
  drag_ = Drag::None;
  ReleaseCapture();
  if (!tap) return;
  // Layout items are in page pixels, so the scroll is added to y; x is the same in both.
  const LayoutItem* link = layout_.LinkAt(x, y + scroll_);
  if (link == nullptr) return;
  // A link to an id that the page lacks does nothing.
  if (const auto top = layout_.AnchorTop(link->Link)) ScrollTo(*top - kPageMargin);
}

}  // namespace sirwand::help
