/*
 * Loads one word request from either file form into the same trace list, and maps quality names to
 * request options. The first byte alone picks the form: a packet that fails to decode is not tried
 * as ink text.
 */
#include "tools/model_writers/writing_file.h"

#include <cstdint>
#include <utility>

#include "channel/packets.h"
#include "platform/binary_file.h"
#include "tools/model_writers/ink_file.h"

namespace sirwand {

bool ReadWritingFile(const std::string& file, std::vector<WritingTrace>& traces, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(file, bytes)) {
    error = file + ": cannot read the file";
    return false;
  }
  // An empty file has no first byte and goes to the ink text parser.
  if (!bytes.empty() && bytes[0] == kWordPacketKind) {
    const std::optional<WordPacket> packet = DecodeWordPacket(bytes);
    if (!packet) {
      error = file + ": not a whole word request";
      return false;
    }
    // Traces are appended, without clearing the list, and only once the whole packet has decoded.
    for (const WordTrace& trace : packet->traces) {
      WritingTrace writing{trace.pen_down, trace.pen_up, {}};
      for (const PacketPoint& p : trace.points) writing.Points.push_back({p.x, p.y});
      traces.push_back(std::move(writing));
    }
    return true;
  }
  std::vector<InkFileTrace> ink;
  std::string parseError;
  if (!ParseInkText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &ink,
                    &parseError)) {
    error = file + ": " + parseError;
    return false;
  }
  for (InkFileTrace& trace : ink) traces.push_back({trace.DownTick, trace.UpTick, std::move(trace.Points)});
  return true;
}

// The values are PieceMode, then Retry, so "middle" gives 0 and 1. Names match exactly; others
// give nullopt.
std::optional<WordRequestOptions> ParseQuality(std::string_view quality) {
  if (quality == "best") return WordRequestOptions{1, 1};
  if (quality == "middle") return WordRequestOptions{0, 1};
  if (quality == "fast") return WordRequestOptions{0, 0};
  return std::nullopt;
}

}  // namespace sirwand
