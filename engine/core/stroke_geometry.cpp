#include "engine/core/stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/numerics.h"

namespace sirwand {
namespace {

enum class Axis { X, Y };

int64_t Coord(const CPoint& p, Axis axis) { return axis == Axis::X ? p.x : p.y; }

// The extreme of one axis over from..to: the largest or the smallest value,
// the first or the last point on ties. A reversed range looks at P[from]
// alone unless `swapReversed` exchanges its ends.
int Extreme(const CStroke& stroke, int from, int to, int wantIndex, Axis axis, bool largest,
            bool lastOnTies, bool swapReversed = false) {
  const int n = stroke.PointCount();
  if (n == 0) return wantIndex != 0 ? -1 : 0;
  if (from < 0) from = 0;
  if (to < 0) to = n - 1;
  from = std::min(from, n - 1);
  to = std::min(to, n - 1);
  if (swapReversed && to < from) std::swap(from, to);
  int best = from;
  int64_t bestValue = Coord(stroke.At(from), axis);
  for (int k = from + 1; k <= to; ++k) {
    const int64_t v = Coord(stroke.At(k), axis);
    const bool better = largest ? v > bestValue : v < bestValue;
    if (better || (lastOnTies && v == bestValue)) {
      best = k;
      bestValue = v;
    }
  }
  return wantIndex != 0 ? best : static_cast<int>(bestValue);
}

bool Between(int64_t v, int64_t a, int64_t b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace

int CStroke::MinYFirst(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::Y, false, false);
}
int CStroke::MinYLast(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::Y, false, true);
}
int CStroke::MaxYFirst(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::Y, true, false, true);
}
int CStroke::MaxYLast(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::Y, true, true);
}
int CStroke::MaxXFirst(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::X, true, false);
}
int CStroke::MaxXLast(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::X, true, true);
}
int CStroke::MinXFirst(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::X, false, false);
}
int CStroke::MinXLast(int from, int to, int wantIndex) const {
  return Extreme(*this, from, to, wantIndex, Axis::X, false, true);
}

bool CStroke::TopPoint(int from, int to, CPoint* out) const {
  const int index = MinYFirst(from, to, 1);
  if (index < 0) return false;
  if (out != nullptr) *out = At(index);
  return true;
}

int CStroke::IndexBeforeXReaches(int i, int x) const {
  const int n = PointCount();
  for (int k = std::max(i, 0); k <= n - 1; ++k) {
    if (At(k).x <= x) return k - 1;
  }
  return n - 1;
}

namespace {

// Going back over the steps i - 1 .. 1, the first step k whose sign is `from`
// while the nearest step after it that moves at all (among k + 1 .. i) has
// sign `to`. Steps past the end of the trace do not move.
template <class StepSign>
int FindPrevTurn(int i, int n, int from, int to, StepSign sign) {
  if (i <= 0) return i;
  const int top = std::min(i - 1, n - 1);
  int next = sign(top + 1);
  for (int k = top; k >= 1; --k) {
    const int s = sign(k);
    if (s == from && next == to) return k;
    if (s != 0) next = s;
  }
  return 1;
}

}  // namespace

int CStroke::FindPrevTurnY(int i) const {
  return FindPrevTurn(i, PointCount(), -1, 1, [this](int k) { return YStepSign(k); });
}

int CStroke::FindPrevTurnX(int i) const {
  return FindPrevTurn(i, PointCount(), 1, -1, [this](int k) { return XStepSign(k); });
}

bool CStroke::SideOfStepAbove(int i, int a, int b, int* outFlag) const {
  if (!ValidIndex(i) || a < b) return false;
  const int n = PointCount();
  for (int k = std::min(a, n - 1); k >= std::max(b, 0); --k) {
    if (At(k).y < At(i).y) {
      // The step after the last point does not exist; its chord shrinks to
      // the point (and the deviation to 0).
      const int next = std::min(k + 1, n - 1);
      if (outFlag != nullptr) *outFlag = PointChordDeviation(At(i), At(k), At(next)) < 0.0f ? 1 : 0;
      return true;
    }
  }
  return false;
}

