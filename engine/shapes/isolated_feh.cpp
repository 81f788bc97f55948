// The heh test of the isolated-form rules: a round trace without a loop, or
// one whose loop lies near its first or last point, is a heh; some round
// traces starting with a right turn are read as feh instead.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {

bool CStroke::IsRoundSp2Start() const {
  return IsRoundFinal(nullptr, 0) && StartsBelowEnd() && !SpecialPoints.empty() &&
         SpecialPoints.front().IsKind(u"sp2");
}

bool CStroke::IsIsolatedFeh(std::u16string& name) const {
  if (IsRoundSp2Start()) return false;
  const int n = PointCount();
  if (n == 0) return false;
  const std::unique_ptr<CLoop> loop = FindAnyLoopBetween(0, n - 1);
  if (loop == nullptr) {
    if (FindHump(0.05f, 0, nullptr, nullptr)) return false;
    if (IsRoundFinal(nullptr, 0) && !SpecialPoints.empty() &&
        (SpecialPoints.front().IsKind(u"sp4") || SpecialPoints.front().IsKind(u"sp2"))) {
      name = u"FEH_I";
    }
    return true;
  }

  const int s = loop->Start;
  const int t = loop->End;
  if (!ValidIndex(s) || !ValidIndex(t)) return false;
  // The loop's centre: the mean of its two ends and the points just outside them.
  int64_t sumX = 0;
  int64_t sumY = 0;
  int64_t count = 0;
  for (int i : {s - 1, s, t, t + 1}) {
    if ((i == s - 1 && s < 1) || (i == t + 1 && t >= n - 1)) continue;
    sumX += At(i).x;
    sumY += At(i).y;
    ++count;
  }
  const int64_t cx = sumX / count;
  const int64_t cy = sumY / count;
  const int64_t extent = std::max(int64_t{MaxYFirst(-1, -1, 0)} - cy,
                                  int64_t{MaxXFirst(s, t, 0)} - MinXFirst(s, t, 0));
  const float r = static_cast<float>(extent) * 0.6666667f;
  const CPoint first = At(0);
  const CPoint end = At(n - 1);
  const bool firstFar = DistanceInDouble(first.x, first.y, cx, cy) > r;
  const bool lastFar = DistanceInDouble(end.x, end.y, cx, cy) > r;
  return !(firstFar && lastFar);
}

}  // namespace sirwand
