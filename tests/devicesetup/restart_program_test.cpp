// The restart program: the notice on "ShowMsg", then one reboot request.

#include "devicesetup/restart/restart_program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/device_files.h"
#include "platform/device_system.h"
#include "platform/kernel_io.h"
#include "platform/message_box.h"
#include "platform/named_event.h"
#include "platform/processes.h"
#include "platform/window.h"
#include "tests/devicesetup/setup_device.h"

namespace sirwand::devicesetup {
namespace {

namespace pf = platform;

// One call of the reboot service, as the recording function saw it. The input is a copy, so the
// checks can read it after RunRestartProgram has returned, and returned_before holds what the
// count contained on entry.
struct Request {
  uint32_t code;
  std::vector<uint8_t> input;
  uint32_t out_size;
  uint32_t returned_before;
};

// Each command line runs with two recording functions in place of the message box and the kernel
// call. The result is 0 even though the reboot is refused.
TEST(RestartProgram, TellsTheUserOnlyOnShowMsgAndAsksForOneReboot) {
  struct Case {
    std::u16string command_line;
    bool notice;
  };
  // The word is matched as a case-sensitive prefix from the first character: "ShowMsgX" still
  // shows the notice, while a leading space, lower case or a missing last letter suppresses it.
  const Case cases[] = {{u"", false},        {u"ShowMsg", true},   {u"ShowMsgX", true},
                        {u"showmsg", false}, {u" ShowMsg", false}, {u"ShowMs", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command_line.begin(), c.command_line.end()));
    std::vector<std::u16string> notices;
    std::vector<Request> requests;
    RestartServices services{
        [&](std::u16string_view text, std::u16string_view caption, uint32_t type) {
          // Caption and text are joined by a bar so that one comparison checks both and their
          // order.
          notices.push_back(std::u16string(caption) + u"|" + std::u16string(text));
          EXPECT_EQ(type, pf::kMbOk | pf::kMbIconExclamation);
          EXPECT_TRUE(requests.empty());  // told before the reboot
          return pf::kIdOk;
        },
        [&](uint32_t code, const void* in, uint32_t in_size, void* /*out*/, uint32_t out_size, uint32_t* returned) {
          const auto* bytes = static_cast<const uint8_t*>(in);
          requests.push_back({code, std::vector<uint8_t>(bytes, bytes + in_size), out_size, *returned});
          return false;  // refused: the program ends as well
        }};
    EXPECT_EQ(RunRestartProgram(c.command_line, services), 0);
    if (c.notice) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0], u"Attention|To complete the setup you need to restart. Press OK to restart.");
    } else {
      EXPECT_TRUE(notices.empty());
    }
    // An assertion and not an expectation, because the lines below read requests[0].
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, 0x0101003Cu);
    EXPECT_EQ(requests[0].input, std::vector<uint8_t>(4, 0));
    EXPECT_EQ(requests[0].out_size, 1024u);
    EXPECT_EQ(requests[0].returned_before, 0u);
  }
}

// Walks a snapshot of the running processes and collects the ids of those whose file name equals
// kDriverHostExe.
std::vector<uint32_t> DriverHosts() {
  std::vector<uint32_t> found;
  pf::HSNAPSHOT snapshot = pf::CreateToolhelp32Snapshot(pf::TH32CS_SNAPPROCESS, 0);
  pf::PROCESSENTRY32 entry;
  for (bool more = pf::Process32First(snapshot, &entry); more; more = pf::Process32Next(snapshot, &entry)) {
    if (entry.szExeFile == pf::kDriverHostExe) found.push_back(entry.th32ProcessID);
  }
  pf::CloseToolhelp32Snapshot(snapshot);
  return found;
}

TEST(KernelRebootRequest, EndsTheDeviceProgramsAndStartsTheDeviceAgain) {
  testing::setup::SetupDevice device;
  // Must follow the construction of the device, whose constructor deletes Windows/device.exe.
  std::filesystem::copy_file(DRIVER_HOST, device.root() / "Windows" / "device.exe",
                             std::filesystem::copy_options::overwrite_existing);
  // Starts at 5 so that the 0 expected after the reboot request has to have been written by a
  // call.
  uint32_t returned = 5;
  EXPECT_FALSE(pf::KernelIoControl(0x01010000, nullptr, 0, nullptr, 0, &returned));
  EXPECT_EQ(pf::GetLastError(), pf::ERROR_NOT_SUPPORTED);

  ASSERT_TRUE(pf::StartDeviceSystem());
  const std::vector<uint32_t> before = DriverHosts();
  ASSERT_EQ(before.size(), 1u);
  const uint32_t input = 0;
  uint8_t output[1024];
  EXPECT_TRUE(pf::KernelIoControl(pf::IOCTL_HAL_REBOOT, &input, 4, output, sizeof output, &returned));
  EXPECT_EQ(returned, 0u);
  const std::vector<uint32_t> after = DriverHosts();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0], before[0]);  // a driver host started afresh; this program survived
  EXPECT_TRUE(pf::StopDeviceSystem());
}

}  // namespace
}  // namespace sirwand::devicesetup
