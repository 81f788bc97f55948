#include "engine/core/stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numerics.h"

// The clean-ups that remove stray points from the ends of a freshly
// resampled trace: a lead-in before the trace first moves down, an
// out-and-back at either end, and hooks at either end.

namespace sirwand {
namespace {

void ErasePoints(std::vector<CPoint>& points, int first, int count) {
  points.erase(points.begin() + first, points.begin() + first + count);
}

// +1 for a value >= 0, -1 otherwise (also for NaN).
int SignOrMinus(float z) { return z >= 0.0f ? 1 : -1; }
int SignOrMinus(int64_t z) { return z >= 0 ? 1 : -1; }

// The walk of the backtrack tests: away from an end, the distance to it grows
// to a peak and then falls back while the pen returns. `distanceTo(k)` is the
// distance of the k-th point visited from the end (k = 0 is the first point
// after the end). Returns the number of points visited before the distance
// grew again after having fallen, and sets peak and whether it ever fell.
template <class DistanceTo>
int WalkOutAndBack(int count, DistanceTo distanceTo, int* peak, bool* fell) {
  float prev = distanceTo(0);
  *peak = 0;
  *fell = false;
  int k = 1;
  for (; k < count; ++k) {
    const float d = distanceTo(k);
    if (!*fell) {
      if (d >= prev) {
        *peak = k;
      } else {
        *fell = true;
      }
    } else if (d > prev) {
      break;
    }
    prev = d;
  }
  return k;
}

// The backtrack test proper: the end's distance to the peak is at least three
// times its distance to where the pen came back (a zero distance passes, as
// an infinite ratio would), and the way out and the way back bend by no more
// than 0.2 together.
bool IsBacktrack(float peakDistance, float returnDistance, float d1, float d2) {
  if (returnDistance > 0.0f && peakDistance / returnDistance < 3.0f) return false;
  return InDouble(std::fabs(d1 + d2)) <= 0.2;
}

}  // namespace

void CStroke::TrimStartToTurn() {
  const int n = PointCount();
  if (n < 2 || YStepSign(1) == 1) return;
  int i = 2;
  while (i <= n - 1 && YStepSign(i) != 1) ++i;
  if (i > n - 1) return;
  const int k = i - 1;
  if (InDouble(PointDistance(0, k)) <= 4.2) ErasePoints(Points, 0, k);
}

void CStroke::TrimStartBacktrack() {
  const int n = PointCount();
  if (n < 3) return;
  int peak = 0;
  bool fell = false;
  // Visit k is point k + 1.
  const int i = 1 + WalkOutAndBack(n - 1, [this](int k) { return PointDistance(0, k + 1); }, &peak, &fell);
  ++peak;
  // A trace that only ever moves away from its start has no way back and so
  // no backtrack. (Taking its last point as the end of a way back would cut a
  // fairly straight stroke written leftward or upward whose last step is two
  // thirds of its length down to that last point.)
  if (!fell) return;
  const int r = i - 1;
  const CPoint& p0 = At(0);
  const CPoint middle{static_cast<int32_t>((int64_t{p0.x} + At(r).x) / 2),
                      static_cast<int32_t>((int64_t{p0.y} + At(r).y) / 2)};
  const float theta = VectorAngle(static_cast<float>(int64_t{middle.x} - At(peak).x),
                                  static_cast<float>(int64_t{middle.y} - At(peak).y));
  if (!(theta >= 0.0f && theta <= kPi * 0.75f)) return;
  const float m = std::min(DistanceToStep(*this, i, 0), DistanceToStep(*this, i - 1, 0));
  if (IsBacktrack(PointDistance(0, peak), m, MaxAbsDeviationAt(0, peak, nullptr),
                  MaxAbsDeviationAt(peak, r, nullptr))) {
    ErasePoints(Points, 0, peak);
  }
}

void CStroke::TrimEndBacktrack() {
  const int n = PointCount();
  if (n < 3) return;
  const int last = n - 1;
  int peak = 0;
  bool fell = false;
  // Visit k is point last - 1 - k.
  const int visited =
      WalkOutAndBack(n - 1, [this, last](int k) { return PointDistance(last, last - 1 - k); }, &peak, &fell);
  peak = last - 1 - peak;
  const int j = last - 1 - visited;
  // No way back, no backtrack, as at the start. (Here, without the angle
  // test, any fairly straight stroke whose first step is two thirds of its
  // length would otherwise shrink to its first point.)
  if (!fell) return;
  const float m = std::min(DistanceToStep(*this, j + 1, last), DistanceToStep(*this, j + 2, last));
  if (IsBacktrack(PointDistance(last, peak), m, MaxAbsDeviationAt(j + 1, peak, nullptr),
                  MaxAbsDeviationAt(peak, last, nullptr))) {
    Points.resize(static_cast<size_t>(peak) + 1);
  }
}

void CStroke::RemoveStartHook() {
  FindSpecialPoints();
  if (SpecialPoints.size() < 2) {
    SpecialPoints.clear();
    return;
  }
  const CSpecialPoint s1 = SpecialPoints[0];
  const CSpecialPoint s2 = SpecialPoints[1];
  SpecialPoints.clear();
  const CPoint p0 = At(0);
  const float toFirstTurn = PointDistance(0, s1.Index);
  if (InDouble(toFirstTurn) > 0.2 * InDouble(PointDistance(s1.Index, s2.Index))) return;

  // F, the foot of the perpendicular from P[0] on the line S1 S2, in float.
  // On a vertical or horizontal line the slope or its reciprocal is infinite
  // and F comes out as NaN, whose signs count as -1; that outcome is taken
  // here directly instead of through the NaN.
  int t = -1;
  int u = -1;
  const int64_t runX = int64_t{s2.Point.x} - s1.Point.x;
  const int64_t runY = int64_t{s2.Point.y} - s1.Point.y;
  if (runX != 0 && runY != 0) {
    const float m = static_cast<float>(runY) / static_cast<float>(runX);
    const float r = 1.0f / m;
    const float fx = (r * static_cast<float>(p0.x) + m * static_cast<float>(s1.Point.x) +
                      static_cast<float>(int64_t{p0.y} - s1.Point.y)) /
                     (r + m);
    const float fy = (fx - static_cast<float>(s1.Point.x)) * m + static_cast<float>(s1.Point.y);
    t = SignOrMinus(fx - static_cast<float>(p0.x));
    u = SignOrMinus(fy - static_cast<float>(p0.y));
  }
  const int v = SignOrMinus(int64_t{s2.Point.x} - p0.x);
  const int w = SignOrMinus(int64_t{s2.Point.y} - p0.y);

  // Every removal takes P[1]; after s2.Index - 1 of them the old Q2 is P[1],
  // whose signs match by construction, so the walks end there at the latest.
  const int maxRemovals = std::min(s2.Index - 1, PointCount() - 2);
  int removed = 0;
  auto removeWhile = [&](auto keepsGoing) {
    while (removed < maxRemovals && keepsGoing(At(1))) {
      ErasePoints(Points, 1, 1);
      ++removed;
    }
  };
  if (t == v && u != w) {
    removeWhile([&](const CPoint& p) { return SignOrMinus(int64_t{p.y} - p0.y) != w; });
  } else if (t != v && u == w) {
    removeWhile([&](const CPoint& p) { return SignOrMinus(int64_t{p.x} - p0.x) != v; });
  } else {
    removeWhile([](const CPoint&) { return true; });
  }
}

void CStroke::TrimEndHook() {
  FindSpecialPoints();
  if (SpecialPoints.empty()) return;
  const CSpecialPoint s = SpecialPoints.back();
  SpecialPoints.clear();
  const int last = PointCount() - 1;
  const float r = PointDistance(s.Index, last);
  if (!(r <= 7.0f)) return;
  for (int k = last - 1; k >= 0; --k) {
    if (!(Distance(s.Point.x, s.Point.y, At(k).x, At(k).y) <= r)) break;
    ErasePoints(Points, k, 1);
  }
}

}  // namespace sirwand
