// The request and reply packets, byte for byte, and their checked readers.

#include "channel/packets.h"

#include <gtest/gtest.h>

#include <vector>

namespace sirwand {
namespace {

using Bytes = std::vector<uint8_t>;

// Trace 0 carries awkward values to pin down the bytes, while trace 1 keeps small points and
// default pen times so that it can make the round trip unchanged.
TEST(PacketsTest, WordPacketLaysOutItsTraces) {
  std::vector<WordTrace> traces(2);
  // Each byte of the two pen times differs, so a swapped byte order would show. 70000 does not fit
  // 16 bits: 70000 - 65536 = 4464 = 0x1170, written as 0x70, 0x11.
  traces[0] = {0x01020304, 0x0A0B0C0D, {{1, 2}, {-1, 70000}, {3, 4}}};
  traces[1].points.assign(5, {5, 6});
  const auto bytes = EncodeWordPacket(1, 0, traces);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 56u);  // 4 + (10 + 12) + (10 + 20)
  // The 22 bytes are the header (4), the first trace's record head (10) and two of its three
  // points (8).
  EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 22),
            (Bytes{'w', 2, 1, 0,                                   // kind, traces, sdp, sdf
                   3, 0, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A,  // count, pen-down, pen-up
                   1, 0, 2, 0, 0xFF, 0xFF, 0x70, 0x11}));          // points: low 16 bits
  const auto decoded = DecodeWordPacket(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->trace_count, 2);
  EXPECT_EQ(decoded->sdp, 1);
  EXPECT_EQ(decoded->sdf, 0);
  ASSERT_EQ(decoded->traces.size(), 2u);
  // The reader sign-extends each 16-bit half, so 0xFFFF comes back as -1 but 70000 comes back as
  // 4464.
  EXPECT_EQ(decoded->traces[0].points[1], (PacketPoint{-1, 70000 - 65536}));
  EXPECT_EQ(decoded->traces[0].pen_down, 0x01020304u);
  EXPECT_EQ(decoded->traces[1], traces[1]);
}

TEST(PacketsTest, EncodersRefuseWhatTheFormatCannotCarry) {
  EXPECT_FALSE(EncodeWordPacket(0, 0, {}));
  // The trace count is one byte that the reader takes as signed, so 127 is the largest count; 128
  // would read back as negative. Traces without points are allowed.
  EXPECT_FALSE(EncodeWordPacket(0, 0, std::vector<WordTrace>(128)));
  EXPECT_TRUE(EncodeWordPacket(0, 0, std::vector<WordTrace>(127)));
  const std::vector<PacketPoint> too_many(kMaxPacketPoints + 1);
  EXPECT_FALSE(EncodeStrokePacket('m', too_many));
  // 's' belongs to the pair packets and 'm' to the single strokes, so each encoder refuses the
  // other's kind even with no points.
  EXPECT_FALSE(EncodeStrokePacket('s', {}));
  EXPECT_FALSE(EncodeStrokePairPacket('m', {}, {}));
  EXPECT_FALSE(EncodeReplyPacket('w', std::u16string(128, u'a')));
  // Below -1 and -2, the bytes 0xFF and 0xFE, there is no further gesture length.
  EXPECT_FALSE(EncodeGestureReplyPacket('m', -3));
}

TEST(PacketsTest, StrokePacketsAndTheirSizes) {
  const std::vector<PacketPoint> main{{10, 20}, {-30, 40}};
  const std::vector<PacketPoint> other{{7, 8}};
  const auto digit = EncodeStrokePacket('n', main);
  // -30 is 0xFFE2 in 16 bits, hence 0xE2, 0xFF. Two points make 3 + 4 * 2 = 11 bytes.
  EXPECT_EQ(*digit, (Bytes{'n', 2, 0, 10, 0, 20, 0, 0xE2, 0xFF, 40, 0}));  // 3 + 4n
  const auto pair = EncodeStrokePairPacket('t', main, other);
  EXPECT_EQ(pair->size(), 5u + 4 * 3);
  // Kind (1), main count (2) and two main points (8) put the low byte of the second count at index
  // 11.
  EXPECT_EQ((*pair)[11], 1);  // the second count follows the main points
  const auto decoded = DecodeStrokePairPacket(*pair);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->kind, 't');
  EXPECT_EQ(decoded->main, main);
  EXPECT_EQ(decoded->other, other);
  EXPECT_EQ(DecodeStrokePacket(*digit)->points, main);
  EXPECT_EQ(EncodeResetPacket(), Bytes{'R'});
  EXPECT_TRUE(IsResetPacket(Bytes{'R'}));
  // An empty block has no first byte, so the reader must check the size before the kind.
  EXPECT_FALSE(IsResetPacket(Bytes{}));
}

