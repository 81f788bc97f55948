// The system's plain touch driver "\Windows\touch.dll": every sample of the
// touch panel goes to the system's pen path as it comes.

#include <optional>

#include "device/touch_driver.h"

namespace {

// The driver host opens one touch driver at a time.
std::optional<sirwand::device::TouchDriverHost>& Host() {
  static std::optional<sirwand::device::TouchDriverHost> host;
  return host;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int TouchDriverOpen(const sirwand::device::TouchDriverHost* host) {
  if (host == nullptr || host->deliver == nullptr || Host()) return 0;
  Host() = *host;
  return 1;
}

__attribute__((visibility("default"))) void TouchDriverSample(const sirwand::platform::TouchSample* sample) {
  if (sample != nullptr && Host()) Host()->deliver(Host()->context, sample);
}

__attribute__((visibility("default"))) void TouchDriverClose() { Host().reset(); }
}
