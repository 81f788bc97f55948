#pragma once

// The device's start-up and shut-down, as a power-on and a restart do them:
// the driver-host program "\Windows\device.exe" is the device's system
// process (it loads the touch driver and hosts the input panel); every other
// program is started from there or by the user.

#include <cstdint>

namespace sirwand::platform {

inline constexpr char16_t kDriverHostProgram[] = u"\\Windows\\device.exe";
inline constexpr char16_t kDriverHostExe[] = u"device.exe";

// The touch driver the driver host loads from "\Windows": HKLM
// `HARDWARE\DEVICEMAP\TOUCH` "DriverName"; a fresh device names the
// system's plain driver there.
inline constexpr char16_t kTouchDriverKey[] = u"HARDWARE\\DEVICEMAP\\TOUCH";
inline constexpr char16_t kTouchDriverNameValue[] = u"DriverName";
inline constexpr char16_t kPlainTouchDriver[] = u"touch.dll";

// True while a program named "device.exe" runs on the device.
bool IsDeviceSystemRunning();

// Starts the driver host unless it runs, then waits at most timeout_ms for
// its input panel host window. False when it cannot be started or does not
// come up in time.
bool StartDeviceSystem(uint32_t timeout_ms = 10000);

// Ends every running device program but the caller, as switching the device
// off does, and waits at most timeout_ms for them to be gone (asked to end
// first; what is left after half the time is killed). False when some
// program is still running at the end.
bool StopDeviceSystem(uint32_t timeout_ms = 5000);

}  // namespace sirwand::platform
