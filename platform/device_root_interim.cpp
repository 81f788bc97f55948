// Interim device root until the device folder helpers are merged: the
// folder named by SIRWAND_DEVICE, else the build's default device folder.
#include <cstdlib>
#include <filesystem>

namespace sirwand::platform {

std::filesystem::path DeviceRoot() {
  if (const char* named = std::getenv("SIRWAND_DEVICE"); named != nullptr && *named != '\0') return named;
  return SIRWAND_DEFAULT_DEVICE;
}

}  // namespace sirwand::platform
