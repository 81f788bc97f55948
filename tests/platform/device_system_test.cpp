#include <gtest/gtest.h>

#include "platform/device_system.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

TEST(DeviceSystemTest, AnEmptyDeviceHasNoSystemToStart) {
  testing::ScopedDeviceFolder device;
  EXPECT_FALSE(IsDeviceSystemRunning());
  EXPECT_FALSE(StartDeviceSystem(200));  // no driver host in "\Windows"
  EXPECT_TRUE(StopDeviceSystem(200));    // nothing else runs
}

}  // namespace
}  // namespace sirwand::platform
