/*
 * Checks that opening a CLogFile empties an existing log file and leaves it in place.
 */
#include "engine/core/log_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_device_folder.h"

namespace sirwand {
namespace {

TEST(LogFile, CreatedEmptyAndEmptiedAgainAtTheNextStart) {
  testing::ScopedDeviceFolder device;
  const auto path = device.root() / "LogFile.txt";
  // The temporary stream closes at the semicolon, so the old text is on disk before the log opens.
  std::ofstream(path) << "left over from an earlier run";
  {
    CLogFile log;
    EXPECT_TRUE(log.IsOpen());
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace sirwand
