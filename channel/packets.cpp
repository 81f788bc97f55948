/*
 * Turns recognition requests and replies into byte strings and back. Encoders refuse counts that
 * the format's signed fields cannot hold before narrowing them, then append the fields in order
 * through a PacketWriter. Decoders read the same order through a PacketReader, whose failure flag
 * stays set, so several reads can share one check of ok() before the packet is returned. No state
 * is kept between calls.
 */
#include "channel/packets.h"

#include "channel/little_endian.h"

namespace sirwand {
namespace {

// Appends little-endian fields to a packet.
class PacketWriter {
 public:
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Word16(uint16_t value) {
    const size_t at = Grow(2);
    StoreLittle16(bytes_.data() + at, value);
  }
  void Word32(uint32_t value) {
    const size_t at = Grow(4);
    StoreLittle32(bytes_.data() + at, value);
  }
  void Points(std::span<const PacketPoint> points) {
    for (const auto& point : points) {
      // The cast keeps the low 16 bits: an x of 40000 goes out as 0x9C40 and Int16 reads it back
      // as -25536.
      Word16(static_cast<uint16_t>(point.x));
      Word16(static_cast<uint16_t>(point.y));
    }
  }
  // Moves the buffer out, so this has to be the last call on a writer.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  // Gives back an offset, not a pointer, because resize may move the buffer; callers ask for
  // data() only after growing.
  size_t Grow(size_t n) {
    const size_t at = bytes_.size();
    bytes_.resize(at + n);
    return at;
  }
  std::vector<uint8_t> bytes_;
};

// Reads fields from a packet, never past its end: a read that does not fit
// fails and every later read fails too.
class PacketReader {
 public:
  explicit PacketReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  // Cannot wrap below zero, since at_ advances only after Fits has agreed.
  size_t left() const { return bytes_.size() - at_; }

  // A failed read gives 0, which looks like a real zero, so callers must ask ok() before relying
  // on the values.
  uint8_t Byte() { return Fits(1) ? bytes_[at_++] : 0; }
  int16_t Int16() {
    if (!Fits(2)) return 0;
    const auto value = static_cast<int16_t>(LoadLittle16(&bytes_[at_]));
    at_ += 2;
    return value;
  }
  uint32_t Word32() {
    if (!Fits(4)) return 0;
    const uint32_t value = LoadLittle32(&bytes_[at_]);
    at_ += 4;
    return value;
  }
  // `count` points; a negative count reads none.
  std::vector<PacketPoint> Points(int16_t count) {
    std::vector<PacketPoint> points;
    // The whole length is checked before memory is reserved: a count of 3 needs 12 bytes, and with
    // 11 left the reader fails. A count of 0 or less returns early and leaves ok() as it was, so a
    // caller that cannot accept a negative count has to test for it.
    if (count <= 0 || !Fits(size_t{4} * static_cast<size_t>(count))) return points;
    points.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
      const int16_t x = Int16();
      const int16_t y = Int16();
      points.push_back({x, y});
    }
    return points;
  }

