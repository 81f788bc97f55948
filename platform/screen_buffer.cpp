/*
 * Gives the process its single mapping of the shared screen file and finds window records in it.
 * Instance starts the window system first, because that supplies the folder, then maps the file
 * once under a mutex. The constructor fills in a fresh file and keeps its own clamped copy of the
 * size.
 */
#include "platform/screen_buffer.h"


#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/run_folder.h"
#include "platform/screen_side.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr uint64_t kMagic = 0x5342574e53435231ull;  // "SBWNSCR1"
constexpr uint32_t kVersion = 4;

std::mutex g_start_mutex;
// Mapped for the life of the process, like the window system it joins.
std::atomic<ScreenBuffer*> g_screen{nullptr};

}  // namespace

ScreenBuffer* ScreenBuffer::Instance() {
  if (ScreenBuffer* screen = g_screen.load(std::memory_order_acquire)) return screen;
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return nullptr;
  std::lock_guard guard(g_start_mutex);
  // Another thread may have mapped the screen while this one waited for the mutex.
  if (g_screen.load(std::memory_order_relaxed) == nullptr) {
    try {
      const bool desktop = OnDesktopScreen();
      g_screen.store(new ScreenBuffer(system->folder(), desktop ? kDesktopWidth : kDeviceWidth,
                                      desktop ? kDesktopHeight : kDeviceHeight),
                     std::memory_order_release);
    } catch (const std::exception&) {
      // g_screen stays null after a failure, so a later call tries again.
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return g_screen.load(std::memory_order_relaxed);
}

ScreenBuffer::ScreenBuffer(const RunFolder& folder, int32_t width, int32_t height)
    : layout_(static_cast<Layout*>(MapRunFile(folder, "screen", sizeof(Layout), kMagic, kVersion, [](void* memory) {
        // Runs only on a fresh, zeroed file. Width and height are left at 0, which is how the
        // constructor below knows that the size is still to be set.
        auto* fresh = static_cast<Layout*>(memory);
        std::fill(std::begin(fresh->pixels), std::end(fresh->pixels), kDesktopColour);
        fresh->next_z = 1;
      }))) {
  Lock lock(*this);
  // The first process to map a fresh screen gives it its size.
  if (layout_->width == 0 && layout_->height == 0) {
    layout_->width = std::clamp(width, 1, kMaxWidth);
    layout_->height = std::clamp(height, 1, kMaxHeight);
  }
  // The size is trusted only as far as the pixels go.
  width_ = std::clamp(layout_->width, 1, kMaxWidth);
  height_ = std::clamp(layout_->height, 1, kMaxHeight);
}

Placement& PlacementSlot(ScreenBuffer::Layout& layout, HWND window) {
  // The mask works as a modulo only while kWindowSlots is a power of two. With 256 slots, for
  // example, handle 0x1203 would land in slot 3, as would 0x1303.
  return layout.placements[window & (SharedObjectTable::kWindowSlots - 1)];
}

Placement* FindPlacement(ScreenBuffer::Layout& layout, HWND window) {
  // A free record also holds 0, so handle 0 would otherwise match an empty slot.
  if (window == 0) return nullptr;
  Placement& slot = PlacementSlot(layout, window);
  return slot.window == window ? &slot : nullptr;
}

}  // namespace sirwand::platform
