#pragma once

// The recognition requests and replies that the input method and the server
// exchange as blocks: little-endian byte strings without padding, whose first
// byte names the packet. Encoders write them byte for byte; decoders check
// every count against the bytes there are and give nullopt for a packet that
// does not fit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand {

inline constexpr uint8_t kWordPacketKind = 'w';
inline constexpr uint8_t kDigitPacketKind = 'n';
inline constexpr uint8_t kMainStrokePacketKind = 'm';
inline constexpr uint8_t kSecondStrokePacketKind = 's';
inline constexpr uint8_t kThirdStrokePacketKind = 't';
inline constexpr uint8_t kResetPacketKind = 'R';

// The most traces of a word request and units of a reply text: the counts
// are signed bytes.
inline constexpr size_t kMaxPacketTraces = 127;
inline constexpr size_t kMaxReplyUnits = 127;
// The most points of one stroke: the counts are signed 16-bit.
inline constexpr size_t kMaxPacketPoints = 32767;

// Reply lengths that stand for a gesture instead of a text.
inline constexpr int8_t kReplySpace = -1;
inline constexpr int8_t kReplyBackspace = -2;

// A point as the programs keep it; a packet carries the low 16 bits of each
// coordinate, and a decoder gives them back sign-extended.
struct PacketPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PacketPoint&, const PacketPoint&) = default;
};

struct WordTrace {
  uint32_t pen_down = 0;
  uint32_t pen_up = 0;
  std::vector<PacketPoint> points;
  friend bool operator==(const WordTrace&, const WordTrace&) = default;
};

// 'w': the traces of one written word with the two recognition options.
struct WordPacket {
  int8_t trace_count = 0;  // as sent; 0 or less carries no trace
  uint8_t sdp = 0;
  uint8_t sdf = 0;
  std::vector<WordTrace> traces;
};

// 'n' (a digit) and 'm' (a letter's main stroke): one stroke.
struct SingleStrokePacket {
  uint8_t kind = 0;
  int16_t count = 0;  // as sent; a negative count carries no point
  std::vector<PacketPoint> points;
};
using DigitPacket = SingleStrokePacket;
using MainStrokePacket = SingleStrokePacket;

// 's' and 't': a letter's main stroke and its second or third stroke.
struct StrokePairPacket {
  uint8_t kind = 0;
  int16_t main_count = 0;
  std::vector<PacketPoint> main;
  int16_t other_count = 0;
  std::vector<PacketPoint> other;
};
using SecondStrokePacket = StrokePairPacket;
using ThirdStrokePacket = StrokePairPacket;

// The server's answer: a kind, a signed length and, for a length of 1 or
// more, that many UTF-16 units.
struct ReplyPacket {
  uint8_t kind = 0;
  int8_t length = 0;
  std::u16string text;
};

// Encoders; nullopt for what the format cannot carry (no trace or more than
// 127, more than 32767 points, a text above 127 units, a wrong kind).
std::optional<std::vector<uint8_t>> EncodeWordPacket(uint8_t sdp, uint8_t sdf, std::span<const WordTrace> traces);
std::optional<std::vector<uint8_t>> EncodeStrokePacket(uint8_t kind, std::span<const PacketPoint> points);
std::optional<std::vector<uint8_t>> EncodeStrokePairPacket(uint8_t kind, std::span<const PacketPoint> main,
                                                           std::span<const PacketPoint> other);
std::vector<uint8_t> EncodeResetPacket();
std::optional<std::vector<uint8_t>> EncodeReplyPacket(uint8_t kind, std::u16string_view text);
// A reply of a gesture: kReplySpace or kReplyBackspace.
std::optional<std::vector<uint8_t>> EncodeGestureReplyPacket(uint8_t kind, int8_t gesture);

// Decoders. Bytes after a packet's last field are ignored.
std::optional<WordPacket> DecodeWordPacket(std::span<const uint8_t> bytes);
// 'n' or 'm'.
std::optional<SingleStrokePacket> DecodeStrokePacket(std::span<const uint8_t> bytes);
// 's' or 't'. A negative main count leaves no way to find the second count,
// so such a packet does not fit.
std::optional<StrokePairPacket> DecodeStrokePairPacket(std::span<const uint8_t> bytes);
bool IsResetPacket(std::span<const uint8_t> bytes);
std::optional<ReplyPacket> DecodeReplyPacket(std::span<const uint8_t> bytes);

}  // namespace sirwand
