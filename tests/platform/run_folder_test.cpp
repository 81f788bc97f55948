// The device's run folder and its object table: what another user may have
// left in a folder that was open to others is not taken into use.

#include "platform/run_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/shared_object_table.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

namespace fs = std::filesystem;

void MakeFile(const fs::path& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
  ASSERT_GE(fd, 0);
  ::fchmod(fd, mode);  // the umask does not narrow what the case needs
  ::close(fd);
}

TEST(RunFolderTest, AnObjectTableThatIsNotPrivateIsRefused) {
  // Each case leaves something at run/objects of a run folder that was open
  // to everyone, as another user may have while it was.
  const struct {
    const char* name;
    bool needs_root;  // only root can give a file to another user
    std::function<void(const fs::path& objects)> plant;
    bool accepted;
  } cases[] = {
      {"nothing there", false, [](const fs::path&) {}, true},
      {"a private file of ours", false, [](const fs::path& p) { MakeFile(p, 0600); }, true},
      {"a file others may open", false, [](const fs::path& p) { MakeFile(p, 0666); }, false},
      {"a file others may read", false, [](const fs::path& p) { MakeFile(p, 0640); }, false},
      {"another user's file", true,
       [](const fs::path& p) {
         MakeFile(p, 0600);
         ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
       },
       false},
      {"a second name of a file", false,
       [](const fs::path& p) {
         MakeFile(p.parent_path() / "elsewhere", 0600);
         fs::create_hard_link(p.parent_path() / "elsewhere", p);
       },
       false},
      {"a symbolic link", false, [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, false},
      {"a pipe", false, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && ::geteuid() != 0) continue;
    testing::ScopedDeviceFolder device;
    const fs::path run = device.root() / "run";
    ASSERT_EQ(::mkdir(run.c_str(), 0700), 0);
    ::chmod(run.c_str(), 0777);
    c.plant(run / "objects");
    const RunFolder folder(device.root());
    EXPECT_EQ(fs::status(run).permissions(), fs::perms::owner_all);  // narrowed
    if (c.accepted) {
      SharedObjectTable table(folder);
      EXPECT_EQ(table.Find(std::nullopt, std::nullopt), 0u);
      struct stat info {};
      ASSERT_EQ(::stat((run / "objects").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
    } else {
      try {
        SharedObjectTable table(folder);
        ADD_FAILURE() << "the table was taken into use";
      } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("objects"), std::string::npos) << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace sirwand::platform
