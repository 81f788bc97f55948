/*
 * Checks GUID conversion to and from text and bytes, the lookup of an API set in the device
 * registry, and the input panel calls when no host is running. The registry and input panel tests
 * each work in a device folder of their own.
 */
#include <gtest/gtest.h>

#include "platform/api_sets.h"
#include "platform/com_types.h"
#include "platform/input_panel.h"
#include "platform/registry.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

constexpr GUID kSample{0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};

TEST(GuidTest, TextAndBytesRoundTrip) {
  EXPECT_EQ(FormatGuid(kSample), u"{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}");
  // Lower-case digits are accepted here, though formatting gives upper case.
  EXPECT_EQ(ParseGuid(u"{6e3a91d2-4c58-4f07-8b2e-d14c7a9f3b60}"), kSample);
  // Data1..Data3 little-endian first, as two ids compare byte for byte.
  std::array<uint8_t, 16> bytes = kSample.Bytes();
  // Data1 is 0x6E3A91D2, so D2 comes first and 6E fourth. The last eight bytes are stored as
  // written, starting with 8B at index 8.
  EXPECT_EQ(bytes[0], 0xD2);
  EXPECT_EQ(bytes[3], 0x6E);
  EXPECT_EQ(bytes[4], 0x58);
  EXPECT_EQ(bytes[7], 0x4F);
  EXPECT_EQ(bytes[8], 0x8B);
  EXPECT_EQ(bytes[15], 0x60);
  EXPECT_EQ(GUID::FromBytes(bytes), kSample);
}

TEST(GuidTest, ParseRefusesEverythingButTheBracedForm) {
  // Each text departs from the accepted form in its own way: empty, no braces, a digit too few or
  // too many, a misplaced hyphen, a G among the digits, a space for a hyphen, round brackets.
  for (std::u16string_view text : {u"", u"6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60",
                                   u"{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B6}", u"{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B600}",
                                   u"{6E3A91D2-4C58-4F07-8B2ED-14C7A9F3B60}", u"{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3BG0}",
                                   u"{6E3A91D2 4C58-4F07-8B2E-D14C7A9F3B60}", u"(6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60)"}) {
    EXPECT_FALSE(ParseGuid(text).has_value()) << std::string(text.begin(), text.end());
  }
}

TEST(ApiSetTest, BidiFollowsTheDeviceSetting) {
  testing::ScopedDeviceFolder device;
  EXPECT_TRUE(IsApiSetPresent(kBidiApiSet));  // a fresh device has it
  EXPECT_FALSE(IsApiSetPresent(u"OTHER"));
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kApiSetsKey, &key), RegResult::Success);
  // A value of 0 means absent even though the value exists. The change must show at once, so the
  // earlier true answer must not be reused.
  ASSERT_EQ(key.SetDword(kBidiApiSet, 0), RegResult::Success);
  EXPECT_FALSE(IsApiSetPresent(kBidiApiSet));
  ASSERT_EQ(key.SetDword(kBidiApiSet, 1), RegResult::Success);
  EXPECT_TRUE(IsApiSetPresent(kBidiApiSet));
}

TEST(InputPanelClientTest, WithoutAHostEveryCallFails) {
  testing::ScopedDeviceFolder device;
  CLSID current;
  EXPECT_FALSE(SipGetCurrentIM(&current));
  EXPECT_FALSE(SipSetCurrentIM(&kSample));
  EXPECT_FALSE(SipShowIM(SIPF_ON));
  // Without a host a null output pointer must also lead to a plain false.
  EXPECT_FALSE(SipGetCurrentIM(nullptr));
}

}  // namespace
}  // namespace sirwand::platform
