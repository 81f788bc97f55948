#include "platform/binary_file.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

TEST(BinaryFile, WritesAndReadsWholeFiles) {
  testing::ScopedDeviceFolder folder;
  std::vector<uint8_t> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const auto path = folder.root() / "model.bin";
  ASSERT_TRUE(WriteWholeFile(path, bytes));
  std::vector<uint8_t> read = {1, 2, 3};
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, bytes);

  ASSERT_TRUE(WriteWholeFile(path, {}));
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_TRUE(read.empty());
}

TEST(BinaryFile, MissingFilesAndFoldersDoNotRead) {
  testing::ScopedDeviceFolder folder;
  std::vector<uint8_t> read = {1};
  EXPECT_FALSE(ReadWholeFile(folder.root() / "missing.bin", read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(ReadWholeFile(folder.root(), read));
  EXPECT_FALSE(WriteWholeFile(folder.root() / "no" / "such.bin", {1}));
}

}  // namespace
}  // namespace sirwand::platform
