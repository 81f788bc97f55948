// The shared memory of a link between two message threads: its size cannot
// change once handed over, and memory whose size could change is refused.

#include "platform/link_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace sirwand::platform {
namespace {

TEST(LinkMemoryTest, HandedOverMemoryCannotShrinkOrGrow) {
  int fd = -1;
  auto link = LinkMemory::Create(&fd);
  ASSERT_TRUE(link);
  EXPECT_NE(::ftruncate(fd, 4096), 0);
  EXPECT_NE(::ftruncate(fd, sizeof(LinkMemoryLayout) * 2), 0);
  EXPECT_NE(::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE), 0);  // no further seal either
  EXPECT_TRUE(LinkMemory::Attach(fd));
  ::close(fd);
}

TEST(LinkMemoryTest, MemoryWhoseSizeCanChangeIsRefused) {
  // A copy of a good link's contents, sealed only as the case says.
  int good_fd = -1;
  auto good = LinkMemory::Create(&good_fd);
  ASSERT_TRUE(good);
  std::vector<char> image(sizeof(LinkMemoryLayout));
  ASSERT_EQ(::pread(good_fd, image.data(), image.size(), 0), static_cast<ssize_t>(image.size()));
  ::close(good_fd);

  const struct {
    const char* name;
    int seals;
    bool accepted;
  } cases[] = {
      {"not sealed", 0, false},
      {"may shrink", F_SEAL_GROW | F_SEAL_SEAL, false},
      {"seals still open", F_SEAL_SHRINK | F_SEAL_GROW, false},
      {"sealed", F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = ::memfd_create("test-link", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, image.data(), image.size(), 0), static_cast<ssize_t>(image.size()));
    if (c.seals != 0) {
      ASSERT_EQ(::fcntl(fd, F_ADD_SEALS, c.seals), 0);
    }
    EXPECT_EQ(LinkMemory::Attach(fd) != nullptr, c.accepted);
    ::close(fd);
  }
}

}  // namespace
}  // namespace sirwand::platform
