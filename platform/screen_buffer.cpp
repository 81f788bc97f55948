#include "platform/screen_buffer.h"


#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/run_folder.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr uint64_t kMagic = 0x5342574e53435231ull;  // "SBWNSCR1"
constexpr uint32_t kVersion = 3;

std::mutex g_start_mutex;
// Mapped for the life of the process, like the window system it joins.
std::atomic<ScreenBuffer*> g_screen{nullptr};

}  // namespace

ScreenBuffer* ScreenBuffer::Instance() {
  if (ScreenBuffer* screen = g_screen.load(std::memory_order_acquire)) return screen;
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return nullptr;
  std::lock_guard guard(g_start_mutex);
  if (g_screen.load(std::memory_order_relaxed) == nullptr) {
    try {
      g_screen.store(new ScreenBuffer(system->folder()), std::memory_order_release);
    } catch (const std::exception&) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return g_screen.load(std::memory_order_relaxed);
}

ScreenBuffer::ScreenBuffer(const RunFolder& folder)
    : layout_(static_cast<Layout*>(MapRunFile(folder, "screen", sizeof(Layout), kMagic, kVersion, [](void* memory) {
        auto* fresh = static_cast<Layout*>(memory);
        std::fill(std::begin(fresh->pixels), std::end(fresh->pixels), kDesktopColour);
        fresh->next_z = 1;
      }))) {}

Placement& PlacementSlot(ScreenBuffer::Layout& layout, HWND window) {
  return layout.placements[window & (SharedObjectTable::kWindowSlots - 1)];
}

Placement* FindPlacement(ScreenBuffer::Layout& layout, HWND window) {
  if (window == 0) return nullptr;
  Placement& slot = PlacementSlot(layout, window);
  return slot.window == window ? &slot : nullptr;
}

}  // namespace sirwand::platform
