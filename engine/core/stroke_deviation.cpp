/*
 * Measures how far a run of points strays from a chord, as a signed fraction of the chord's
 * length, and counts how often the run changes sides. The extreme scans share one loop and differ
 * only in their comparison; the At forms take two of the trace's own points as the chord. The
 * crossing count needs only the sign of the cross product, and its result stays in the stroke as
 * well.
 */
#include "engine/core/stroke.h"

#include <algorithm>
#include <cmath>

namespace sirwand {
namespace {

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// The best deviation of the points first..last (clipped to the points) from
// the chord a -> b, starting from 0 and replaced only when `better` holds
// strictly, so the first of equal values wins. outIndex is left alone when
// nothing beats 0.
template <class Better>
float ScanDeviations(const CStroke& stroke, int first, int last, const CPoint& a, const CPoint& b,
                     int* outIndex, Better better) {
  float best = 0.0f;
  const int end = std::min(last, stroke.PointCount() - 1);
  for (int k = std::max(first, 0); k <= end; ++k) {
    const float d = CStroke::PointChordDeviation(stroke.At(k), a, b);
    if (better(d, best)) {
      best = d;
      if (outIndex != nullptr) *outIndex = k;
    }
  }
  return best;
}

}  // namespace

// The cross product is height times chord length, so dividing by the squared length gives height
// over length, whatever the scale. With a = (0,0), b = (10,0) and q = (5,2) that is 20 / 100 =
// 0.2.
float CStroke::PointChordDeviation(const CPoint& q, const CPoint& a, const CPoint& b) {
  const int64_t dx = int64_t{b.x} - a.x;
  const int64_t dy = int64_t{b.y} - a.y;
  const float cross = static_cast<float>(CStroke::ChordCrossProduct(q, a, b));
  const int64_t length2 = dx * dx + dy * dy;
  // A chord of zero length has no direction; its cross products are all 0,
  // and they are returned undivided.
  if (length2 == 0) return cross;
  return cross / static_cast<float>(length2);
}

// Compares magnitudes but returns the signed value: 0.2 and -0.3 give -0.3.
float CStroke::MaxAbsDeviation(int first, int last, const CPoint& a, const CPoint& b,
                               int* outIndex) const {
  return ScanDeviations(*this, first, last, a, b, outIndex,
                        [](float d, float best) { return std::fabs(d) > std::fabs(best); });
}

float CStroke::MaxDeviation(int first, int last, const CPoint& a, const CPoint& b,
                            int* outIndex) const {
  return ScanDeviations(*this, first, last, a, b, outIndex,
                        [](float d, float best) { return d > best; });
}

float CStroke::MinDeviation(int first, int last, const CPoint& a, const CPoint& b,
                            int* outIndex) const {
  return ScanDeviations(*this, first, last, a, b, outIndex,
                        [](float d, float best) { return d < best; });
}

// The maximum is never below 0 and the minimum never above it, so opposite bulges cancel: 0.3 and
// -0.3 give 0.
float CStroke::DeviationSpread(int first, int last, const CPoint& a, const CPoint& b) const {
  return MaxDeviation(first, last, a, b, nullptr) + MinDeviation(first, last, a, b, nullptr);
}

// Finds the first dip below 0, not the deepest: 0.1, -0.2, -0.3, -0.1, -0.5 stops at -0.1 and
// returns -0.3.
float CStroke::FirstDeviationExtreme(int first, int last, const CPoint& a, const CPoint& b,
                                     int* outIndex) const {
  float running = 0.0f;
  const int end = std::min(last, PointCount() - 1);
  for (int k = std::max(first, 0); k <= end; ++k) {
    const float d = PointChordDeviation(At(k), a, b);
    if (d < running) {
      running = d;
      if (outIndex != nullptr) *outIndex = k;
    } else if (d > running && running < 0.0f) {
      break;
    }
  }
  return running;
}

// A result of 0 can also mean an invalid index or i > j, which scans nothing; outIndex is then
// untouched.
float CStroke::MaxAbsDeviationAt(int i, int j, int* outIndex) const {
  if (!ValidIndex(i) || !ValidIndex(j)) return 0.0f;
  return MaxAbsDeviation(i, j, At(i), At(j), outIndex);
}

float CStroke::MaxDeviationAt(int i, int j, int* outIndex) const {
  if (!ValidIndex(i) || !ValidIndex(j)) return 0.0f;
  return MaxDeviation(i, j, At(i), At(j), outIndex);
}

float CStroke::MinDeviationAt(int i, int j, int* outIndex) const {
  if (!ValidIndex(i) || !ValidIndex(j)) return 0.0f;
  return MinDeviation(i, j, At(i), At(j), outIndex);
}

// With two points or fewer, the outputs and the stored counts keep their old values.
void CStroke::CountChordCrossings(int* outCount, int* outSide, int a, int b) {
  const int n = PointCount();
  if (n <= 2) return;
  a = a < 0 ? 0 : std::min(a, n - 1);
  b = b < 0 ? n - 1 : std::min(b, n - 1);
  ChordCrossings = 0;
  FirstChordSide = 0;
  const CPoint start = At(a);
  const CPoint end = At(b);
  int last = 0;
  for (int k = a + 1; k <= b; ++k) {
    const int s = Sign(CStroke::ChordCrossProduct(At(k), start, end));
    // Only a jump between -1 and 1 counts. Points on the chord leave last alone, so sides 1, 0, -1
    // make one crossing and 1, 0, 1 none.
    if (s - last == 2 || s - last == -2) ++ChordCrossings;
    if (s != 0) {
      if (FirstChordSide == 0) FirstChordSide = s;
      last = s;
    }
  }
  if (outCount != nullptr) *outCount = ChordCrossings;
  if (outSide != nullptr) *outSide = FirstChordSide;
}

}  // namespace sirwand
