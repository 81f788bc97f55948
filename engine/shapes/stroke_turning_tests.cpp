// The turning tests of the server's letter and digit modes: the coarse path
// of a stroke, its clockwise and counter-clockwise turning, the nearest
// turning prototype, and the loop tests.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// How far the stroke's turning sums lie from a prototype (p, n): each
// difference in float, its absolute value in double, the sum in float.
float PrototypeDistance(const CStroke& stroke, float p, float n) {
  const float dp = static_cast<float>(std::fabs(InDouble(stroke.PositiveTurn - p)));
  const float dn = static_cast<float>(std::fabs(InDouble(stroke.NegativeTurn - n)));
  return dp + dn;
}

float AbsDifference(int32_t a, int32_t b) {
  // Widening to 64 bits first keeps the difference of two far-apart coordinates from overflowing.
  return static_cast<float>(std::fabs(static_cast<double>(int64_t{a} - b)));
}

// The stroke's points with repeated points removed, as a stroke of its own:
// the loop tests look at that, and leave the stroke itself unchanged.
std::unique_ptr<CStroke> WithoutRepeats(const CStroke& stroke) {
  // The indices of a loop found on this copy count the copy's points, so callers must read and
  // evaluate them there and not on the original stroke.
  auto scratch = std::make_unique<CStroke>(stroke.Points);
  scratch->RemoveRepeatedPoints();
  return scratch;
}

}  // namespace

void CStroke::ComputeCoarseTurnSums() {
  PositiveTurn = 0.0f;
  NegativeTurn = 0.0f;
  // The thinned path is built once and kept, so a later change to Points has no effect on the sums
  // until CoarsePoints is emptied. The sums themselves start from zero on each call.
  if (CoarsePoints.empty() && !Points.empty()) {
    CoarsePoints.push_back(Points.front());
    for (size_t k = 1; k < Points.size(); ++k) {
      const CPoint& last = CoarsePoints.back();
      const float dx = AbsDifference(Points[k].x, last.x);
      const float dy = AbsDifference(Points[k].y, last.y);
      // The distance runs from the last kept point, so short steps add up: x values 0, 3, 6, 9 at
      // one height keep 0 and 6. The stroke's final point can thus be left out.
      if (LengthFloatSquares(dx, dy) > 5.0f) CoarsePoints.push_back(Points[k]);
    }
  }
  if (CoarsePoints.size() < 3) return;
  float prev = DirectionAngle(CoarsePoints[0], CoarsePoints[1]);
  for (size_t k = 2; k < CoarsePoints.size(); ++k) {
    // Two equal points have no direction between them; skipping keeps prev at the last real step.
    if (CoarsePoints[k] == CoarsePoints[k - 1]) continue;
    const float a = DirectionAngle(CoarsePoints[k - 1], CoarsePoints[k]);
    const float d = AngleDifference(prev, a);
    if (d > 0.0f) {
      PositiveTurn += d;
    } else {
      // d is zero or negative here, so NegativeTurn grows as a positive amount.
      NegativeTurn -= d;
    }
    prev = a;
  }
}

bool CStroke::HasSmallTurning() {
  ComputeCoarseTurnSums();
  return PositiveTurn < 2.5f * kPi;
}

std::u16string CStroke::DecideTwoOrThree(float* positive, float* negative) {
  ComputeCoarseTurnSums();
  if (positive != nullptr) *positive = PositiveTurn;
  if (negative != nullptr) *negative = NegativeTurn;
  // Sums of 0.5 and 2.2 lie 0.7 from the first prototype and about 2.44 from the second, which
  // gives 2. A tie gives 3.
  const float two = PrototypeDistance(*this, 0.0f, 2.0f);
  const float three = PrototypeDistance(*this, 2.0f, kPi);
  return two < three ? u"2" : u"3";
}

std::u16string CStroke::DecideMeemWawDal() {
  ComputeCoarseTurnSums();
  const float meem = PrototypeDistance(*this, kTwoPi, kPi * 0.5f);
  const float waw = PrototypeDistance(*this, kTwoPi, 0.0f);
  const float dal = PrototypeDistance(*this, 2.0f, 0.0f);
  // Only a strictly smallest distance wins, so a tie for the smallest falls through to dal.
  if (meem < waw && meem < dal) return u"\u0645";
  if (waw < meem && waw < dal) return u"\u0648";
  return u"\u062F";
}

std::u16string CStroke::DecideBehSeenYehFeh() {
  ComputeCoarseTurnSums();
  // An early sp5 settles the letter whatever the sums are. They are still computed first, so
  // PositiveTurn and NegativeTurn are current on this return too.
  if (HasEarlySp5()) return u"\u0649";
  const float beh = PrototypeDistance(*this, kPi, 0.0f);
  const float seen = PrototypeDistance(*this, kTwoPi, kPi);
  const float yeh = PrototypeDistance(*this, kPi * 1.5f, kPi);
  const float feh = PrototypeDistance(*this, kPi * 2.5f, 0.0f);
  // As with the three-letter choice, a tie for the smallest distance ends at the last letter, here
  // feh.
  if (beh < seen && beh < yeh && beh < feh) return u"\u0628";
  if (seen < beh && seen < yeh && seen < feh) return u"\u0633";
  if (yeh < beh && yeh < seen && yeh < feh) return u"\u0649";
  return u"\u0641";
}

bool CStroke::HasAcceptedLoop() const {
  const std::unique_ptr<CStroke> scratch = WithoutRepeats(*this);
  const std::unique_ptr<CLoop> loop = scratch->FindAnyLoopBetween(0, scratch->PointCount() - 1);
  if (loop == nullptr) return false;
  return scratch->EvaluateLoop(*loop, 0) == 1 && loop->Clockwise != 0;
}

std::u16string CStroke::DecideLamAlefOrHeh() const {
  const std::unique_ptr<CStroke> scratch = WithoutRepeats(*this);
  const int last = scratch->PointCount() - 1;
  const std::unique_ptr<CLoop> loop = scratch->FindAnyLoopBetween(0, last);
  if (loop == nullptr) return u"\u0647";
  const int s = loop->Start;
  const int e = loop->End;
  int64_t sx = 0;
  int64_t sy = 0;
  int64_t count = 0;
  const auto take = [&](int i) {
    if (!scratch->ValidIndex(i)) return;
    sx += scratch->At(i).x;
    sy += scratch->At(i).y;
    ++count;
  };
  take(e);
  take(s);
  // The centre averages the loop's two end points and the neighbour outside each of them, where
  // there is one.
  if (s >= 1) take(s - 1);
  if (e < last) take(e + 1);
  if (count == 0) return u"\u0647";
  const CPoint centre{static_cast<int32_t>(sx / count), static_cast<int32_t>(sy / count)};
  const CPoint& first = scratch->At(0);
  const CPoint& end = scratch->At(last);
  const float d1 = Distance(first.x, first.y, centre.x, centre.y);
  const float d2 = Distance(end.x, end.y, centre.x, centre.y);
  // With MaxY at 100 and the centre at y 40, k is 30: both ends of the stroke must lie farther
  // than that from the centre to give lam-alef. One near end is enough for heh.
  const float k = static_cast<float>(int64_t{MaxY} - centre.y) * 0.5f;
  return d1 > k && d2 > k ? u"\u0644\u0627" : u"\u0647";
}

}  // namespace sirwand
