/*
 * Reports what is on the screen: its pixels as a PNG file or a vector, its windows as a flat list,
 * and whether a display is attached. The window records and the display flag are read under the
 * screen's lock, while pixels are copied without it, so a copy can catch a program halfway through
 * drawing.
 */
#include "platform/screen_shot.h"

#include <cairo.h>

#include <filesystem>
#include <vector>

#include "platform/device_folder.h"

#include "platform/screen_buffer.h"
#include "platform/screen_side.h"
#include "platform/window.h"
#include "platform/window_placement.h"

namespace sirwand::platform {
namespace {

// Appends each window before its children, so a window A with child B, followed by a sibling C,
// gives A, B, C with depths 0, 1, 0. The depth limit ends the recursion even if parent links in
// the shared records form a loop.
void AddLevel(ScreenBuffer::Layout& layout, HWND parent, int depth, std::vector<ScreenWindow>* out) {
  if (depth >= kMaxNesting) return;
  for (const Placement* p : ChildrenTopDown(layout, parent)) {
    ScreenWindow entry;
    entry.window = p->window;
    entry.rect = WindowRectOnScreen(layout, *p);
    entry.visible = IsShown(layout, *p);
    entry.depth = depth;
    out->push_back(entry);
    AddLevel(layout, p->window, depth + 1, out);
  }
}

}  // namespace

void SetDisplayAttached(bool attached) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return;
  ScreenBuffer::Lock lock(*screen);
  lock.layout().display_attached = attached ? 1 : 0;
}

bool IsDisplayAttached() {
  // A device whose screen was never made has no display: the headless tools
  // do not make one by asking.
  std::error_code error;
  // The path repeats the names used by RunFolder and ScreenBuffer and must change with them.
  // WindowRoot also settles the process's root, so a later UseDesktopScreen can no longer switch
  // it.
  if (!std::filesystem::exists(WindowRoot() / "run" / "screen", error)) return false;
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  return lock.layout().display_attached != 0;
}

bool SaveScreenshot(const std::string& path) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  // A still copy: programs may draw while the file is written.
  std::vector<uint32_t> copy(screen->pixels(), screen->pixels() + screen->width() * screen->height());
  // RGB24 is a 32-bit pixel with an unused top byte, which matches 0x00RRGGBB. The surface borrows
  // the vector's memory, so `copy` must outlive it.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_RGB24,
                                          screen->width(), screen->height(), screen->stride());
  // A surface that could not be made carries an error status, which the write returns, so this one
  // check covers both steps.
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

static_assert(kScreenShotWidth == ScreenBuffer::kDeviceWidth && kScreenShotHeight == ScreenBuffer::kDeviceHeight);

std::vector<uint32_t> ReadScreenPixels() {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  // A desktop screen of 640 by 480 gives an empty result here, though SaveScreenshot accepts it.
  if (screen == nullptr || screen->width() != kScreenShotWidth || screen->height() != kScreenShotHeight) return {};
  return std::vector<uint32_t>(screen->pixels(), screen->pixels() + kScreenShotWidth * kScreenShotHeight);
}

std::vector<ScreenWindow> ListScreenWindows() {
  std::vector<ScreenWindow> windows;
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return windows;
  {
    ScreenBuffer::Lock lock(*screen);
    // Parent 0 stands for the screen itself, so the walk starts at the top-level windows.
    AddLevel(lock.layout(), 0, 0, &windows);
  }
  // Names and owners come from the object table, outside the screen's lock.
  for (auto& entry : windows) {
    // A window may be destroyed after the lock is released; its entry stays in the list all the
    // same.
    entry.class_name = GetClassName(entry.window);
    entry.title = GetWindowText(entry.window);
    GetWindowThreadProcessId(entry.window, &entry.process);
  }
  return windows;
}

}  // namespace sirwand::platform
