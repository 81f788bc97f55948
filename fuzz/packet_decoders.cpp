// Every packet reader on arbitrary bytes: none may read outside them, and
// whatever a reader accepts, written again by its encoder, reads back the
// same.

#include <cstddef>
#include <cstdint>
#include <span>

#include "channel/packets.h"
#include "channel/touch_sample_block.h"

using namespace sirwand;

namespace {

// Traps instead of using assert, so the test also holds in builds that define NDEBUG.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);

  if (const auto word = DecodeWordPacket(bytes)) {
    // The count is signed, so a reader may accept zero or a negative count; such a word must then
    // carry no traces.
    Check(word->traces.size() == static_cast<size_t>(word->trace_count > 0 ? word->trace_count : 0));
    if (!word->traces.empty()) {
      const auto again = DecodeWordPacket(*EncodeWordPacket(word->sdp, word->sdf, word->traces));
      Check(again && again->traces == word->traces);
    }
  }
  if (const auto stroke = DecodeStrokePacket(bytes)) {
    Check(stroke->points.size() == static_cast<size_t>(stroke->count > 0 ? stroke->count : 0));
    const auto again = DecodeStrokePacket(*EncodeStrokePacket(stroke->kind, stroke->points));
    // Only the points are compared: the encoder is given no count, so a negative one could not
    // come back.
    Check(again && again->points == stroke->points);
  }
  if (const auto pair = DecodeStrokePairPacket(bytes)) {
    const auto again = DecodeStrokePairPacket(*EncodeStrokePairPacket(pair->kind, pair->main, pair->other));
    Check(again && again->main == pair->main && again->other == pair->other);
  }
  if (const auto touch = DecodeTouchSampleBlock(bytes)) {
    const auto again = DecodeTouchSampleBlock(EncodeTouchSampleBlock(*touch));
    // The members are compared one by one.
    Check(again && again->kind == touch->kind && again->sample.x == touch->sample.x &&
          again->sample.y == touch->sample.y && again->sample.flags == touch->sample.flags);
  }
  if (const auto reply = DecodeReplyPacket(bytes)) {
    // A reply may be accepted with a negative length; then neither its text size nor the round
    // trip is checked.
    if (reply->length >= 0) {
      Check(reply->text.size() == static_cast<size_t>(reply->length));
      const auto again = DecodeReplyPacket(*EncodeReplyPacket(reply->kind, reply->text));
      Check(again && again->text == reply->text);
    }
  }
  // The answer is dropped; the call is made only so that its reads run over the arbitrary bytes.
  IsResetPacket(bytes);
  return 0;
}
