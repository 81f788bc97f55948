/*
 * Compares a trace or a feature vector with the stored prototypes and reports the names that fit.
 * MatchStart and MatchEnd share MatchEdge and differ in the names passed over, the CFeatureVector
 * test and the trace field reported. MatchIsolated runs MatchIsolatedName over the whole walk.
 * Results are appended to the caller's lists, which are not cleared here.
 */
#include <string_view>

#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

bool IsOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  for (std::u16string_view other : names)
    if (name == other) return true;
  return false;
}

using EdgeMatch = bool (CFeatureVector::*)(CStroke&, bool) const;

// The start or the end matcher: per name in walk order (but the passed-over
// ones), the first prototype that `match` accepts appends the name and the
// trace's part index that the match set.
void MatchEdge(const CShapeTable& table, CStroke& trace, std::initializer_list<std::u16string_view> passOver,
               EdgeMatch match, int32_t CStroke::*partIndex, std::vector<std::u16string>& names,
               std::vector<int32_t>& indices) {
  for (const std::u16string& name : table.Names()) {
    if (IsOneOf(name, passOver)) continue;
    const bool loose = CShapeTable::IsLooseName(name);
    // The shape is used without a null check, which holds as long as the cursor's names and the
    // map's keys agree.
    for (const auto& prototype : table.GetShape(name)->Prototypes) {
      if (!((*prototype).*match)(trace, loose)) continue;
      names.push_back(name);
      // Read straight after the match, before another name's match can set the field again. One
      // push to each list per name keeps names and indices in step.
      indices.push_back(trace.*partIndex);
      break;
    }
  }
}

}  // namespace

void CShapeTable::MatchStart(CStroke& trace, std::vector<std::u16string>& names,
                             std::vector<int32_t>& indices) const {
  MatchEdge(*this, trace, {u"SEEN_S", u"SAD_S"}, &CFeatureVector::MatchPrefix, &CStroke::StartPartEnd, names,
            indices);
}

void CShapeTable::MatchEnd(CStroke& trace, std::vector<std::u16string>& names,
                           std::vector<int32_t>& indices) const {
  MatchEdge(*this, trace, {u"SEEN_E", u"SAD_E", u"TAH_E"}, &CFeatureVector::MatchSuffix, &CStroke::EndPartStart,
            names, indices);
}

void CShapeTable::MatchIsolated(const CFeatureVector& prototype, std::vector<std::u16string>& names) const {
  for (const std::u16string& name : Names()) MatchIsolatedName(name, prototype, names);
}

void CShapeTable::MatchIsolatedName(std::u16string_view name, const CFeatureVector& prototype,
                                    std::vector<std::u16string>& names) const {
  const CShape* shape = GetShape(name);
  if (!shape) return;
  const bool loose = IsLooseName(name);
  for (const auto& stored : shape->Prototypes) {
    // Passes over this prototype alone, so another one of "HAH_I" can still match. The empty test
    // must come first, since back() needs an element.
    if (name == u"HAH_I" && !stored->Kinds.empty() && stored->Kinds.back() == u"sp1") continue;
    if (!prototype.IsEqual(*stored, loose)) continue;
    names.emplace_back(name);
    // Stops at the first equal prototype, so one call appends the name at most once.
    return;
  }
}

}  // namespace sirwand
