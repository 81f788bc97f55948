/*
 * Carries touch samples from the panel window to the loaded driver, and from the driver's deliver
 * callback to the system. Start builds window, driver and panel host in that order, Run dispatches
 * messages, and Stop undoes the steps in reverse.
 */
#include "device/driver_host.h"

#include "device/touch_panel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand::device {

using namespace platform;

DriverHost::~DriverHost() { Stop(); }

bool DriverHost::Start() {
  WNDCLASS panel_class;
  panel_class.lpfnWndProc = &TouchPanelProc;
  panel_class.lpszClassName = kTouchPanelWindow;
  RegisterClass(panel_class);
  touch_panel_ = CreateWindow(kTouchPanelWindow, kTouchPanelWindow, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
  if (touch_panel_ == 0) return false;
  // Lets the static window procedure find this object; messages that arrive before this go to the
  // default procedure.
  SetWindowLongPtr(touch_panel_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  TouchDriverHost services;
  services.context = this;
  services.deliver = &Deliver;
  // A failure here leaves the window standing until Stop, which the destructor also calls.
  if (!driver_.Load(services)) return false;
  return panel_host_.Start();
}

int DriverHost::Run() {
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) {
    DispatchMessage(message);
    // Runs after each dispatched message, once its handler has returned.
    panel_host_.ReleaseRetired();
  }
  return static_cast<int>(message.wParam);
}

void DriverHost::Stop() {
  panel_host_.Stop();
  driver_.Unload();
  if (touch_panel_ != 0) {
    // Cleared first, so messages sent during destruction no longer reach this object.
    SetWindowLongPtr(touch_panel_, GWLP_USERDATA, 0);
    DestroyWindow(touch_panel_);
    touch_panel_ = 0;
  }
}

LRESULT DriverHost::TouchPanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<DriverHost*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (host == nullptr || message != WM_TOUCH_PANEL_SAMPLE) return DefWindowProc(window, message, wparam, lparam);
  host->driver_.Sample(UnpackTouchSample(wparam, lparam));
  return 1;
}

void DriverHost::Deliver(void*, const TouchSample* sample) {
  if (sample != nullptr) SubmitTouchSample(*sample);
}

}  // namespace sirwand::device
