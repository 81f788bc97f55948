#pragma once

// Where windows lie on the screen (internal to platform/): rectangles on the
// screen, the window frame, the z-order, hit tests and the part of a window
// that is visible. Everything here runs under the screen's lock.

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/screen_buffer.h"

namespace sirwand::platform {

// Height of the title bar of a window with a caption.
inline constexpr int32_t kCaptionHeight = 26;
// Windows are nested at most this deep; deeper chains are treated as broken.
inline constexpr int kMaxNesting = 32;

struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using Region = std::unique_ptr<cairo_region_t, RegionDeleter>;

RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);
RECT Offset(const RECT& r, int32_t dx, int32_t dy);
RECT UnionOf(const RECT& a, const RECT& b);
// The whole screen whose layout this is.
RECT ScreenRectOf(const ScreenBuffer::Layout& layout);

// The frame a style gives: caption on top, border all round.
RECT FrameInsets(uint32_t style);

// The window's record when its handle is live.
Placement* LivePlacement(ScreenBuffer::Layout& layout, HWND window);

RECT WindowRectOnScreen(ScreenBuffer::Layout& layout, const Placement& window);
RECT ClientRectOnScreen(ScreenBuffer::Layout& layout, const Placement& window);
// The window and each of its ancestors are visible.
bool IsShown(ScreenBuffer::Layout& layout, const Placement& window);

// Live children of `parent` (0: the top-level windows), nearest first.
std::vector<Placement*> ChildrenTopDown(ScreenBuffer::Layout& layout, HWND parent);

// What is visible of the window (or of its client area) in screen
// coordinates: inside the screen and every ancestor's client area, not
// under a visible sibling of it or of an ancestor, nor under a visible child.
Region VisibleRegion(ScreenBuffer::Layout& layout, const Placement& window, bool client_only);

// The deepest shown window under a screen point, 0 for the desktop.
HWND HitTest(ScreenBuffer::Layout& layout, POINT point);

// Marks part of a window (client coordinates) as waiting to be painted, and
// the frame too when `frame`; true when a WM_PAINT must be posted to it.
bool AddUpdate(Placement& window, const RECT& client_rect, bool erase, bool frame);

// The windows that a change uncovered in `screen_rect` (all but `except` and
// its descendants) get it marked for painting; the desktop's share of it is
// filled at once. Returns the windows a WM_PAINT must be posted to.
std::vector<HWND> Expose(ScreenBuffer::Layout& layout, const RECT& screen_rect, HWND except);

// Puts a window above its siblings (the topmost ones stay above the others).
void BringToTop(ScreenBuffer::Layout& layout, Placement& window);

}  // namespace sirwand::platform
