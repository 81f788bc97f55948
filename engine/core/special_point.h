#pragma once

// A turning point of a trace: where its horizontal or vertical motion
// reverses, labelled "sp0" to "sp7".

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/point.h"

namespace sirwand {

// The kinds, as the shape-table prototypes spell them:
//   sp0 right-to-left reversal after moving down; sp1 the same otherwise;
//   sp2 a top after moving right; sp3 a top after moving left;
//   sp4 left-to-right reversal after moving up (or no vertical motion yet);
//   sp5 the same after moving down;
//   sp6 a bottom after moving left; sp7 a bottom after moving right.
inline constexpr const char16_t* kSpecialPointKinds[8] = {u"sp0", u"sp1", u"sp2", u"sp3",
                                                          u"sp4", u"sp5", u"sp6", u"sp7"};

class CSpecialPoint {
 public:
  CSpecialPoint() = default;
  CSpecialPoint(int x, int y, std::u16string kind, int index)
      : Point{x, y}, Kind(std::move(kind)), Index(index) {}

  bool IsKind(const char16_t* kind) const { return Kind == kind; }

  CPoint Point;
  std::u16string Kind;
  int32_t Index = 0;
};

}  // namespace sirwand
