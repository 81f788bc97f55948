#pragma once

// The device's screen (internal to platform/): one file in the run folder,
// memory-mapped by every device program, that holds the framebuffer and what
// the screen knows of each window (its place, z-order, visibility and the
// part of it that waits to be painted), with the foreground, focus and
// capture windows. A window's record sits at the slot of its handle in the
// object table and counts only while that handle is live.

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "platform/run_file_mapping.h"
#include "platform/screen_types.h"
#include "platform/shared_object_table.h"

namespace sirwand::platform {

class RunFolder;

// What the screen keeps of one window. Coordinates are those of the parent's
// client area for a child, of the screen otherwise.
struct Placement {
  uint32_t window;  // the handle; 0 for a free record
  uint32_t style;
  uint32_t ex_style;
  uint32_t parent;  // the parent of a child window
  uint32_t owner;   // the owner of a pop-up or top-level window
  int32_t x, y, width, height;
  uint32_t z;  // among siblings, higher is nearer the viewer
  uint32_t visible;
  RECT update;  // client coordinates; empty when nothing waits to be painted
  uint32_t erase;
  uint32_t paint_posted;  // a WM_PAINT is on its way to the owner's queue
  uint32_t id;            // a child's control id
};

class ScreenBuffer {
 public:
  // The handheld's screen, and the desktop's screen of the PC folder.
  static constexpr int32_t kDeviceWidth = 240;
  static constexpr int32_t kDeviceHeight = 320;
  static constexpr int32_t kDesktopWidth = 640;
  static constexpr int32_t kDesktopHeight = 480;
  static constexpr int32_t kMaxWidth = kDesktopWidth;
  static constexpr int32_t kMaxHeight = kDesktopHeight;
  static constexpr uint32_t kDesktopColour = 0x00D8E0E8;

  struct Layout {
    RunFileHead head;
    uint32_t foreground;
    uint32_t focus;
    uint32_t capture;
    uint32_t next_z;
    uint32_t display_attached;  // someone shows the screen to a person
    int32_t width;               // fixed when the file is made
    int32_t height;
    Placement placements[SharedObjectTable::kWindowSlots];
    // 32-bit pixels 0x00RRGGBB, `width` of them a row, one row after the
    // other.
    alignas(64) uint32_t pixels[kMaxWidth * kMaxHeight];
  };

  // The device's screen, mapped on first use; nullptr (and the last error
  // set) when the window system cannot start or the file cannot be mapped.
  static ScreenBuffer* Instance();

  // Maps the screen of the folder; a screen made here gets the size given.
  ScreenBuffer(const RunFolder& folder, int32_t width, int32_t height);
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  uint32_t* pixels() { return layout_->pixels; }
  // The size is read once, when the file is mapped, and kept within the
  // pixels the file holds.
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return width_ * 4; }
  RECT rect() const { return {0, 0, width_, height_}; }

  // Holds the screen's lock. Nothing that sends a message or takes the
  // object table's lock first runs under it.
  class Lock {
   public:
    explicit Lock(ScreenBuffer& screen) : layout_(screen.layout_), lock_(&layout_->head) {}
    Layout& layout() { return *layout_; }

   private:
    Layout* layout_;
    RunFileLock lock_;
  };

 private:
  Layout* layout_ = nullptr;
  int32_t width_ = kDeviceWidth;
  int32_t height_ = kDeviceHeight;
};

// The record of a window's slot, whether or not it belongs to that window.
Placement& PlacementSlot(ScreenBuffer::Layout& layout, HWND window);
// The window's record, or nullptr when its slot holds another window.
Placement* FindPlacement(ScreenBuffer::Layout& layout, HWND window);

}  // namespace sirwand::platform
