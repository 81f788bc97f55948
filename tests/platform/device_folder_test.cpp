/*
 * Turns device-style paths into host paths inside a scoped device folder and compares each answer
 * with a path built from that folder's root. The folder object is declared first in each test,
 * since the resolver works against the root it sets up. Paths that would lead out of the root must
 * give no value.
 */
#include "platform/device_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {
namespace fs = std::filesystem;

TEST(DeviceFolder, EnvironmentNamesTheRoot) {
  testing::ScopedDeviceFolder device;
  EXPECT_EQ(DeviceRoot(), device.root());
}

TEST(DeviceFolder, DevicePathsMapUnderTheRoot) {
  testing::ScopedDeviceFolder device;
  // The directory and file really exist, so the differently cased spellings below have an entry to
  // match and must come back in its spelling.
  fs::create_directories(device.root() / "Windows");
  std::ofstream(device.root() / "Windows" / "VlmrRcgnLex.bin") << "x";
  const fs::path expected = device.root() / "Windows" / "VlmrRcgnLex.bin";

  for (const char* path : {"\\Windows\\VlmrRcgnLex.bin", ".\\Windows\\VlmrRcgnLex.bin", "Windows\\VlmrRcgnLex.bin",
                           "\\WINDOWS\\vlmrrcgnlex.BIN", "/Windows/VlmrRcgnLex.bin", "\\Windows\\.\\VlmrRcgnLex.bin",
                           "\\Temp\\..\\Windows\\VlmrRcgnLex.bin"}) {
    auto resolved = ResolveDevicePath(std::string_view(path));
    ASSERT_TRUE(resolved.has_value()) << path;
    EXPECT_EQ(*resolved, expected) << path;
  }
  EXPECT_EQ(ResolveDevicePath(u".\\LogFile.txt"), device.root() / "LogFile.txt");
  // A file that does not exist yet keeps the case it was given.
  EXPECT_EQ(ResolveDevicePath("\\windows\\New.TXT"), device.root() / "Windows" / "New.TXT");
}

TEST(DeviceFolder, PathsThatLeaveTheRootAreRefused) {
  testing::ScopedDeviceFolder device;
  fs::create_directories(device.root() / "Windows");
  // "\Windows\out\etc" holds no dots, so only following this link shows that it leaves the root.
  fs::create_directory_symlink("/", device.root() / "Windows" / "out");
  for (const char* path : {"..\\etc\\passwd", "\\Windows\\..\\..\\x", "C:\\Windows\\x", "\\Windows\\out\\etc"})
    EXPECT_FALSE(ResolveDevicePath(std::string_view(path)).has_value()) << path;
  // The length is given by hand: a bare literal would stop at the zero byte and pass as plain "a".
  EXPECT_FALSE(ResolveDevicePath(std::string_view("a\0b", 3)).has_value());
  // An absolute host path is a device path like any other: it stays inside.
  EXPECT_EQ(ResolveDevicePath("/etc/passwd"), device.root() / "etc" / "passwd");
}

}  // namespace
}  // namespace sirwand::platform
