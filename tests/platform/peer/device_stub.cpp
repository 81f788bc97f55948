// A stand-in for the device's driver host in the desktop-link tests: it
// joins its device's list of running programs under the name "device.exe"
// (the file it is copied to) and stays until it is told to end.

#include <signal.h>
#include <unistd.h>

#include "platform/device_folder.h"
#include "platform/processes.h"
#include "platform/run_folder.h"

int main() {
  sirwand::platform::RunFolder folder(sirwand::platform::DeviceRoot());
  sirwand::platform::RegisterDeviceProcess(folder);
  for (;;) ::pause();
}
