#include "platform/screen_side.h"

#include <mutex>
#include <optional>

#include "platform/device_folder.h"

namespace sirwand::platform {
namespace {

// The process's choice, made once at start-up before any window exists.
struct Side {
  std::mutex mutex;
  std::optional<std::filesystem::path> desktop_root;
  bool started = false;  // the window system asked for its root
};

Side& TheSide() {
  static Side* side = new Side;
  return *side;
}

}  // namespace

bool UseDesktopScreen(const std::filesystem::path& pc_root) {
  Side& side = TheSide();
  std::lock_guard guard(side.mutex);
  if (side.started) return side.desktop_root && *side.desktop_root == pc_root;
  side.desktop_root = pc_root;
  return true;
}

bool OnDesktopScreen() {
  Side& side = TheSide();
  std::lock_guard guard(side.mutex);
  return side.desktop_root.has_value();
}

std::filesystem::path WindowRoot() {
  Side& side = TheSide();
  std::lock_guard guard(side.mutex);
  side.started = true;
  return side.desktop_root ? *side.desktop_root : DeviceRoot();
}

}  // namespace sirwand::platform