float CStroke::LineYAt(int x, int x1, int y1, int x2, int y2) {
  if (x1 == x2) return static_cast<float>(int64_t{y1} + y2) * 0.5f;
  const int64_t rise = (int64_t{y2} - y1) * (int64_t{x} - x1);
  return static_cast<float>(rise) / static_cast<float>(int64_t{x2} - x1) + static_cast<float>(y1);
}

float CStroke::StepYAt(float x, int i) const {
  const int n = PointCount();
  // A step that does not exist: the y of the nearest point.
  if (i < 1 || i > n - 1) return n == 0 ? 0.0f : static_cast<float>(At(std::clamp(i, 0, n - 1)).y);
  const CPoint& p = At(i - 1);
  const CPoint& q = At(i);
  if (p.x == q.x) return static_cast<float>(int64_t{p.y} + q.y) * 0.5f;
  return (x - static_cast<float>(p.x)) * static_cast<float>(int64_t{q.y} - p.y) /
             static_cast<float>(int64_t{q.x} - p.x) +
         static_cast<float>(p.y);
}

float CStroke::StepXAt(int y, int i, int clamp) const {
  const int n = PointCount();
  if (i < 1 || i > n - 1) return n == 0 ? 0.0f : static_cast<float>(At(std::clamp(i, 0, n - 1)).x);
  const CPoint& p = At(i - 1);
  const CPoint& q = At(i);
  float x;
  if (p.y == q.y) {
    // Only asked of steps taller than wide; a flat step has no x at a given
    // y, and its middle stands in for the division by zero.
    x = static_cast<float>(int64_t{p.x} + q.x) * 0.5f;
  } else {
    const int64_t run = (int64_t{y} - p.y) * (int64_t{q.x} - p.x);
    x = static_cast<float>(run) / static_cast<float>(int64_t{q.y} - p.y) + static_cast<float>(p.x);
  }
  if (clamp != 0) {
    x = std::min(x, static_cast<float>(std::max(p.x, q.x)));
    x = std::max(x, static_cast<float>(std::min(p.x, q.x)));
  }
  return x;
}

float CStroke::Distance(int x1, int y1, int x2, int y2) { return DistanceInDouble(x1, y1, x2, y2); }

float CStroke::PointDistance(int i, int j) const {
  if (i == -1) i = 0;
  if (j == -1) j = PointCount() - 1;
  if (!ValidIndex(i) || !ValidIndex(j)) return -1.0f;
  return Distance(At(i).x, At(i).y, At(j).x, At(j).y);
}

float CStroke::DistanceToPoint(float fx, float fy, int i) const {
  if (!ValidIndex(i)) return -1.0f;
  return DistanceFromFloatDiffs(fx - static_cast<float>(At(i).x), fy - static_cast<float>(At(i).y));
}

