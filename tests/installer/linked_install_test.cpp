// The system check and the device installation over the desktop link to a
// device folder, with the driver host and package installer stand-ins
// running as device programs.

#include <gtest/gtest.h>

#include <fstream>

#include "installer/device_install.h"
#include "installer/system_check.h"
#include "platform/settings_file.h"
#include "tests/installer/recording_sink.h"
#include "tests/installer/script_builder.h"
#include "tests/support/linked_device.h"

namespace sirwand::installer {
namespace {

using platform::RegRoot;

// Gives each test a device folder with a running host, a disc folder holding one package, and a
// parsed script with one device program. Member order matters: disc_ is built from device_, link_
// from device_ and clock_, and pc_ from disc_.
class LinkedInstallTest : public ::testing::Test {
 protected:
  sirwand::testing::LinkedDevice device_{DEVICE_STUB, WCELOAD_STUB};
  // A sibling of the device folder named after it, so disc files never mix with the device's own;
  // TearDown has to remove it separately.
  std::filesystem::path disc_ = device_.root().parent_path() / (device_.root().filename().string() + "-disc");
  platform::VirtualWaitClock clock_;
  platform::FolderDeviceLink link_{device_.root(), &clock_};
  platform::RegistryStore pc_{disc_ / "pc.db"};
  testing::RecordingSink sink_;
  WizardState state_;

  void SetUp() override {
    std::filesystem::create_directories(disc_ / "Cabs" / "PPC_ARM");
    // The name matches the default package of DeviceRecordText, and the 5000 bytes are the size
    // the first test expects on the device.
    std::ofstream(disc_ / "Cabs" / "PPC_ARM" / "sirwand.cab") << std::string(5000, 'c');
    testing::ScriptText text;
    text.deviceCount = "0001";
    text.device.push_back(testing::DeviceRecordText{});
    state_.script = CSetupScript::Parse(text.Bytes());
    state_.ResetForScript();
    ASSERT_TRUE(device_.StartHost());
  }
  void TearDown() override { std::filesystem::remove_all(disc_); }

  void Mode(const char* mode) { std::ofstream(device_.root() / "wceload.mode") << mode; }
};

TEST_F(LinkedInstallTest, ChecksInstallsAndThenDetectsThePackage) {
  // The steps build on each other: the check fills state_ for the installation, and the
  // installation leaves what DetectInstalled then finds. The second check therefore goes to Finish
  // instead of DeviceInstall.
  ASSERT_EQ(RunSystemCheck(state_, link_, pc_, sink_).target, CheckTarget::DeviceInstall);
  EXPECT_TRUE(state_.armFlag);
  EXPECT_TRUE(state_.storeFreeKnown);
  EXPECT_EQ(InstallDevicePrograms(state_, disc_, link_, clock_, sink_, nullptr), kResultSuccess);
  EXPECT_EQ(std::filesystem::file_size(device_.root() / "Temp" / "sirwand.cab"), 5000u);
  ASSERT_TRUE(DetectInstalled(state_, link_, pc_));
  EXPECT_TRUE(state_.deviceDone[0]);
  EXPECT_EQ(RunSystemCheck(state_, link_, pc_, sink_).target, CheckTarget::Finish);
  EXPECT_EQ(state_.resultCode, kResultAllInstalled);
}

TEST_F(LinkedInstallTest, EndsWithAResultInsteadOfWaitingForever) {
  struct Case {
    const char* name;
    const char* mode;
    const char* setting;  // a link.ini fault
    bool pullCableWhileWaiting;
    int32_t code;
  };
  // Each row stops the run at a different stage and expects its own result code.
  const Case cases[] = {
      {"cancelled on the device", "cancel", nullptr, false, kResultInstallerNotStarted},
      {"cable pulled while copying", "report", "disconnect_at_write", false, kResultCopyFailed},
      {"cable pulled while waiting", "hang", nullptr, true, kResultNoConnection},
  };
  for (const Case& c : cases) {
    Mode(c.mode);
    if (c.setting) {
      ASSERT_TRUE(platform::WriteSetting(device_.root() / "link.ini", c.setting, "20"));
    }
    const uint64_t start = clock_.Now();
    clock_.SetHook([&](uint64_t now) {
      // Fires only when the clock reads exactly 4000 past the start of this case. The start is
      // subtracted because the clock is shared and keeps its time from earlier rows.
      if (c.pullCableWhileWaiting && now - start == 4000) device_.StopHost();
    });
    state_.ResetForScript();
    // No system check runs here, so the flag that the first test gets from it is set by hand.
    state_.armFlag = true;
    EXPECT_EQ(InstallDevicePrograms(state_, disc_, link_, clock_, sink_, nullptr), c.code) << c.name;
    // Keeps the fault of one row out of the next; removing a file that is not there does no harm.
    std::filesystem::remove(device_.root() / "link.ini");
    if (c.pullCableWhileWaiting) {
      // The hook stopped the host, so it is started again for any row that follows.
      ASSERT_TRUE(device_.StartHost());
    }
  }
}

}  // namespace
}  // namespace sirwand::installer
