/*
 * Checks FolderDeviceLink, which presents a device folder as a handheld that can be connected,
 * asked for its figures, given files and told to start programs. Its behaviour is steered in three
 * ways: by settings in link.ini, by starting and stopping the host, and by faults() on the link
 * itself. Settings are followed by a new Connect before their effect is checked, while faults act
 * on the connection that is already up.
 */
#include "platform/remote_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/settings_file.h"
#include "tests/support/linked_device.h"

namespace sirwand::platform {
namespace {

class RemoteDeviceTest : public ::testing::Test {
 protected:
  testing::LinkedDevice device_{DEVICE_STUB, WCELOAD_STUB};
  VirtualWaitClock clock_;

  // ASSERT_TRUE needs a function that returns void. On failure it leaves only this helper, so the
  // test goes on but is marked as failed.
  void Set(std::string_view name, std::string_view value) {
    ASSERT_TRUE(WriteSetting(device_.root() / "link.ini", name, value));
  }
  std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(RemoteDeviceTest, ConnectsOnlyWhileTheDriverHostRuns) {
  // The link waits on the clock given here, so a time-out of 5000 moves the virtual time to 5000
  // without holding up the test.
  FolderDeviceLink link(device_.root(), &clock_);
  EXPECT_EQ(link.Connect(5000), ConnectResult::TimedOut);
  EXPECT_EQ(clock_.Now(), 5000u);  // the whole time-out, on the virtual clock
  EXPECT_FALSE(link.GetVersion().has_value());
  link.Disconnect();

  ASSERT_TRUE(device_.StartHost());
  EXPECT_EQ(link.Connect(5000), ConnectResult::Up);
  EXPECT_TRUE(link.IsConnected());
  ASSERT_TRUE(device_.StopHost());
  // The link notices the stopped host by itself; no Disconnect or new Connect comes in between.
  EXPECT_FALSE(link.IsConnected());
}

TEST_F(RemoteDeviceTest, ReportsTheDevicesFiguresFromItsSettings) {
  ASSERT_TRUE(device_.StartHost());
  FolderDeviceLink link(device_.root(), &clock_);
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  EXPECT_EQ(link.GetVersion()->major, 4u);
  EXPECT_EQ(link.GetProcessorType(), kProcessorStrongArm);
  EXPECT_EQ(link.GetDeviceCaps(kCapsHorizontalResolution), 240);
  EXPECT_EQ(link.GetDeviceCaps(kCapsVerticalResolution), 320);
  // An index without a figure gives an empty optional, which a caller can tell from a figure of 0.
  EXPECT_EQ(link.GetDeviceCaps(3), std::nullopt);

  Set("version_major", "2");
  Set("processor", "10003");
  Set("screen_width", "640");
  Set("screen_height", "240");
  Set("store_free", "123456");
  Set("store_size", "99999999999");  // beyond 32 bits: held at the limit
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);  // read afresh at each connection
  EXPECT_EQ(link.GetVersion()->major, 2u);
  EXPECT_EQ(link.GetProcessorType(), kProcessorHitachiSh3);
  EXPECT_EQ(link.GetDeviceCaps(kCapsHorizontalResolution), 640);
  EXPECT_EQ(link.GetStoreInformation()->freeSize, 123456u);
  // The low 32 bits of 99999999999 would be 1215752191, so the maximum shows that the figure is
  // capped and not cut off.
  EXPECT_EQ(link.GetStoreInformation()->storeSize, 0xFFFFFFFFu);