float CStroke::DistanceToStep(const CStroke& other, int a, int b) const {
  if (b == -1) b = PointCount() - 1;
  const int on = other.PointCount();
  if (!ValidIndex(b) || on == 0) return -1.0f;
  const CPoint& from = At(b);
  if (a <= 0 || a >= on) {
    // Step 0 stands for the first point and step n for the last.
    const CPoint& end = a <= 0 ? other.At(0) : other.At(on - 1);
    return Distance(from.x, from.y, end.x, end.y);
  }
  const CPoint& p = other.At(a - 1);
  const CPoint& q = other.At(a);
  const bool tall = std::llabs(int64_t{q.y} - p.y) > std::llabs(int64_t{q.x} - p.x);
  int64_t low = tall ? std::min(p.y, q.y) : std::min(p.x, q.x);
  int64_t high = tall ? std::max(p.y, q.y) : std::max(p.x, q.x);
  // Every integer along the longer axis is sampled. Within the packet's
  // 16-bit range that is at most 65536 samples; a longer step (only from
  // 32-bit archive data) is sampled in a window around the foot of the
  // perpendicular, where the nearest sample lies, to keep the loop bounded.
  constexpr int64_t kMaxSpan = int64_t{1} << 17;
  if (high - low > kMaxSpan) {
    const double ux = double(q.x) - p.x, uy = double(q.y) - p.y;
    const double t = ((double(from.x) - p.x) * ux + (double(from.y) - p.y) * uy) / (ux * ux + uy * uy);
    const double foot = tall ? p.y + t * uy : p.x + t * ux;
    const int64_t centre = static_cast<int64_t>(std::clamp(foot, double(low), double(high)));
    low = std::max(low, centre - kMaxSpan / 2);
    high = std::min(high, centre + kMaxSpan / 2);
  }
  float best = 0.0f;
  for (int64_t v = low; v <= high; ++v) {
    float d;
    if (tall) {
      d = DistanceToPoint(other.StepXAt(static_cast<int>(v), a, 0), static_cast<float>(v), b);
    } else {
      d = DistanceToPoint(static_cast<float>(v), other.StepYAt(static_cast<float>(v), a), b);
    }
    if (v == low || d < best) best = d;
  }
  return best;
}

float CStroke::DistanceToStroke(const CStroke& other, int i) const {
  if (StrokesCross(other)) return 0.0f;
  const int on = other.PointCount();
  if (on == 0 || !ValidIndex(i)) return -1.0f;
  const CPoint& p = At(i);
  int nearest = 0;
  float best = Distance(p.x, p.y, other.At(0).x, other.At(0).y);
  for (int k = 1; k < on; ++k) {
    const float d = Distance(p.x, p.y, other.At(k).x, other.At(k).y);
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  return std::min(DistanceToStep(other, nearest, i), DistanceToStep(other, nearest + 1, i));
}

CPoint CStroke::GetCentroid() const {
  if (Points.empty()) return CPoint{};
  int64_t sx = 0;
  int64_t sy = 0;
  for (const CPoint& p : Points) {
    sx += p.x;
    sy += p.y;
  }
  const int64_t n = PointCount();
  return CPoint{static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
}

int64_t CStroke::ChordCrossProduct(const CPoint& q, const CPoint& a, const CPoint& b) {
  return (int64_t{q.y} - a.y) * (int64_t{b.x} - a.x) - (int64_t{q.x} - a.x) * (int64_t{b.y} - a.y);
}

bool CStroke::SegmentsIntersect(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
  auto sign = [](int64_t v) { return (v > 0) - (v < 0); };
  const int sc = sign(ChordCrossProduct(c, a, b));
  const int sd = sign(ChordCrossProduct(d, a, b));
  const int sa = sign(ChordCrossProduct(a, c, d));
  const int sb = sign(ChordCrossProduct(b, c, d));
  if (sc != sd && sa != sb) return true;
  // On one line: only C or D falling inside AB's box counts, so AB lying
  // strictly inside CD is not seen from this side.
  if (sc != 0 || sd != 0) return false;
  const bool xInside = Between(c.x, a.x, b.x) || Between(d.x, a.x, b.x);
  const bool yInside = Between(c.y, a.y, b.y) || Between(d.y, a.y, b.y);
  return xInside && yInside;
}

bool CStroke::CrossesStroke(const CPoint& a, const CPoint& b) const {
  for (int i = 1; i < PointCount(); ++i) {
    if (SegmentsIntersect(At(i - 1), At(i), a, b)) return true;
  }
  return false;
}

bool CStroke::StrokesCross(const CStroke& other) const {
  for (int i = PointCount() - 1; i >= 1; --i) {
    for (int j = 1; j < other.PointCount(); ++j) {
      if (SegmentsIntersect(At(i - 1), At(i), other.At(j - 1), other.At(j))) return true;
    }
  }
  return false;
}

}  // namespace sirwand
