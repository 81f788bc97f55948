// The restart program as a device program: its one argument is its command
// line. It outlives the reboot it asks for (the request ends every other
// device program and starts the device again) and then ends.

#include <string>

#include "devicesetup/restart/restart_program.h"
#include "platform/kernel_io.h"
#include "platform/message_box.h"
#include "platform/utf.h"

int main(int argc, char** argv) {
  namespace pf = sirwand::platform;
  const std::u16string command_line = argc > 1 ? pf::Utf8ToUtf16(argv[1]) : std::u16string();
  sirwand::devicesetup::RestartServices services{
      [](std::u16string_view text, std::u16string_view caption, uint32_t type) {
        return pf::MessageBox(text, caption, type);
      },
      &pf::KernelIoControl};
  return sirwand::devicesetup::RunRestartProgram(command_line, services);
}
