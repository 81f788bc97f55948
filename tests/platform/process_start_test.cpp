/*
 * Starts programs that lie in a device folder through CreateProcess and checks both outcomes. The
 * accepted case is followed from a freshly written shell script to the text it leaves behind,
 * which shows that the argument and SIRWAND_DEVICE reached the new process. The refused cases
 * start nothing and need only the return value and GetLastError.
 */
#include "platform/process_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/window.h"
#include "platform/window_types.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

namespace fs = std::filesystem;

// A device program that writes its argument and its device folder to a file
// in that folder.
void WriteProgram(const fs::path& path, fs::perms perms) {
  fs::create_directories(path.parent_path());
  // The script writes out.tmp and renames it at the end, so a reader that polls for out.txt cannot
  // see a half-written file.
  std::ofstream(path) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$SIRWAND_DEVICE\" > \"$SIRWAND_DEVICE/out.tmp\"\n"
                         "mv \"$SIRWAND_DEVICE/out.tmp\" \"$SIRWAND_DEVICE/out.txt\"\n";
  fs::permissions(path, perms);
}

std::string WaitForFile(const fs::path& path) {
  // At most 500 polls of 10 ms, about five seconds. If the file has not come by then, the text is
  // empty and the caller's comparison fails instead of hanging.
  for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProcessStart, StartsADeviceProgramOnTheSameDeviceFolder) {
  testing::ScopedDeviceFolder device;
  WriteProgram(device.root() / "Windows" / "Helper.exe", fs::perms::owner_all);
  PROCESS_INFORMATION info;
  // Device paths match without regard to case, as on the handheld.
  ASSERT_TRUE(CreateProcess(u"\\windows\\helper.exe", u"ShowMsg now", &info));
  EXPECT_GT(info.dwProcessId, 0);
  // The part before the bar is $1 alone, so the match shows that "ShowMsg now" arrived as one
  // argument and was not split at the space.
  EXPECT_EQ(WaitForFile(device.root() / "out.txt"), "ShowMsg now|" + fs::absolute(device.root()).string());
}

TEST(ProcessStart, RefusesWhatIsNoProgramOfTheDevice) {
  testing::ScopedDeviceFolder device;
  WriteProgram(device.root() / "Windows" / "Plain.txt", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(device.root() / "Windows" / "Folder.exe");
  const struct {
    std::u16string path;
    uint32_t error;
  } cases[] = {
      {u"\\Windows\\Missing.exe", ERROR_FILE_NOT_FOUND},
      {u"\\Windows\\Plain.txt", ERROR_FILE_NOT_FOUND},   // not executable
      {u"\\Windows\\Folder.exe", ERROR_FILE_NOT_FOUND},  // not a file
      {u"\\..\\outside.exe", ERROR_INVALID_PARAMETER},   // leaves the device folder
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CreateProcess(c.path, u""));
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
}  // namespace sirwand::platform
