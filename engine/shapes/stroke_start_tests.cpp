// Shape tests on the size and the start of a trace, its special points, and
// the seen-like tooth at its start.

#include <algorithm>
#include <cmath>

#include "engine/core/diacretic.h"
#include "engine/core/letter_codes.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {
// Measures a trace by its own points, with y growing downwards, and searches them for turns, tops
// and special points. StartsWithTooth ties several of these together: FindFirstRightTurn gives the
// end of the candidate tooth, NoOtherMarkOverTooth looks at the marks above it and
// ToothLetterByAngle judges its direction. Nothing here changes the trace; a search that fails
// answers -1, 0, null or false.
bool CStroke::IsDot(int size) const {
  const float s = size > 1 ? static_cast<float>(size) : 6.0f;
  return BoxWidth <= s && BoxHeight <= s;
}

bool CStroke::StartsBelowEnd() const {
  if (Points.empty()) return false;
  return Points.front().y >= Points.back().y;
}

// The end must lie left of the start and the chord must be flatter than 45 degrees: from (100, 50)
// to (40, 80), 30 < 60 holds.
bool CStroke::IsFlatChord() const {
  if (Points.empty()) return false;
  const int64_t dx = int64_t{Points.back().x} - Points.front().x;
  if (dx >= 0) return false;
  const int64_t dy = int64_t{Points.back().y} - Points.front().y;
  return (dy < 0 ? -dy : dy) < -dx;
}

bool CStroke::IsSlopedBody() const {
  const int a = MinXLast(-1, -1, 1);
  const int b = MaxXFirst(-1, -1, 1);
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  // Bulges on the two sides of the chord cancel in this sum, so only a lopsided bend passes.
  // Extremes of 0.05 and -0.30 give -0.25, accepted only when the leftmost point comes before the
  // rightmost.
  const float c = MaxDeviationAt(lo, hi, nullptr) + MinDeviationAt(lo, hi, nullptr);
  if (a < b) return InDouble(c) < -0.23;
  return InDouble(c) > 0.23;
}

int CStroke::FindFirstRightTurn(int wantIndex) const {
  const int n = PointCount();
  if (n - 1 <= 1) return -1;
  int last = XStepSign(1);
  for (int i = 2; i <= n - 1; ++i) {
    const int s = XStepSign(i);
    // The result is the first point after the turn, not the turning point: x values 50, 40, 30,
    // 30, 35 give index 4, or x 35.
    if (s == 1 && last == -1) return wantIndex != 0 ? i : At(i).x;
    if (s != 0) last = s;
  }
  return -1;
}

int CStroke::FindFirstLeftOfStart() const {
  for (int i = 1; i < PointCount(); ++i) {
    if (At(i).x < At(0).x) return i;
  }
  return -1;
}

namespace {

const CSpecialPoint* LastOfKind(const std::vector<CSpecialPoint>& points, const char16_t* kind,
                                int* position) {
  for (size_t k = points.size(); k-- > 0;) {
    // The returned pointer refers into the vector and is good only until that changes; position
    // stays untouched when nothing matches.
    if (points[k].IsKind(kind)) {
      if (position != nullptr) *position = static_cast<int>(k);
      return &points[k];
    }
  }
  return nullptr;
}

}  // namespace

const CSpecialPoint* CStroke::FindLastSp5(int* position) const {
  return LastOfKind(SpecialPoints, u"sp5", position);
}

const CSpecialPoint* CStroke::FindLastSp0(int* position) const {
  return LastOfKind(SpecialPoints, u"sp0", position);
}

const CSpecialPoint* CStroke::FindFirstSp0() const {
  for (const CSpecialPoint& sp : SpecialPoints) {
    if (sp.IsKind(u"sp0")) return &sp;
  }
  return nullptr;
}

bool CStroke::FindTwoTops(int& first, int& last) const {
  first = 0;
  last = 0;
  bool seen = false;
  // The step into EndPartStart does not exist when that is the first point
  // or none; its sign is then 0.
  int sign = YStepSign(EndPartStart);
  for (int i = std::max(EndPartStart + 1, 1); i <= PointCount() - 1; ++i) {
    const int s = YStepSign(i);
    if (s == 1 && sign == -1) {
      if (!seen) {
        first = i - 1;
        seen = true;
      } else {
        last = i - 1;
      }
    }
    if (s != 0) sign = s;
  }
  // Index 0 can stand for not found, because a top needs a moving step before it. A single top
  // leaves last at 0; of three tops, the first and the third are returned.
  return first > 0 && last > 0;
}

float CStroke::DistanceToNextRise(int i) const {
  if (!ValidIndex(i)) return -1.0f;
  const CSpecialPoint* rise = FirstRisingSpecialPoint(i + 1);
  if (rise == nullptr) return -1.0f;
  return Distance(At(i).x, At(i).y, rise->Point.x, rise->Point.y);
}

char16_t CStroke::ToothLetterByAngle(int from, int to, const CDiacretic* mark,
                                     int noDevCheck) const {
  if (mark != nullptr && mark->Symbol != u"^") return 0;
  if (!ValidIndex(from)) return 0;
  int b = MaxYLast(from, to, 1);
  // A chord from a point to itself has no direction, so the far end takes over when no other point
  // is chosen.
  if (b == from) b = to;
  if (!ValidIndex(b)) return 0;
  if (noDevCheck == 0 &&
      std::fabs(InDouble(MaxAbsDeviation(from, b, At(from), At(b), nullptr))) > 0.2) {
    return 0;
  }
  const float q = DirectionAngle(At(from), At(b));
  if (q >= kPi * 0.75f && q <= kPi * 1.25f) return mark != nullptr ? SheenStartCode : SeenStartCode;
  return 0;
}

bool CStroke::StartsWithTooth(const MarkList& marks, int noDevCheck, int markCheck,
                              int widthCheck) const {
  const int b = FindFirstRightTurn(1);
  if (b == -1) return false;
  if (widthCheck != 0) {
    const int e = MaxXFirst(b, -1, 1);
    // With the start at x 100 and b at x 30 the width is 70, so later ink may reach right to x 70
    // (40 * 1.75 = 70) but not to 71.
    const double width = static_cast<double>(int64_t{At(0).x} - At(b).x);
    if (width < static_cast<double>(int64_t{At(e).x} - At(b).x) * 1.75) return false;
  }
  if (markCheck != 0 && PieceMode == 0 && !NoOtherMarkOverTooth(At(0).x, At(b).x, marks)) {
    return false;
  }
  return ToothLetterByAngle(0, b, nullptr, noDevCheck) != 0;
}

bool CStroke::NoOtherMarkOverTooth(int right, int left, const MarkList& marks) const {
  for (const auto& mark : marks) {
    if (mark == nullptr || mark->Used != 0 || mark->Symbol == u"^") continue;
    const int x = mark->CentreX();
    if (left <= x && x <= right) return false;
  }
  return true;
}

}  // namespace sirwand
