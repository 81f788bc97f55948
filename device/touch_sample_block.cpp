/*
 * Converts a touch sample with its kind to and from a fixed block of bytes. Both directions use
 * the same offsets, so a change in one must be made in the other.
 */
#include "device/touch_sample_block.h"

#include "channel/little_endian.h"

namespace sirwand::device {

std::array<uint8_t, kTouchSampleBlockSize> EncodeTouchSampleBlock(const TouchSampleBlock& block) {
  // Zeroed, so the three reserved bytes go out as 0.
  std::array<uint8_t, kTouchSampleBlockSize> bytes{};
  bytes[0] = block.kind;
  StoreLittle32(bytes.data() + 4, static_cast<uint32_t>(block.sample.x));
  StoreLittle32(bytes.data() + 8, static_cast<uint32_t>(block.sample.y));
  StoreLittle32(bytes.data() + 12, block.sample.flags);
  return bytes;
}

std::optional<TouchSampleBlock> DecodeTouchSampleBlock(const uint8_t* bytes, uint32_t size) {
  // Checked first, so the reads up to byte 15 stay inside the block.
  if (bytes == nullptr || size != kTouchSampleBlockSize) return std::nullopt;
  TouchSampleBlock block;
  block.kind = bytes[0];
  block.sample.x = static_cast<int32_t>(LoadLittle32(bytes + 4));
  block.sample.y = static_cast<int32_t>(LoadLittle32(bytes + 8));
  block.sample.flags = LoadLittle32(bytes + 12);
  return block;
}

}  // namespace sirwand::device