TEST(PacketsTest, RepliesOfTextEmptyTextAndGestures) {
  // The length counts UTF-16 units and leaves out the closing zero unit, which is written even
  // after an empty text. Gesture replies are two bytes, with neither text nor zero.
  EXPECT_EQ(*EncodeReplyPacket('w', u"abc"), (Bytes{'w', 3, 'a', 0, 'b', 0, 'c', 0, 0, 0}));
  EXPECT_EQ(*EncodeReplyPacket('S', u""), (Bytes{'S', 0, 0, 0}));
  EXPECT_EQ(*EncodeGestureReplyPacket('m', kReplySpace), (Bytes{'m', 0xFF}));
  EXPECT_EQ(*EncodeGestureReplyPacket('s', kReplyBackspace), (Bytes{'s', 0xFE}));
  const auto text = DecodeReplyPacket(*EncodeReplyPacket('T', u"\u0644\u0627"));
  EXPECT_EQ(text->kind, 'T');
  EXPECT_EQ(text->length, 2);
  EXPECT_EQ(text->text, u"\u0644\u0627");
  const auto gesture = DecodeReplyPacket(Bytes{'m', 0xFE});
  EXPECT_EQ(gesture->length, kReplyBackspace);
  EXPECT_TRUE(gesture->text.empty());
}

TEST(PacketsTest, ReadersDropPacketsWhoseCountsDoNotFit) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool fits;
  };
  // A negative trace count reads as no traces, but a negative point count drops the packet. The
  // cut record has 9 of its 10 bytes, and the cut points have 6 of the 8 bytes that two points
  // need.
  const std::vector<Case> words{
      {"header only, no trace", {'w', 0, 0, 0}, true},
      {"negative trace count: no traces", {'w', 0x80, 0, 0}, true},
      {"short header", {'w', 1, 0}, false},
      {"trace record cut", {'w', 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"points cut", {'w', 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0}, false},
      {"negative point count", {'w', 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"wrong kind", {'n', 0, 0, 0}, false},
  };
  for (const auto& c : words) EXPECT_EQ(DecodeWordPacket(c.bytes).has_value(), c.fits) << c.what;

  const std::vector<Case> strokes{
      {"empty", {'m', 0, 0}, true},
      {"negative count: no points", {'n', 0xFF, 0xFF}, true},
      {"count beyond the block", {'m', 2, 0, 1, 0, 1, 0}, false},
      {"no count", {'m', 1}, false},
      {"a pair kind", {'s', 0, 0}, false},
  };
  for (const auto& c : strokes) EXPECT_EQ(DecodeStrokePacket(c.bytes).has_value(), c.fits) << c.what;

  // The second count lies at 3 + 4 * main count, so a negative main count drops the packet, while
  // a negative second count only means no points. One main point ends at byte 7, where the third
  // row has nothing left.
  const std::vector<Case> pairs{
      {"both empty", {'s', 0, 0, 0, 0}, true},
      {"negative second count: no points", {'t', 0, 0, 0x00, 0x80}, true},
      {"negative main count", {'s', 0xFF, 0xFF, 0, 0}, false},
      {"second count missing", {'s', 1, 0, 1, 0, 1, 0}, false},
      {"second points cut", {'t', 0, 0, 1, 0, 1, 0}, false},
  };
  for (const auto& c : pairs) EXPECT_EQ(DecodeStrokePairPacket(c.bytes).has_value(), c.fits) << c.what;

  // The reader does not ask for the closing zero unit that the encoder writes: both accepted rows
  // end without it. Two units need 4 bytes, and the cut row has 3.
  const std::vector<Case> replies{
      {"empty text", {'w', 0}, true},
      {"text", {'w', 1, 'a', 0}, true},
      {"text cut", {'w', 2, 'a', 0, 'b'}, false},
      {"no length", {'w'}, false},
      {"nothing", {}, false},
  };
  for (const auto& c : replies) EXPECT_EQ(DecodeReplyPacket(c.bytes).has_value(), c.fits) << c.what;
}

}  // namespace
}  // namespace sirwand
