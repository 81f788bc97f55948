/*
 * Carries out a reboot request by stopping the device system and starting it again.
 */
#include "platform/kernel_io.h"

#include "platform/device_system.h"
#include "platform/window_system.h"

namespace sirwand::platform {

bool KernelIoControl(uint32_t code, const void* /*in*/, uint32_t /*in_size*/, void* /*out*/, uint32_t /*out_size*/,
                     uint32_t* returned) {
  if (returned != nullptr) *returned = 0;
  if (code != IOCTL_HAL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  // Kept aside so that the start runs even after a failed stop.
  const bool stopped = StopDeviceSystem();
  return StartDeviceSystem() && stopped;
}

}  // namespace sirwand::platform
