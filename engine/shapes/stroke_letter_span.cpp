// Whether a span of a trace forms a letter body of its own: it comes back
// near itself (a loop-like start, a heh, a hook) rather than running on.

#include <algorithm>

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {

// Judges a span by how close the trace returns to itself, measured against the span's own size.
// The end is first moved to one side of the flat run around it, then the nearest approach is taken
// from each end of the span, each with its own spread. NearestInRange hands that spread back
// through its reference argument, using MeanSpread, and the limits are fractions of it.
bool CStroke::IsJoinableLetterShape(int from, int to, const std::u16string& name) const {
  if (!ValidIndex(from) || !ValidIndex(to)) return false;
  const int a = MaxXFirst(from, to, 1);
  const int b = MinXLast(a, to, 1);
  if (!(At(from).x < At(a).x || At(b).x < At(to).x)) return false;
  const float s = MeanSpread(from, to);
  if (name == u"EIN_S" && PointDistance(0, from) < s) return false;
  int f1 = to;
  int f2 = to;
  FlatRunAround(to, f1, f2);
  const int e = At(f2).x < At(f1).x ? f1 : f2;
  const float r = DistanceToNextRise(e);
  float s1 = 0.0f;
  float s2 = 0.0f;
  const float g1 = NearestInRange(from, e, s1);
  const float g2 = NearestInRange(e, from, s2);
  if (name == u"HAH_S" || name == u"FEH_S") {
    // These two names use only the approach measured from e, and more strictly: with a spread of
    // 40 it may be at most 10, and with r = 18 it must also stay below 9.
    if (!(InDouble(g2) <= 0.25 * InDouble(s2))) return false;
    if (r == -1.0f) return true;
    return InDouble(g2) < 0.5 * InDouble(r);
  }
  return InDouble(g1) <= 0.35 * InDouble(s1) || InDouble(g2) <= 0.35 * InDouble(s2);
}

// Twice the mean distance of the points from their centroid: (0,0) and (4,0) give 4. The bounds
// may come in either order and are clamped to the trace.
float CStroke::MeanSpread(int a, int b) const {
  const int lo = std::max(std::min(a, b), 0);
  const int hi = std::min(std::max(a, b), PointCount() - 1);
  if (lo > hi) return 0.0f;
  int64_t sx = 0;
  int64_t sy = 0;
  for (int k = lo; k <= hi; ++k) {
    sx += At(k).x;
    sy += At(k).y;
  }
  const int64_t count = hi - lo + 1;
  const int64_t cx = sx / count;
  const int64_t cy = sy / count;
  float sum = 0.0f;
  for (int k = lo; k <= hi; ++k) {
    sum += DistanceInDouble(At(k).x, At(k).y, cx, cy);
  }
  return sum / static_cast<float>(count) * 2.0f;
}

float CStroke::NearestInRange(int a, int b, float& spread) const {
  spread = 0.0f;
  if (!ValidIndex(a) || !ValidIndex(b)) return -1.0f;
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  const int c = MaxYFirst(lo, hi, 1);
  const CPoint& p = At(a);
  // Only the stretch between b and the point of largest y is searched, not all the way to a, which
  // would find itself at distance 0.
  int d = std::min(b, c);
  float best = -1.0f;
  for (int k = std::min(b, c); k <= std::max(b, c); ++k) {
    const float dist = Distance(p.x, p.y, At(k).x, At(k).y);
    if (best < 0.0f || dist < best) {
      best = dist;
      d = k;
    }
  }
  // When the nearest point is c itself, the distance between the two ends and the spread of the
  // whole range are used instead.
  if (d == c) {
    spread = MeanSpread(b, a);
    return PointDistance(a, b);
  }
  spread = MeanSpread(d, a);
  // Steps d and d + 1 meet at point d, so both sides of the nearest point are measured.
  return std::min(DistanceToStep(*this, d, a), DistanceToStep(*this, d + 1, a));
}

}  // namespace sirwand
