#pragma once

// The driver host "\Windows\device.exe", the device's system process: it
// joins the window system, loads the touch driver, takes the touch panel's
// raw samples on its window "TouchPanelWnd" and hands them to the driver,
// gives what the driver delivers to the system's pen path, and runs the
// input panel host, all on its main thread. It ends when its input panel
// host window "SipWndClass" gets WM_CLOSE (a SIGTERM does that).

#include "device/input_panel_host.h"
#include "device/touch_driver_loader.h"
#include "platform/window_types.h"

namespace sirwand::device {

class DriverHost {
 public:
  DriverHost() = default;
  ~DriverHost();
  DriverHost(const DriverHost&) = delete;
  DriverHost& operator=(const DriverHost&) = delete;

  // Everything up; false when the windows or every touch driver fail.
  bool Start();
  // The main loop; returns the exit code once asked to end.
  int Run();
  // Takes everything down: the input method first (it talks to the driver).
  void Stop();

 private:
  static platform::LRESULT TouchPanelProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                          platform::LPARAM lparam);
  static void Deliver(void* context, const platform::TouchSample* sample);

  platform::HWND touch_panel_ = 0;
  LoadedTouchDriver driver_;
  InputPanelHost panel_host_;
};

}  // namespace sirwand::device
