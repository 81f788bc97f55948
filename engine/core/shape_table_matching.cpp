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

}  // namespace

void CShapeTable::MatchStart(CStroke& trace, std::vector<std::u16string>& names,
                             std::vector<int32_t>& indices) const {
  for (const std::u16string& name : Names()) {
    if (IsOneOf(name, {u"SEEN_S", u"SAD_S"})) continue;
    const bool loose = IsLooseName(name);
    for (const auto& prototype : GetShape(name)->Prototypes) {
      if (!prototype->MatchPrefix(trace, loose)) continue;
      names.push_back(name);
      indices.push_back(trace.StartPartEnd);
      break;
    }
  }
}

void CShapeTable::MatchEnd(CStroke& trace, std::vector<std::u16string>& names,
                           std::vector<int32_t>& indices) const {
  for (const std::u16string& name : Names()) {
    if (IsOneOf(name, {u"SEEN_E", u"SAD_E", u"TAH_E"})) continue;
    const bool loose = IsLooseName(name);
    for (const auto& prototype : GetShape(name)->Prototypes) {
      if (!prototype->MatchSuffix(trace, loose)) continue;
      names.push_back(name);
      indices.push_back(trace.EndPartStart);
      break;
    }
  }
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
    if (name == u"HAH_I" && !stored->Kinds.empty() && stored->Kinds.back() == u"sp1") continue;
    if (!prototype.IsEqual(*stored, loose)) continue;
    names.emplace_back(name);
    return;
  }
}

}  // namespace sirwand
