/*
 * Shows an optional notice and then requests the reboot, both through the services passed in.
 */
#include "devicesetup/restart/restart_program.h"

#include <array>

#include "platform/kernel_io.h"
#include "platform/message_box.h"

namespace sirwand::devicesetup {

int RunRestartProgram(std::u16string_view command_line, const RestartServices& services) {
  if (command_line.substr(0, 7) == u"ShowMsg") {
    // The box's result is dropped, because the reboot is requested however the box was closed.
    services.message_box(kRestartNotice, kRestartNoticeCaption, platform::kMbOk | platform::kMbIconExclamation);
  }
  const uint32_t input = 0;
  std::array<uint8_t, 1024> output{};
  uint32_t returned = 0;
  services.kernel_io_control(platform::IOCTL_HAL_REBOOT, &input, sizeof input, output.data(),
                             static_cast<uint32_t>(output.size()), &returned);
  return 0;
}

}  // namespace sirwand::devicesetup
