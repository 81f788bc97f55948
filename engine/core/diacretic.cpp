/*
 * Measures a mark stroke and answers questions about its shape. ComputeFeatures takes the box of
 * the raw points and writes the features; IsSmall, IsTall, IsThick, IsShallow and IsDash read the
 * stored box, so it must run first, and again after Points change. The getters for the smallest
 * and largest coordinates scan Points directly and need no such call. IsDash also runs
 * MeasureTurning, which replaces ResampledPoints and both turn sums.
 */
#include "engine/core/diacretic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/numerics.h"
#include "engine/core/trace_features.h"

namespace sirwand {

CDiacretic::CDiacretic() { Reset(); }

CDiacretic::CDiacretic(std::vector<CPoint> points) : Points(std::move(points)) { Reset(); }

// Leaves Points, the box and the turn sums as they are, so a newly constructed mark has a box of
// zeros until ComputeFeatures runs.
void CDiacretic::Reset() {
  Symbol.clear();
  Used = 0;
  KafBar = 0;
  OwnFeatures.fill(0.0f);
  UseOwnFeatures();
}

// Writes through Features, which AimFeatures may have pointed at a buffer outside the mark; that
// buffer must still be alive here.
void CDiacretic::ComputeFeatures() {
  const TraceBox box = MeasureBox(Points);
  StoreBox(*this, box);
  WriteBoxFeatures(Points, box, Features);
  WriteDirectionHistogram(Points, Features);
}

float CDiacretic::GetAngle(float dx, float dy) { return VectorAngle(dx, dy); }

bool CDiacretic::IsSmall(float limit) const {
  const float bound = limit > 1.0f ? limit : kDefaultSmallLimit;
  return BoxWidth <= bound && BoxHeight <= bound;
}

bool CDiacretic::IsDash() {
  MeasureTurning();
  return InDouble(BoxWidth) > 1.5 * InDouble(BoxHeight) && PositiveTurn < 0.7f &&
         NegativeTurn < 0.7f;
}

bool CDiacretic::IsTall() const { return BoxHeight >= 2.0f * BoxWidth; }

bool CDiacretic::IsThick() const {
  // Height over width, divided in float. A mark of width 0 is infinitely thick
  // when it has any height (the quotient would be +inf); a single point
  // (0 / 0, NaN) is not thick. Both are decided here without dividing.
  if (BoxWidth == 0.0f) return BoxHeight > 0.0f;
  return InDouble(BoxHeight / BoxWidth) >= 0.6;
}

bool CDiacretic::IsShallow() const {
  // Takes the box diagonal from the top right to the bottom left corner, so the angle runs from
  // pi/2 (upright) to pi (flat). A 10 by 10 box gives 0.75 pi and passes the limit of 2/3 pi; one
  // 10 wide and 20 tall gives about 0.65 pi and fails. The differences are taken in 64 bits so
  // that they cannot overflow.
  const float angle = GetAngle(static_cast<float>(-(int64_t{MaxX} - MinX)),
                               static_cast<float>(int64_t{MaxY} - MinY));
  return angle > kPi * 0.6666667f;
}

float CDiacretic::GetPointDistance(int i, int j) const {
  const int n = static_cast<int>(Points.size());
  if (i < 0 || i >= n || j < 0 || j >= n) return -1.0f;
  const CPoint& a = Points[static_cast<size_t>(i)];
  const CPoint& b = Points[static_cast<size_t>(j)];
  return DistanceInDouble(a.x, a.y, b.x, b.y);
}

int CDiacretic::GetMinY() const {
  if (Points.empty()) return 0;
  return std::min_element(Points.begin(), Points.end(),
                          [](const CPoint& a, const CPoint& b) { return a.y < b.y; })->y;
}

int CDiacretic::GetMaxY() const {
  if (Points.empty()) return 0;
  return std::max_element(Points.begin(), Points.end(),
                          [](const CPoint& a, const CPoint& b) { return a.y < b.y; })->y;
}

int CDiacretic::GetMaxX(int wantIndex) const {
  if (Points.empty()) return wantIndex != 0 ? -1 : 0;
  // max_element returns the first of equal largest values.
  const auto it = std::max_element(Points.begin(), Points.end(),
                                   [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
  return wantIndex != 0 ? static_cast<int>(it - Points.begin()) : it->x;
}

int CDiacretic::GetMinX(int wantIndex) const {
  if (Points.empty()) return wantIndex != 0 ? -1 : 0;
  const auto it = std::min_element(Points.begin(), Points.end(),
                                   [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
  return wantIndex != 0 ? static_cast<int>(it - Points.begin()) : it->x;
}

void CDiacretic::MeasureTurning() {
  PositiveTurn = 0.0f;
  NegativeTurn = 0.0f;
  ResampledPoints.clear();
  if (Points.empty()) return;
  ResampledPoints.push_back(Points.front());
  for (size_t k = 1; k < Points.size(); ++k) {
    const CPoint& p = Points[k];
    const CPoint& taken = ResampledPoints.back();
    const float dx = static_cast<float>(std::llabs(int64_t{p.x} - taken.x));
    const float dy = static_cast<float>(std::llabs(int64_t{p.y} - taken.y));
    // Measured from the last kept point, not the previous raw one, so many short steps add up
    // until a point is kept.
    if (LengthFloatSquares(dx, dy) > 5.0f) ResampledPoints.push_back(p);
  }

  // Between the last rightmost and the first leftmost point.
  const std::vector<CPoint>& r = ResampledPoints;
  int a = 0;
  int b = 0;
  for (int k = 1; k < static_cast<int>(r.size()); ++k) {
    if (r[static_cast<size_t>(k)].x >= r[static_cast<size_t>(a)].x) a = k;
    if (r[static_cast<size_t>(k)].x < r[static_cast<size_t>(b)].x) b = k;
  }
  // A turn needs two steps, hence three points; closer extremes leave both sums at 0.
  if (std::abs(a - b) < 2) return;
  auto stepAngle = [&r](int to) {
    const CPoint& p = r[static_cast<size_t>(to - 1)];
    const CPoint& q = r[static_cast<size_t>(to)];
    return GetAngle(static_cast<float>(int64_t{q.x} - p.x), static_cast<float>(int64_t{q.y} - p.y));
  };
  const int first = std::min(a, b);
  const int last = std::max(a, b);
  float prev = stepAngle(first + 1);
  for (int j = first + 2; j <= last; ++j) {
    if (r[static_cast<size_t>(j)] == r[static_cast<size_t>(j - 1)]) continue;
    const float angle = stepAngle(j);
    // Folded by these two rules alone, so an exact reversal of -pi stays -pi
    // and counts as a right turn while +pi counts as a left one.
    float turn = angle - prev;
    // From angle 0.1 to 6.2 the raw difference is 6.1, which folds to about -0.18: a small turn
    // across the zero direction.
    if (turn > kPi) turn -= kTwoPi;
    if (turn < -kPi) turn += kTwoPi;
    if (turn > 0.0f) {
      PositiveTurn += turn;
    } else {
      NegativeTurn += std::fabs(turn);
    }
    prev = angle;
  }
}

}  // namespace sirwand