  // The host is still running, so the outcomes below come from the setting and not from an absent
  // device.
  Set("connect", "refused");
  EXPECT_EQ(link.Connect(5000), ConnectResult::Refused);
  Set("connect", "timeout");
  EXPECT_EQ(link.Connect(5000), ConnectResult::TimedOut);
}

TEST_F(RemoteDeviceTest, RegistryKeysWithOrWithoutTheLeadingBackslash) {
  ASSERT_TRUE(device_.StartHost());
  FolderDeviceLink link(device_.root(), &clock_);
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  EXPECT_FALSE(link.RegSetDword(RegRoot::LocalMachine, u"\\SOFTWARE\\X", u"SetupStatus", 0));  // no such key
  {
    // The key is made behind the link's back, in the registry file of the same device folder. The
    // block closes this store before the link looks for the key.
    RegistryStore store(device_.root() / "registry.db");
    RegKey key;
    ASSERT_EQ(store.CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\X", &key), RegResult::Success);
  }
  EXPECT_TRUE(link.RegKeyExists(RegRoot::LocalMachine, u"\\SOFTWARE\\X"));
  EXPECT_TRUE(link.RegSetDword(RegRoot::LocalMachine, u"\\SOFTWARE\\X", u"SetupStatus", 7));
  EXPECT_EQ(link.RegQueryDword(RegRoot::LocalMachine, u"software\\x", u"setupstatus"), 7u);
  // Nothing is left once the backslash is taken off, and the root itself does not count as an
  // existing key.
  EXPECT_FALSE(link.RegKeyExists(RegRoot::LocalMachine, u"\\"));
  EXPECT_FALSE(link.RegKeyExists(RegRoot::CurrentUser, u"SOFTWARE\\X"));

  link.faults().registryFails = true;
  EXPECT_FALSE(link.RegKeyExists(RegRoot::LocalMachine, u"\\SOFTWARE\\X"));
}

TEST_F(RemoteDeviceTest, FilesWithInjectedShortWritesFailuresAndADisconnect) {
  ASSERT_TRUE(device_.StartHost());
  FolderDeviceLink link(device_.root(), &clock_);
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  const std::vector<uint8_t> bytes{'a', 'b', 'c', 'd', 'e', 'f'};
  uint32_t written = 0;

  EXPECT_EQ(link.CreateFile(u"\\..\\outside"), kInvalidDeviceFile);
  DeviceFileHandle file = link.CreateFile(u"\\Temp\\x.cab");
  ASSERT_NE(file, kInvalidDeviceFile);
  EXPECT_TRUE(link.WriteFile(file, bytes, &written));
  EXPECT_EQ(written, 6u);
  // A short write still returns true: of 6 bytes 6 - 4 = 2 are written, so only the count reveals
  // it. The file then holds "abcdef" followed by "ab".
  link.faults().shortWriteBy = 4;
  EXPECT_TRUE(link.WriteFile(file, bytes, &written));
  EXPECT_EQ(written, 2u);
  EXPECT_TRUE(link.CloseHandle(file));
  EXPECT_EQ(Contents(device_.root() / "Temp" / "x.cab"), "abcdefab");

  // Writes are counted from 0, and the two made before the reconnect do not count. Write 0
  // succeeds, 1 fails, 2 succeeds although the one before it failed, and 3 ends the connection.
  Set("write_fails_at", "1");
  Set("disconnect_at_write", "3");
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  file = link.CreateFile(u"\\Temp\\y.cab");
  EXPECT_TRUE(link.WriteFile(file, bytes, &written));
  EXPECT_FALSE(link.WriteFile(file, bytes, &written));
  EXPECT_TRUE(link.WriteFile(file, bytes, &written));
  EXPECT_FALSE(link.WriteFile(file, bytes, &written));  // the cable is pulled here
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(link.CreateFile(u"\\Temp\\z.cab"), kInvalidDeviceFile);

  // After the new Connect the link is up again, so this time the invalid handle comes from the
  // setting and not from the lost connection.
  Set("create_fails", "1");
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  EXPECT_EQ(link.CreateFile(u"\\Temp\\z.cab"), kInvalidDeviceFile);
}

TEST_F(RemoteDeviceTest, StartsDevicePrograms) {
  ASSERT_TRUE(device_.StartHost());
  FolderDeviceLink link(device_.root(), &clock_);
  ASSERT_EQ(link.Connect(5000), ConnectResult::Up);
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // program that is given its path starts.
  std::ofstream(device_.root() / "Temp" / "p.cab") << "cab";
  uint32_t pid = 0;
  ASSERT_TRUE(link.CreateProcess(u"\\Windows\\wceload.exe", u"\"\\Temp\\p.cab\"", &pid));
  device_.Adopt(static_cast<pid_t>(pid));
  while (link.IsProcessRunning(pid)) std::this_thread::yield();
  EXPECT_EQ(link.RegQueryDword(RegRoot::LocalMachine, u"\\SOFTWARE\\Vorelith\\Velmora", u"SetupStatus"), 1u);
  // The quotes are still there, so the arguments reach the program as they were given.
  EXPECT_EQ(Contents(device_.root() / "wceload.log"), "\"\\Temp\\p.cab\"\n");

  EXPECT_FALSE(link.CreateProcess(u"\\Windows\\missing.exe", u""));
  // The same program started above, so the refusal comes from the fault and not from the path.
  link.faults().startFails = true;
  EXPECT_FALSE(link.CreateProcess(u"\\Windows\\wceload.exe", u""));
}

}  // namespace
}  // namespace sirwand::platform
