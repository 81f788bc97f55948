// The system's plain touch driver "\Windows\touch.dll": every sample of the
// touch panel goes to the system's pen path as it comes.

#include "device/touch_driver.h"

namespace {

sirwand::device::TouchDriverHost g_host;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int TouchDriverOpen(const sirwand::device::TouchDriverHost* host) {
  if (host == nullptr || host->deliver == nullptr) return 0;
  g_host = *host;
  return 1;
}

__attribute__((visibility("default"))) void TouchDriverSample(const sirwand::platform::TouchSample* sample) {
  if (sample != nullptr && g_host.deliver != nullptr) g_host.deliver(g_host.context, sample);
}

__attribute__((visibility("default"))) void TouchDriverClose() { g_host = {}; }
}
