#pragma once

// The 16-byte touch-sample block that the touch-driver stub and its client
// exchange on the block channel, little-endian:
//   0  kind (to the stub: 1 start forwarding, 2 stop, 3 deliver this sample
//      to the system; from the stub: 0)
//   1  3 bytes reserved, ignored
//   4  x, signed 32-bit, quarter pixels
//   8  y, signed 32-bit, quarter pixels
//   12 flags (platform/pen_input.h)

#include <array>
#include <cstdint>
#include <optional>

#include "platform/pen_input.h"

namespace sirwand::device {

inline constexpr uint32_t kTouchSampleBlockSize = 16;
inline constexpr uint8_t kStubStartForwarding = 1;
inline constexpr uint8_t kStubStopForwarding = 2;
inline constexpr uint8_t kStubDeliverSample = 3;

struct TouchSampleBlock {
  uint8_t kind = 0;
  platform::TouchSample sample;
};

std::array<uint8_t, kTouchSampleBlockSize> EncodeTouchSampleBlock(const TouchSampleBlock& block);
// nullopt unless the block is exactly 16 bytes.
std::optional<TouchSampleBlock> DecodeTouchSampleBlock(const uint8_t* bytes, uint32_t size);

}  // namespace sirwand::device
