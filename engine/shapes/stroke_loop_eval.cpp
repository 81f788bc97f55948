// Measuring one loop: its crossing point, its far point, its width and
// roundness, the accept/reject decision and the second look that sets the
// reading weights of a clockwise loop.

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// A crossing coordinate is computed in float and truncated. Two nearly
// parallel steps can put the crossing far outside the 32-bit range, where the
// conversion would be undefined, so it is clamped first.
int32_t TruncateCoordinate(float v) {
  // NaN fails both comparisons below and would reach the cast, so it has to be caught first.
  if (std::isnan(v)) return 0;
  // The bound is 2^31 because float holds it exactly, while the largest 32-bit integer has no
  // exact float.
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Direction of the loop's axis, from the crossing to the far point.
float AxisAngle(const CLoop& loop) { return CStroke::DirectionAngle(loop.Crossing, loop.FarPoint); }

int32_t HalfSum(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

}  // namespace

// Step i joins points i - 1 and i, so step 0 does not exist and the valid steps are 1 to n - 1.
bool CStroke::StepsIntersect(int i, int j) const {
  const int n = PointCount();
  if (i < 1 || i > n - 1 || j < 1 || j > n - 1) return false;
  return SegmentsIntersect(At(i - 1), At(i), At(j - 1), At(j));
}

// Crosses the full lines through step start and step end + 1, not just the segments, so the result
// can lie off the trace. Ranges without both steps fall back to a trace point, and an empty trace
// gives a default point.
CPoint CStroke::IntersectionPoint(int start, int end) const {
  const int n = PointCount();
  if (n == 0) return CPoint{};
  if (start < 1) return At(start < 0 ? 0 : start);
  if (end >= n - 1) return At(n - 1);
  if (start > n - 1) return At(n - 1);
  if (end < 0) return At(start);
  const CPoint& a = At(start - 1);
  const CPoint& b = At(start);
  const CPoint& c = At(end);
  const CPoint& d = At(end + 1);
  const bool vertical1 = a.x == b.x;
  const bool vertical2 = c.x == d.x;
  float m1 = 0.0f;
  float c1 = 0.0f;
  float m2 = 0.0f;
  float c2 = 0.0f;
  if (!vertical1) {
    m1 = static_cast<float>(int64_t{a.y} - b.y) / static_cast<float>(int64_t{a.x} - b.x);
    c1 = static_cast<float>(b.y) - static_cast<float>(b.x) * m1;
  }
  if (!vertical2) {
    m2 = static_cast<float>(int64_t{d.y} - c.y) / static_cast<float>(int64_t{d.x} - c.x);
    c2 = static_cast<float>(c.y) - static_cast<float>(c.x) * m2;
  }
  // Parallel lines have no single crossing, so a point between the two steps stands in for it.
  if (vertical1 && vertical2) return CPoint{c.x, HalfSum(b.y, c.y)};
  if (vertical1) {
    return CPoint{b.x, TruncateCoordinate(m2 * static_cast<float>(b.x) + c2)};
  }
  if (vertical2) {
    return CPoint{c.x, TruncateCoordinate(m1 * static_cast<float>(c.x) + c1)};
  }
  if (m1 == 0.0f && m2 == 0.0f) return CPoint{HalfSum(b.x, c.x), TruncateCoordinate(c1)};
  // Equal slopes must leave before the divisions by m1 - m2.
  if (m1 == m2) return CPoint{HalfSum(b.x, c.x), HalfSum(b.y, c.y)};
  // Steps (0,0)-(4,4) and (4,0)-(0,4) have slopes 1 and -1 and intercepts 0 and 4: x = 4 / 2 = 2
  // and y = 4 / 2 = 2.
  const float x = (c2 - c1) / (m1 - m2);
  const float y = (m1 * c2 - m2 * c1) / (m1 - m2);
  return CPoint{TruncateCoordinate(x), TruncateCoordinate(y)};
}

// Needs loop.Crossing to be set already. Returns -1 only for an empty trace; a range that clamps
// to nothing gives its last index, or 0.
int CStroke::FarthestPointInLoop(const CLoop& loop) const {
  const int n = PointCount();
  if (n == 0) return -1;
  const int first = loop.Start + 1 < 0 ? 0 : loop.Start + 1;
  const int last = loop.End > n - 1 ? n - 1 : loop.End;
  if (first > last) return last < 0 ? 0 : last;
  int best = first;
  // The crossing may lie far outside the trace; the squares are summed in
  // 128 bits so that the tie rule (the later index wins) stays exact.
  __extension__ using Wide = __int128;
  Wide bestDistance = -1;
  for (int k = first; k <= last; ++k) {
    const Wide dx = int64_t{At(k).x} - loop.Crossing.x;
    const Wide dy = int64_t{At(k).y} - loop.Crossing.y;
    const Wide d = dx * dx + dy * dy;
    if (d >= bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// Flags each clockwise loop at once. A counter-clockwise one is flagged only when its far point
// has the smaller y and the step after the crossing pair has a larger angle than the reversed step
// before it. The flag is set here but not cleared.
void CLoop::TestEnds(const CStroke& stroke) {
  if (Clockwise != 0) {
    TurnFlag = 1;
    return;
  }
  if (!(FarPoint.y < Crossing.y)) return;
  const int n = stroke.PointCount();
  const int before = Start - 1;
  const int after = End + 2;
  if (before < 1 || before > n - 1 || after < 1 || after > n - 1) return;
  const float a = stroke.StepAngle(before);
  const float b = stroke.StepAngle(after);
  float d = kPi + a;
  // Brings the reversed direction back within one turn: a = 1.5π gives 2.5π, which becomes 0.5π.
  if (d > kTwoPi) d = d - kTwoPi;
  if (b > d) TurnFlag = 1;
}

// Marks a loop for removal from its axis direction or, failing that, from how the trace leaves it.
// Leaving without moving right keeps the loop; leaving to the right with y growing drops it.
// Crossing and FarPoint must be set before the call.
void CStroke::TestLoopDrop(CLoop& loop) const {
  const float q = AxisAngle(loop);
  if (kPi < q && q < kPi * 1.5f) {
    loop.Dropped = 1;
    return;
  }
  const int e = loop.End;
  if (!ValidIndex(e) || !ValidIndex(e + 1)) return;
  const CPoint& p = At(e);
  const CPoint& next = At(e + 1);
  if (!(next.x > p.x)) return;
  if (p.y < next.y) {
    loop.Dropped = 1;
    return;
  }
  // The smallest 32-bit x is kept as it is, since subtracting 1 would overflow.
  const int reach = p.x > std::numeric_limits<int32_t>::min() ? p.x - 1 : p.x;
  const int h = IndexBeforeXReaches(e, reach);
  if (ValidIndex(h) && At(h).y > p.y) loop.Dropped = 1;
}

bool CStroke::IsLowerLeftLoop(const CLoop& loop) const {
  if (loop.Clockwise != 0) return false;
  const float q = AxisAngle(loop);
  return kPi * 0.5f < q && q < kPi;
}

// A null loop stands for the last loop in the middle list; shapes of other types after it are
// passed over. Without a loop the result is 0.
int CStroke::EvaluateLoop(CLoop* loop, int score) {
  if (loop == nullptr) {
    for (auto it = MiddleShapes.Shapes.rbegin(); it != MiddleShapes.Shapes.rend(); ++it) {
      if ((loop = (*it)->As<CLoop>()) != nullptr) break;
    }
    if (loop == nullptr) return 0;
  }
  return EvaluateLoop(*loop, score);
}

// The order is fixed: the far point is measured from the crossing, and the axis, width and
// roundness need both. A rejected loop returns 0 with its marks set, which FindLoops later reads
// to remove it. With score 0 an accepted loop returns 1 without the second look, so its reading
// weights stay untouched.
int CStroke::EvaluateLoop(CLoop& loop, int score) const {
  const int s = loop.Start;
  const int e = loop.End;
  loop.Crossing = IntersectionPoint(s, e);
  loop.FarIndex = FarthestPointInLoop(loop);
  loop.FarPoint = ValidIndex(loop.FarIndex) ? At(loop.FarIndex) : loop.Crossing;
  const CPoint& crossing = loop.Crossing;
  const CPoint& far = loop.FarPoint;
  const float axis = Distance(crossing.x, crossing.y, far.x, far.y);
  const float d1 = MaxAbsDeviation(s, loop.FarIndex, crossing, far, nullptr);
  const float d2 = MaxAbsDeviation(loop.FarIndex, e, crossing, far, nullptr);
  // The deviations are scaled by the axis length: an axis of 20 with deviations 0.3 and 0.2 gives
  // width 6 + 4 = 10 and roundness 0.5.
  loop.Width = static_cast<float>(std::fabs(InDouble(axis * d1)) + std::fabs(InDouble(axis * d2)));
  // An axis of no length (the far point on the crossing) gives the IEEE
  // quotient; the roundness is only ever compared, never converted.
  loop.Roundness = loop.Width / axis;
  // Reaches one point out on each side so that both crossing steps are covered whole.
  loop.Clockwise = IsClockwise(s - 1, e + 1) ? 1 : 0;

  const bool twoStep = e - s == 1;
  bool accepted = true;
  if (twoStep) {
    const bool chordExists = ValidIndex(s) && ValidIndex(e);
    const float entry = chordExists && ValidIndex(s - 1)
                            ? MaxAbsDeviation(s - 1, s - 1, At(s), At(e), nullptr)
                            : 0.0f;
    const float exit = chordExists && ValidIndex(e + 1)
                           ? MaxAbsDeviation(e + 1, e + 1, At(s), At(e), nullptr)
                           : 0.0f;
    // A zero means that the outer point is missing or lies on the line through s and e; either way
    // a two-step loop is rejected.
    if (entry == 0.0f || exit == 0.0f) {
      accepted = false;
    } else {
      loop.Width = (loop.Width + PointDistance(s, e)) * 0.5f;
    }
  } else if (InDouble(loop.Roundness) < 0.2) {
    accepted = false;
  }
  // Comes after the averaging above, so a two-step loop is judged by its averaged width.
  if (accepted && InDouble(loop.Width) < 4.0) accepted = false;

  if (accepted) return score != 0 ? ScoreLoop(loop, loop.Roundness) : 1;

  loop.Accepted = 0;
  loop.TestEnds(*this);
  // Every rejected two-step loop is marked degenerate, whichever test
  // rejected it: the finders then pass over it.
  if (twoStep) loop.Degenerate = 1;
  TestLoopDrop(loop);
  if (IsLowerLeftLoop(loop)) loop.LowerLeft = 1;
  return 0;
}

int CStroke::ScoreLoop(CLoop& loop, float roundness) const {
  loop.TestEnds(*this);
  if (loop.TurnFlag == 0) return 1;
  // TestEnds flags every clockwise loop, and FindLoops removes flagged ones, so the flag is
  // cleared for those that stay.
  loop.TurnFlag = 0;
  if (loop.Clockwise == 0) {
    loop.Dropped = 1;
    return 0;
  }
  // A clearly round and wide loop needs no second reading and leaves before any weight is changed.
  if (InDouble(roundness) > 0.5 && InDouble(loop.Width) > 8.0) return 1;

  const int rightmost = MaxXLast(loop.Start, -1, 1);
  CPoint r = ValidIndex(rightmost) ? At(rightmost) : loop.FarPoint;
  // A point has no direction to itself, so the crossing takes its place.
  if (r == loop.FarPoint) r = loop.Crossing;
  const float g = DirectionAngle(loop.FarPoint, r);
  if (g <= 0.0f) return 1;

  const float quarter = kPi * 0.25f;
  const float half = kPi * 0.5f;
  loop.ThirdWeight = 1.0f;
  loop.FourthWeight = 1.0f;
  if (g < quarter) {
    // At g = π/8 the third weight is 0.5 and the fourth stays 1; at 3π/8 it is the other way
    // round.
    loop.ThirdWeight = 1.0f - (quarter - g) / quarter;
  } else if (g < half) {
    loop.FourthWeight = 1.0f - (g - quarter) / quarter;
  } else {
    loop.FourthWeight = 0.0f;
  }

  // Both measures run from 0 at the rejection limit to 1 at the clear-loop limit: roundness 0.35
  // gives 0.5, and so does width 6.
  const float byRoundness = static_cast<float>(InDouble(roundness) - 0.2) * 3.3333333f;
  const float byWidth = static_cast<float>(InDouble(loop.Width) - 4.0) * 0.25f;
  float w = 1.0f;
  // Roundness decides first; width counts only when roundness is outside 0.2 to 0.5.
  if (roundness <= 0.5f && byRoundness >= 0.0f) {
    w = byRoundness;
  } else if (loop.Width <= 8.0f && byWidth >= 0.0f) {
    w = byWidth;
  }
  loop.LoopWeight = w;
  // The other readings share what the loop reading leaves: with w = 0.5, a third weight of 0.5
  // becomes 0.25 and a fourth of 1 becomes 0.5.
  loop.ThirdWeight = loop.ThirdWeight * (1.0f - w);
  loop.FourthWeight = loop.FourthWeight * (1.0f - w);
  return 1;
}

// Reads the weights that ScoreLoop may have set, so it belongs after the evaluation. The first two
// texts share the loop weight, and empty texts or zero weights add no candidate.
void CLoop::SetCandidates(const std::u16string& s1, const std::u16string& s2,
                          const std::u16string& s3, const std::u16string& s4) {
  const auto add = [this](const std::u16string& text, float weight) {
    if (!text.empty() && weight > 0.0f) AddCandidate(text, weight, 1);
  };
  add(s1, LoopWeight);
  add(s2, LoopWeight);
  add(s3, ThirdWeight);
  add(s4, FourthWeight);
  CommitAndNormalize();
}

}  // namespace sirwand
