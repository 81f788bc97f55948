#pragma once

// The help viewer's window: a top-level window of the whole screen with a
// title bar and a close box, showing a laid-out page. The pen scrolls it (a
// drag on the page, or the scroll bar at its right edge: a tap above or
// below the thumb turns a page, a drag on the thumb moves it), and a tap on
// a link within the page scrolls to where the link leads. A page that could
// not be read shows its message instead.

#include <string>

#include "helpviewer/page_fonts.h"
#include "helpviewer/page_layout.h"
#include "helpviewer/page_source.h"
#include "platform/screen_types.h"

namespace sirwand::help {

inline constexpr char16_t kViewerClass[] = u"HelpViewer";
inline constexpr int32_t kScrollBarWidth = 8;
// A pen that moves no farther than this between down and up taps.
inline constexpr int32_t kTapSlop = 4;

class ViewerWindow {
 public:
  explicit ViewerWindow(ViewerPage page);
  ~ViewerWindow();
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;

  // Makes and shows the window; false when it cannot be made.
  bool Create();
  platform::HWND window() const { return window_; }
  int32_t scroll() const { return scroll_; }

 private:
  static platform::LRESULT Proc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                platform::LPARAM lparam);
  platform::LRESULT Handle(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam);
  void LayOut();
  void Paint();
  void PaintPage(platform::HDC dc);
  void PaintScrollBar(platform::HDC dc);
  void PenDown(int32_t x, int32_t y);
  void PenMove(int32_t x, int32_t y);
  void PenUp(int32_t x, int32_t y);
  void ScrollTo(int32_t top);
  int32_t ViewHeight() const;
  int32_t MaxScroll() const;
  // The thumb's top and height within the track (the client's height).
  void Thumb(int32_t* top, int32_t* height) const;

  enum class Drag { None, Page, Thumb };

  ViewerPage page_;
  PageFonts fonts_;
  PageLayout layout_;
  platform::HWND window_ = 0;
  platform::RECT client_;
  int32_t scroll_ = 0;
  Drag drag_ = Drag::None;
  int32_t downX_ = 0;
  int32_t downY_ = 0;
  int32_t downScroll_ = 0;
  bool moved_ = false;
};

}  // namespace sirwand::help
