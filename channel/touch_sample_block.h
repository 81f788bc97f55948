#pragma once

// The 16-byte block that the input method and the touch-driver stub
// exchange: byte 0 the kind, three reserved bytes, then x and y (signed,
// quarter pixels of the screen) and the touch flags, little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/pen_input.h"

namespace sirwand {

inline constexpr size_t kTouchSampleBlockSize = 16;

// Kinds sent to the stub: forward every sample to the client, stop doing
// so, and deliver this sample to the system.
inline constexpr uint8_t kTouchStartForwarding = 1;
inline constexpr uint8_t kTouchStopForwarding = 2;
inline constexpr uint8_t kTouchDeliver = 3;

struct TouchSampleBlock {
  uint8_t kind = 0;
  platform::TouchSample sample;
};

std::array<uint8_t, kTouchSampleBlockSize> EncodeTouchSampleBlock(const TouchSampleBlock& block);
// nullopt for a block that is not exactly 16 bytes; the reserved bytes are
// ignored.
std::optional<TouchSampleBlock> DecodeTouchSampleBlock(std::span<const uint8_t> bytes);

}  // namespace sirwand
