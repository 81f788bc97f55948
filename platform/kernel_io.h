#pragma once

// Requests to the device's kernel. Only the reboot request is known: it ends
// every running device program but the caller (as a soft reset does) and
// runs the device's start-up again, so that the driver host loads the touch
// driver "DriverName" names now and the input panel comes back with its
// current input method. The caller survives its own request (it is the one
// restarting the device) and is expected to end afterwards.

#include <cstdint>

namespace sirwand::platform {

inline constexpr uint32_t IOCTL_HAL_REBOOT = 0x0101003C;
inline constexpr uint32_t ERROR_NOT_SUPPORTED = 50;

// False (and the last error ERROR_NOT_SUPPORTED) for an unknown code; for
// the reboot request, whether the device came up again. *returned (when
// given) is 0: the reboot request returns no bytes.
bool KernelIoControl(uint32_t code, const void* in, uint32_t in_size, void* out, uint32_t out_size,
                     uint32_t* returned);

}  // namespace sirwand::platform
