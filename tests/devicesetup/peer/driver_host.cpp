// A stand-in of the driver host for the setup tests, built as "device.exe":
// driver_host [EVENT [busy]] (started as the device's start-up starts it: no
// arguments). It shows the input panel host's window (no input
// method current), loads "\Windows\VlmrRcgn.dll" when there is one (telling
// it that its objects are in use with "busy"), signals the named event and
// answers messages until it is ended.

#include <string>

#include "platform/input_panel.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/named_event.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace {

namespace pf = sirwand::platform;

pf::LRESULT HostProc(pf::HWND window, pf::UINT message, pf::WPARAM wparam, pf::LPARAM lparam) {
  if (message == pf::WM_SIP_HAS_CURRENT_IM) return 0;
  return pf::DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  pf::WNDCLASS window_class;
  window_class.lpfnWndProc = &HostProc;
  window_class.lpszClassName = pf::kSipHostWindow;
  pf::RegisterClass(window_class);
  pf::CreateWindow(pf::kSipHostWindow, pf::kSipHostWindow, pf::WS_POPUP, 0, 0, 0, 0, 0, 0, nullptr, 0);
  if (pf::HMODULE module = pf::LoadLibrary(u"\\Windows\\VlmrRcgn.dll")) {
    auto set_busy = reinterpret_cast<void (*)(int)>(pf::GetProcAddress(module, "TestImSetBusy"));
    if (set_busy != nullptr && argc > 2 && std::string(argv[2]) == "busy") set_busy(1);
  }
  if (argc > 1) {
    auto ready = pf::NamedEvent::CreateOrOpen(pf::Utf8ToUtf16(argv[1]));
    if (ready) ready->Set();
  }
  pf::MSG message;
  while (pf::GetMessage(&message, 0, 0, 0)) pf::DispatchMessage(message);
  return 0;
}