 private:
  bool Fits(size_t n) {
    // Comparing n with what is left avoids a sum that could overflow.
    if (!ok_ || n > left()) ok_ = false;
    return ok_;
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool IsStrokeKind(uint8_t kind) { return kind == kDigitPacketKind || kind == kMainStrokePacketKind; }
bool IsStrokePairKind(uint8_t kind) { return kind == kSecondStrokePacketKind || kind == kThirdStrokePacketKind; }

}  // namespace

std::optional<std::vector<uint8_t>> EncodeWordPacket(uint8_t sdp, uint8_t sdf, std::span<const WordTrace> traces) {
  // 127 traces still fit the signed count byte; 128 would be read back as -128.
  if (traces.empty() || traces.size() > kMaxPacketTraces) return std::nullopt;
  PacketWriter writer;
  writer.Byte(kWordPacketKind);
  writer.Byte(static_cast<uint8_t>(traces.size()));
  writer.Byte(sdp);
  writer.Byte(sdf);
  for (const auto& trace : traces) {
    // Giving up halfway is harmless: the partly filled writer is dropped with its bytes.
    if (trace.points.size() > kMaxPacketPoints) return std::nullopt;
    writer.Word16(static_cast<uint16_t>(trace.points.size()));
    writer.Word32(trace.pen_down);
    writer.Word32(trace.pen_up);
    writer.Points(trace.points);
  }
  return writer.Take();
}

std::optional<std::vector<uint8_t>> EncodeStrokePacket(uint8_t kind, std::span<const PacketPoint> points) {
  if (!IsStrokeKind(kind) || points.size() > kMaxPacketPoints) return std::nullopt;
  PacketWriter writer;
  writer.Byte(kind);
  writer.Word16(static_cast<uint16_t>(points.size()));
  writer.Points(points);
  return writer.Take();
}

std::optional<std::vector<uint8_t>> EncodeStrokePairPacket(uint8_t kind, std::span<const PacketPoint> main,
                                                           std::span<const PacketPoint> other) {
  if (!IsStrokePairKind(kind) || main.size() > kMaxPacketPoints || other.size() > kMaxPacketPoints) {
    return std::nullopt;
  }
  PacketWriter writer;
  // The second count has no fixed place; it follows the main points. With 2 main points and 1
  // other, it sits at offset 3 + 8 = 11 and the packet takes 17 bytes.
  writer.Byte(kind);
  writer.Word16(static_cast<uint16_t>(main.size()));
  writer.Points(main);
  writer.Word16(static_cast<uint16_t>(other.size()));
  writer.Points(other);
  return writer.Take();
}

std::vector<uint8_t> EncodeResetPacket() { return {kResetPacketKind}; }

std::optional<std::vector<uint8_t>> EncodeReplyPacket(uint8_t kind, std::u16string_view text) {
  if (text.size() > kMaxReplyUnits) return std::nullopt;
  PacketWriter writer;
  writer.Byte(kind);
  // The length leaves out the closing zero unit: a text of 2 units gives length 2 in a packet of 8
  // bytes.
  writer.Byte(static_cast<uint8_t>(text.size()));
  // The text and a zero unit; an empty text still takes the two bytes of
  // that unit, which carry nothing.
  for (char16_t unit : text) writer.Word16(unit);
  writer.Word16(0);
  return writer.Take();
}

std::optional<std::vector<uint8_t>> EncodeGestureReplyPacket(uint8_t kind, int8_t gesture) {
  if (gesture != kReplySpace && gesture != kReplyBackspace) return std::nullopt;
  // Gesture -1 is stored as 0xFF, which DecodeReplyPacket turns back into length -1 with an empty
  // text.
  return std::vector<uint8_t>{kind, static_cast<uint8_t>(gesture)};
}

std::optional<WordPacket> DecodeWordPacket(std::span<const uint8_t> bytes) {
  PacketReader reader(bytes);
  WordPacket packet;
  // An empty input is refused here too, as the failed read gives 0.
  if (reader.Byte() != kWordPacketKind) return std::nullopt;
  packet.trace_count = static_cast<int8_t>(reader.Byte());
  packet.sdp = reader.Byte();
  packet.sdf = reader.Byte();
  // Needed ahead of the loop: with a trace count of 0 or less the loop never runs, and a header
  // cut short would pass as a packet.
  if (!reader.ok()) return std::nullopt;
  for (int i = 0; i < packet.trace_count; ++i) {
    WordTrace trace;
    const int16_t count = reader.Int16();
    trace.pen_down = reader.Word32();
    trace.pen_up = reader.Word32();
    // A trace record's length follows from its count: a negative count
    // would step backwards over the packet.
    if (count < 0) return std::nullopt;
    trace.points = reader.Points(count);
    if (!reader.ok()) return std::nullopt;
    packet.traces.push_back(std::move(trace));
  }
  return packet;
}

std::optional<SingleStrokePacket> DecodeStrokePacket(std::span<const uint8_t> bytes) {
  PacketReader reader(bytes);
  SingleStrokePacket packet;
  packet.kind = reader.Byte();
  if (!IsStrokeKind(packet.kind)) return std::nullopt;
  packet.count = reader.Int16();
  // A negative count is accepted here and kept as sent, with no points, because no later field
  // depends on it.
  packet.points = reader.Points(packet.count);
  if (!reader.ok()) return std::nullopt;
  return packet;
}

std::optional<StrokePairPacket> DecodeStrokePairPacket(std::span<const uint8_t> bytes) {
  PacketReader reader(bytes);
  StrokePairPacket packet;
  packet.kind = reader.Byte();
  if (!IsStrokePairKind(packet.kind)) return std::nullopt;
  packet.main_count = reader.Int16();
  if (packet.main_count < 0) return std::nullopt;
  packet.main = reader.Points(packet.main_count);
  packet.other_count = reader.Int16();
  // This is the last list, so a negative count merely leaves it empty.
  packet.other = reader.Points(packet.other_count);
  if (!reader.ok()) return std::nullopt;
  return packet;
}

// Only the first byte decides; a longer string starting with it counts as well.
bool IsResetPacket(std::span<const uint8_t> bytes) { return !bytes.empty() && bytes[0] == kResetPacketKind; }

std::optional<ReplyPacket> DecodeReplyPacket(std::span<const uint8_t> bytes) {
  PacketReader reader(bytes);
  ReplyPacket packet;
  packet.kind = reader.Byte();
  packet.length = static_cast<int8_t>(reader.Byte());
  // If the text is cut short the loop appends zeros for the missing units, at most 127 turns in
  // all, and the check below discards the result. A length of 0 or less reads nothing and stays in
  // the packet, which is how gestures come through.
  for (int i = 0; i < packet.length; ++i) packet.text.push_back(static_cast<char16_t>(reader.Int16()));
  if (!reader.ok()) return std::nullopt;
  return packet;
}

}  // namespace sirwand
