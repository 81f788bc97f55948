/*
 * Checks reading and writing whole files in a scratch folder, and which paths and sizes are
 * refused. Output buffers mostly start with content, so the tests can tell a buffer that was
 * replaced or emptied from one left alone.
 */
#include "platform/binary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

TEST(BinaryFile, WritesAndReadsWholeFiles) {
  testing::ScopedDeviceFolder folder;
  std::vector<uint8_t> bytes(200000);
  // The cast keeps the low byte, so i = 37 gives 259 and is stored as 3. As 7 is odd, the pattern
  // passes through all 256 values before it repeats.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const auto path = folder.root() / "model.bin";
  ASSERT_TRUE(WriteWholeFile(path, bytes));
  std::vector<uint8_t> read = {1, 2, 3};
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, bytes);

  // Writing nothing over the 200000 bytes must cut the file to zero length, not leave the old
  // content.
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

TEST(BinaryFile, OnlyRegularFilesWithinTheBoundRead) {
  testing::ScopedDeviceFolder folder;
  // A FIFO with no writer would block an ordinary open for good.
  const auto fifo = folder.root() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    const char* error;
  };
  const Case cases[] = {
      {"/dev/null", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {folder.root(), "not a regular file"},
      {folder.root() / "missing.bin", "does not open"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> read = {1};
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.path, read, &error)) << c.path;
    EXPECT_TRUE(read.empty()) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    // The open on its own must refuse these paths as well, and must return at once for the FIFO.
    EXPECT_EQ(OpenRegularFile(c.path), -1) << c.path;
  }

  const auto path = folder.root() / "ten.bin";
  ASSERT_TRUE(WriteWholeFile(path, std::vector<uint8_t>(10, 7)));
  std::vector<uint8_t> read;
  std::string error;
  // The bound is inclusive: ten bytes are refused at 9 and read at 10.
  EXPECT_FALSE(ReadWholeFile(path, read, &error, 9));
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
  EXPECT_TRUE(ReadWholeFile(path, read, &error, 10));
  EXPECT_EQ(read.size(), 10u);

  // Past what any model format can address: refused before a byte is read.
  const auto huge = folder.root() / "huge.bin";
  {
    std::ofstream create(huge);
  }
  // Extends the empty file to one byte over the default bound without writing data, so it can stay
  // sparse. A file system that cannot do this skips the rest of the test.
  if (truncate(huge.c_str(), static_cast<off_t>(kMaxModelFileBytes + 1)) != 0)
    GTEST_SKIP() << "the scratch folder holds no sparse file of 4 GiB";
  EXPECT_FALSE(ReadWholeFile(huge, read, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
}  // namespace sirwand::platform
