// Erasing ink: the ink was drawn on the screen and belongs to no window, so
// the windows under it are made to repaint the boxes it covered.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/paint.h"
#include "platform/screen_buffer.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

// A window under ink being erased and the box (screen pixels) the ink
// covered over it.
struct DirtyWindow {
  platform::HWND window = 0;
  platform::RECT box{};
};

class DirtyWindows {
 public:
  // The 3 by 3 pixels around a point of the ink.
  void AddAround(int64_t x, int64_t y) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      for (int64_t dx = -1; dx <= 1; ++dx) AddPixel(x + dx, y + dy);
    }
  }

  // Every point of one list's ink: its one point, or each segment walked a
  // pixel at a time along its longer axis.
  void AddInk(const std::vector<PacketPoint>& points) {
    if (points.size() == 1) AddAround(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) AddSegment(points[i - 1], points[i]);
  }

  // Each box moved into its window's client coordinates, grown by 4 to the
  // left and top and 3 to the right and bottom, repainted at once.
  void Repaint() {
    for (const DirtyWindow& dirty : windows_) {
      platform::POINT origin{0, 0};
      if (!platform::ClientToScreen(dirty.window, &origin)) continue;
      const platform::RECT box{dirty.box.left - origin.x - 4, dirty.box.top - origin.y - 4,
                               dirty.box.right - origin.x + 3, dirty.box.bottom - origin.y + 3};
      platform::InvalidateRect(dirty.window, &box, true);
      platform::UpdateWindow(dirty.window);
    }
    windows_.clear();
  }

 private:
  void AddPixel(int64_t x, int64_t y) {
    // Off the screen there is no window to repaint.
    if (x < 0 || y < 0 || x >= platform::ScreenBuffer::kDeviceWidth || y >= platform::ScreenBuffer::kDeviceHeight) return;
    const platform::POINT pixel{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    const platform::HWND window = platform::WindowFromPoint(pixel);
    if (window == 0) return;
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const DirtyWindow& d) { return d.window == window; });
    if (it == windows_.end()) {
      windows_.push_back({window, {pixel.x, pixel.y, pixel.x, pixel.y}});
      return;
    }
    it->box.left = std::min(it->box.left, pixel.x);
    it->box.top = std::min(it->box.top, pixel.y);
    it->box.right = std::max(it->box.right, pixel.x);
    it->box.bottom = std::max(it->box.bottom, pixel.y);
  }

  // The pixels of a segment, from the smaller to the larger coordinate of
  // its longer axis, the other coordinate interpolated in integer division.
  // Only the steps that can lie on the screen (with the 3 by 3 margin) are
  // walked, whatever coordinates the pen samples carried.
  void AddSegment(PacketPoint a, PacketPoint b) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    if (dx == 0 && dy == 0) {
      AddAround(a.x, a.y);
      return;
    }
    const bool along_x = std::llabs(dx) >= std::llabs(dy);
    const PacketPoint start = (along_x ? a.x <= b.x : a.y <= b.y) ? a : b;
    const int64_t long_delta = along_x ? std::llabs(dx) : std::llabs(dy);
    const int64_t other_delta = along_x ? (start.x == a.x && start.y == a.y ? dy : -dy)
                                        : (start.x == a.x && start.y == a.y ? dx : -dx);
    const int64_t long_start = along_x ? start.x : start.y;
    const int64_t limit = along_x ? platform::ScreenBuffer::kDeviceWidth : platform::ScreenBuffer::kDeviceHeight;
    const int64_t first = std::max<int64_t>(0, -1 - long_start);
    const int64_t last = std::min<int64_t>(long_delta, limit - long_start);
    for (int64_t step = first; step <= last; ++step) {
      const int64_t other = (along_x ? start.y : start.x) + step * other_delta / long_delta;
      if (along_x) {
        AddAround(long_start + step, other);
      } else {
        AddAround(other, long_start + step);
      }
    }
  }

  std::vector<DirtyWindow> windows_;
};

void DrawList(platform::HDC screen, const std::vector<PacketPoint>& points) {
  if (points.empty()) return;
  platform::MoveToEx(screen, points[0].x, points[0].y, nullptr);
  platform::LineTo(screen, points[0].x + 1, points[0].y + 1);
  for (size_t i = 1; i < points.size(); ++i) {
    platform::MoveToEx(screen, points[i - 1].x, points[i - 1].y, nullptr);
    platform::LineTo(screen, points[i].x, points[i].y);
  }
}

}  // namespace

void EraseStrokeInk(const std::vector<PacketPoint>& points) {
  DirtyWindows dirty;
  dirty.AddInk(points);
  dirty.Repaint();
}

void EraseWordInk(const std::vector<WordTrace>& traces) {
  // Each trace gets entries of its own.
  for (const WordTrace& trace : traces) EraseStrokeInk(trace.points);
}

void RedrawCharInk() {
  ImModule& im = Module();
  const platform::HDC screen = platform::GetDC(0);
  if (screen == nullptr) return;
  const platform::HGDIOBJ previous = platform::SelectObject(screen, im.ink_pen);
  DrawList(screen, im.main_stroke);
  DrawList(screen, im.second_stroke);
  DrawList(screen, im.third_stroke);
  if (previous != nullptr) platform::SelectObject(screen, previous);
  platform::ReleaseDC(0, screen);
}

}  // namespace sirwand::inputmethod
