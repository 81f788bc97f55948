#pragma once

// The touch-driver library interface of the driver host. A touch driver is a
// library in "\Windows" named by HKLM `HARDWARE\DEVICEMAP\TOUCH`
// "DriverName". The driver host loads it, opens it once with its host
// services, hands it every raw sample of the touch panel in order, and closes
// it before it frees the library. All calls come on the driver host's main
// thread (the thread of the input panel), and a driver calls back on it.
//
// Exports (C linkage, looked up by these names):
//   int  TouchDriverOpen(const TouchDriverHost* host)   1 when ready, 0 when not
//   void TouchDriverSample(const TouchSample* sample)   one raw sample
//   void TouchDriverClose()
//
// A raw sample is what the touch panel gives: x and y in quarter pixels of
// the screen, and the flags valid 1, down 2, calibrated 4, was-down 8
// (platform/pen_input.h). The driver decides what reaches the system: it
// gives a sample to the system's pen path through the host's `deliver`.

#include "platform/pen_input.h"

namespace sirwand::device {

struct TouchDriverHost {
  void* context = nullptr;
  // Gives a sample to the system's pen path (it becomes a mouse message).
  void (*deliver)(void* context, const platform::TouchSample* sample) = nullptr;
};

inline constexpr char kTouchDriverOpenExport[] = "TouchDriverOpen";
inline constexpr char kTouchDriverSampleExport[] = "TouchDriverSample";
inline constexpr char kTouchDriverCloseExport[] = "TouchDriverClose";

using TouchDriverOpenFunction = int (*)(const TouchDriverHost* host);
using TouchDriverSampleFunction = void (*)(const platform::TouchSample* sample);
using TouchDriverCloseFunction = void (*)();

}  // namespace sirwand::device
