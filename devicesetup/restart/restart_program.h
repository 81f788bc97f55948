#pragma once

// The restart program ("\Windows\vrreset.exe"): tells the user first when its
// command line begins with "ShowMsg" (case-sensitive, the first 7
// characters), then asks the kernel for a reboot. The services are given so
// that a test can watch them.

#include <cstdint>
#include <functional>
#include <string_view>

namespace sirwand::devicesetup {

struct RestartServices {
  std::function<int(std::u16string_view text, std::u16string_view caption, uint32_t type)> message_box;
  std::function<bool(uint32_t code, const void* in, uint32_t in_size, void* out, uint32_t out_size,
                     uint32_t* returned)>
      kernel_io_control;
};

inline constexpr char16_t kRestartNotice[] = u"To complete the setup you need to restart. Press OK to restart.";
inline constexpr char16_t kRestartNoticeCaption[] = u"Attention";

// The program's exit code: 0 whenever the reboot request returns.
int RunRestartProgram(std::u16string_view command_line, const RestartServices& services);

}  // namespace sirwand::devicesetup
