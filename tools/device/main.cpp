// sirwand-device: the device's system for people and tests.
//
//   sirwand-device [--device DIR] start    registers the input methods when
//                                          needed and starts the driver host
//                                          (with the handwriting input method
//                                          current when it is registered,
//                                          else the plain keyboard)
//   sirwand-device [--device DIR] text     prints the text field's content
//   sirwand-device [--device DIR] stop     ends every device program
//   sirwand-device [--device DIR] window   the device's screen in a desktop
//                                          window; the mouse is the pen
//   sirwand-device [--device DIR] prepare  writes the values a fresh device
//                                          has that the folder lacks

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/input_method_loader.h"
#include "device/input_method_registration.h"
#include "device/text_field.h"
#include "platform/device_system.h"
#include "platform/input_panel.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tools/device/screen_window.h"

namespace {

using namespace sirwand;

int Usage() {
  std::fprintf(stderr, "usage: sirwand-device [--device DIR] start|text|stop|window|prepare\n");
  return 2;
}

int Start() {
  const bool handwriting = device::PrepareInputMethods();
  if (!platform::StartDeviceSystem()) {
    std::fprintf(stderr, "sirwand-device: the driver host did not start\n");
    return 1;
  }
  // A driver host that ran already keeps its input method unless ours is
  // registered now.
  platform::CLSID current{};
  if (handwriting && !(platform::SipGetCurrentIM(&current) && current == device::kHandwritingClsid) &&
      !platform::SipSetCurrentIM(&device::kHandwritingClsid)) {
    std::fprintf(stderr, "sirwand-device: the handwriting input method could not be selected\n");
  }
  return 0;
}

int Text() {
  const platform::HWND field = platform::FindWindow(device::kTextFieldClass, std::nullopt);
  if (field == 0) {
    std::fprintf(stderr, "sirwand-device: no text field (is the device started?)\n");
    return 1;
  }
  std::printf("%s\n", platform::Utf16ToUtf8(platform::GetWindowText(field)).c_str());
  return 0;
}

int Stop() {
  if (!platform::StopDeviceSystem()) {
    std::fprintf(stderr, "sirwand-device: some device programs did not end\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--device") {
    if (setenv("SIRWAND_DEVICE", args[1].c_str(), 1) != 0) return Usage();
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1) return Usage();
  const std::string& command = args[0];
  if (command == "start") return Start();
  if (command == "text") return Text();
  if (command == "stop") return Stop();
  if (command == "window") return tools::RunScreenWindow();
  if (command == "prepare") {
    device::WriteMissingDeviceDefaults();
    return 0;
  }
  return Usage();
}
