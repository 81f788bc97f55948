/*
 * Writes binary registry values and reads them back through RegReadValue, whose size argument
 * carries the buffer's capacity in and the value's length out. Each test sets up its device folder
 * before touching the registry.
 */
#include "engine/core/registry_helpers.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_device_folder.h"

namespace sirwand {
namespace {

using platform::RegRoot;

TEST(RegistryHelpers, WriteThenReadOneByteValue) {
  testing::ScopedDeviceFolder device;
  const uint8_t one = 1;
  RegWriteBinaryValue(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", u"IMGuide", &one, 1);

  uint8_t value = 0;
  uint32_t size = 1;
  ASSERT_TRUE(RegReadValue(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", u"IMGuide", &value, &size));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(size, 1u);

  // A missing value under an existing key and a missing key both give false.
  EXPECT_FALSE(RegReadValue(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", u"sdp", &value, &size));
  EXPECT_FALSE(RegReadValue(RegRoot::CurrentUser, u"SOFTWARE\\Nobody", u"IMGuide", &value, &size));
}

TEST(RegistryHelpers, ReadIsBoundedByTheCallersBuffer) {
  testing::ScopedDeviceFolder device;
  const uint8_t big[6] = {7, 7, 7, 7, 7, 7};
  RegWriteBinaryValue(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", u"IMGuide", big, sizeof big);
  uint8_t buffer[2] = {0, 0};
  // Claims one byte of a two-byte buffer, so the second byte reveals a write past the stated
  // capacity.
  uint32_t size = 1;
  EXPECT_FALSE(RegReadValue(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", u"IMGuide", buffer, &size));
  EXPECT_EQ(buffer[1], 0);
}

}  // namespace
}  // namespace sirwand
