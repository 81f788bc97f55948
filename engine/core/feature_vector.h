#pragma once

// A prototype of a shape table: the special-point kinds ("sp0".."sp7") of a
// letter form in trace order, and how the trace crosses its chord over the
// part the prototype covers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand {

class CStroke;

class CFeatureVector {
 public:
  static constexpr std::string_view kClassName = "CFeatureVector";
  static constexpr uint16_t kSchema = 1;

  CFeatureVector() = default;
  CFeatureVector(int32_t crossings, int32_t firstSide, std::vector<std::u16string> kinds)
      : Crossings(crossings), FirstSide(firstSide), Kinds(std::move(kinds)) {}
  // The prototype of a trace as it stands: its chord crossings, its first
  // chord side and the kinds of its special points.
  explicit CFeatureVector(const CStroke& trace);

  // The object's own data: Crossings and FirstSide as DWORDs, then Kinds as a
  // string list. Loading returns false when the archive breaks.
  bool Serialize(platform::ArchiveReader& archive);
  void Serialize(platform::ArchiveWriter& archive) const;

  // Loose compares the kinds only; otherwise both integers must agree too.
  bool IsEqual(const CFeatureVector& other, bool loose) const;

  // Whether the trace's special points begin (MatchPrefix) or end
  // (MatchSuffix) with the kinds. Once the kinds agree, the trace's
  // StartPartEnd (EndPartStart) is set to where the covered part ends
  // (starts), whatever the crossing test then says. Unless loose, the chord
  // crossings of the covered part, counted on the trace (which keeps them in
  // ChordCrossings and FirstChordSide), must equal Crossings and FirstSide.
  // A loose prototype without kinds matches nothing.
  bool MatchPrefix(CStroke& trace, bool loose) const;
  bool MatchSuffix(CStroke& trace, bool loose) const;

  int32_t Crossings = 0;
  int32_t FirstSide = 0;  // -1, 0 or +1
  std::vector<std::u16string> Kinds;
};

}  // namespace sirwand
