// The 16-byte touch sample block between the input method and the stub.

#include "channel/touch_sample_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace sirwand {
namespace {

TEST(TouchSampleBlock, LaysOutKindCoordinatesAndFlagsLittleEndian) {
  const TouchSampleBlock block{kTouchDeliver, {-4, 0x01020304, 0x0000000D}};
  const auto bytes = EncodeTouchSampleBlock(block);
  const std::array<uint8_t, 16> expected{3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 13, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
  const auto decoded = DecodeTouchSampleBlock(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->kind, kTouchDeliver);
  EXPECT_EQ(decoded->sample.x, -4);
  EXPECT_EQ(decoded->sample.y, 0x01020304);
  EXPECT_EQ(decoded->sample.flags, 13u);
}

TEST(TouchSampleBlock, OnlyABlockOfSixteenBytesIsASample) {
  std::vector<uint8_t> bytes(16, 0xAB);
  // The reserved bytes are not looked at.
  const auto decoded = DecodeTouchSampleBlock(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->kind, 0xAB);
  for (const size_t size : {0u, 15u, 17u, 32u}) {
    bytes.assign(size, 1);
    EXPECT_FALSE(DecodeTouchSampleBlock(bytes).has_value()) << size;
  }
}

}  // namespace
}  // namespace sirwand
