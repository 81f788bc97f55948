// Heh ends and isolated hehs: whether an end is a heh at all, a meem whose
// tail rises back, the round heh read as a yeh form, and the heh readings by
// the mark over it. The tail height ratio says how far a reh-like end rises.

#include <memory>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

// With exactly these three turns in this order, AddHehIsolatedCandidates keeps even a round shape
// away from the yeh forms.
bool HasTurnsSp2Sp0Sp6(const CStroke& stroke) {
  const auto& sp = stroke.SpecialPoints;
  return sp.size() == 3 && sp[0].IsKind(u"sp2") && sp[1].IsKind(u"sp0") && sp[2].IsKind(u"sp6");
}

}  // namespace

// Answers true unless there is evidence against it: both a meem-like shape before the end and an
// end hanging lower than the trace up to it are needed for false. The neighbour is looked up as
// the last shape but one, so the end must be the last shape.
bool CStroke::IsHehEnd(const CEdgeShape& shape) const {
  const CShapeBase* before = GetShape(GetShapeCount() - 2);
  if (before == nullptr) return true;
  const CLoop* loop = before->As<CLoop>();
  const bool openLoop = loop != nullptr && loop->TurnFlag == 0 && loop->Clockwise == 0;
  const bool meemBefore = before->HasCandidateEndingWith(Letters(kMeem));
  if (!(openLoop || meemBefore) || !ValidIndex(shape.FirstIndex)) return true;
  // The end hangs lower than what comes before it: a meem's tail, no heh.
  return !(MaxYFirst(0, shape.FirstIndex, 0) < MaxYFirst(shape.FirstIndex, -1, 0));
}

// Measures the way from the trace's start to its first special point. A turn at x 120 with a
// leftmost x of 80 gives a middle of 100 and a width of 40. On false the outputs are not written.
bool CStroke::GetFirstTurnSpan(int* outMid, int* outWidth) const {
  const CSpecialPoint* p = SpecialPointFrom(0);
  if (p == nullptr || !ValidIndex(p->Index)) return false;
  const int m = MinXFirst(0, p->Index, 0);
  *outMid = static_cast<int>((int64_t{p->Point.x} + m) / 2);
  *outWidth = p->Point.x - m;
  return true;
}

// Returns true only after putting a single reading into the shape; each false leaves the shape
// untouched, so the caller can go on to other readings.
bool CStroke::ReadMeemTailHeh(CEdgeShape& shape, const CDiacretic* mark) {
  const int n = PointCount();
  if (n == 0 || IsClockwise(0, n - 1)) return false;
  int mid = 0;
  int width = 0;
  if (!GetFirstTurnSpan(&mid, &width)) return false;
  const CPoint& first = Points.front();
  const CPoint& last = Points.back();
  // The middle of the trace's two ends must not lie to the right of the first turn's middle, and
  // the ends must be at least that turn's width apart.
  if ((int64_t{first.x} + last.x) / 2 > mid) return false;
  if (PointDistance(0, n - 1) < static_cast<float>(width)) return false;
  const int right = MaxXLast(-1, -1, 1);
  const int r = MaxYLast(right, n - 1, 1);
  const float theta = DirectionAngle(At(r), last);
  // The tail counts as risen only if it finishes higher than the trace began and also leaves its
  // lowest point at a steep enough angle. This picks alef over reh.
  const bool up = first.y > last.y && theta > 1.25f * kPi;
  std::u16string text;
  if (mark == nullptr) {
    text = up ? Letters(kMeem, kAlef) : Letters(kMeem, kReh);
  } else if (!up) {
    text = Letters(kMeem, kZain);
  } else {
    text = Letters(kMeem, SymbolOf(mark) == Mark::Hamza ? kAlefHamzaAbove : kAlefMadda);
  }
  shape.PutCandidate(text);
  return true;
}

void CStroke::AddHehIsolatedCandidates(CEdgeShape& shape, CDiacretic* mark, const MarkList& marks) {
  // The order matters: the meem reading is final when it applies, then the round form is tried,
  // and the heh table takes what remains.
  if (ReadMeemTailHeh(shape, mark)) return;
  if (!HasTurnsSp2Sp0Sp6(*this) && IsRoundFinal(&shape, 1)) {
    shape.RefX = shape.RangeMidX();
    shape.RefY = MaxYFirst(shape.FirstIndex, shape.LastIndex, 0);
    AddYehFormCandidates(shape, mark, marks, -1, -1, 0);
    ExpandBehFamily(shape);
    return;
  }
  if (!ValidIndex(shape.LastIndex)) return;
  shape.RefX = shape.RangeMidX();
  shape.RefY = At(shape.LastIndex).y;
  AddHehCandidates(shape, mark, marks);
}

// Picks readings by mark, its side, and three conditions: an isolated HEH_I shape, a clockwise
// trace and a join to the next one. Single readings are put directly; rival ones are added and
// then normalised.
void CStroke::AddHehCandidates(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks) {
  (void)marks;
  const int n = PointCount();
  if (n == 0 || !ValidIndex(shape.LastIndex)) return;
  const bool h = shape.ShapeName == u"HEH_I";
  const bool c = IsClockwise(0, n - 1);
  const bool j = JoinedToNext != 0;
  const Mark symbol = SymbolOf(mark);
  // Every side in this table is taken against the shape's last point.
  const bool above = IsDiacriticAbove(At(shape.LastIndex).y, mark);
  if (symbol == Mark::None) {
    if (h && c && j) {
      shape.AddCandidate(Letters(kHah), 1.0f, 1);
      shape.AddCandidate(Letters(kHah, kAlef), 1.0f, 1);
      shape.AddCandidate(Letters(kLam, kAlef), 1.0f, 1);
    } else {
      shape.AddCandidate(Letters(kHeh), 1.0f, 1);
      // Beside a heh at 1.0, the 0.9 normalises to about 0.47 against 0.53.
      if (h && c) shape.AddCandidate(Letters(kHah, kAlef), 0.9f, 1);
    }
    shape.CommitAndNormalize();
  } else if (symbol == Mark::Dash && above) {
    shape.PutCandidate(Letters(kTehMarbuta));
  } else if (symbol == Mark::Dot && !above && h && c && j) {
    shape.PutCandidate(Letters(kJeem));
  } else if (symbol == Mark::Dot && above && h && c && j) {
    // This joined case has to be tested before the general dot-above branch, which would otherwise
    // catch it.
    const bool sp2 = !SpecialPoints.empty() && SpecialPoints.front().IsKind(u"sp2");
    shape.PutCandidate(Letters(sp2 ? kKhah : kFeh));
  } else if (symbol == Mark::Dot && above) {
    shape.AddCandidate(Letters(kTehMarbuta), 1.0f, 1);
    if (h && c && FindAcceptedLoopBetween(0, n - 1) == nullptr) shape.AddCandidate(Letters(kNoon), 1.0f, 1);
    if (h && c) shape.AddCandidate(Letters(kKhah, kAlef), 1.0f, 1);
    shape.CommitAndNormalize();
  } else if (symbol == Mark::Alef && above && h && c) {
    shape.PutCandidate(Letters(kTah));
  } else {
    // Combinations without a row of their own, such as a dash below, fall back to a plain heh.
    shape.PutCandidate(Letters(kHeh));
  }
}

float CStroke::GetTailHeightRatio() const {
  const int count = GetShapeCount();
  const CShapeBase* p = GetShape(count - 2);
  // GetShapeRightIndex has no index for a flat seen, so the shape before it is measured instead.
  if (p != nullptr && p->Is<CFlatSeen>()) p = GetShape(count - 3);
  if (p == nullptr || Points.empty()) return 0.0f;
  int b = GetShapeRightIndex(p);
  if (!ValidIndex(b)) return 0.0f;
  const int n = PointCount();
  const int c = MaxYFirst(b, n - 1, 1);
  int k = -1;
  // The height is taken from where the way down bends most, when it bends to the positive side,
  // and not from the neighbour's edge.
  if (MaxDeviationAt(b, c, &k) > 0.0f && ValidIndex(k)) b = k;
  const int64_t rise = int64_t{At(c).y} - Points.back().y;
  const int64_t height = int64_t{At(c).y} - At(b).y;
  // A tail whose bottom is level with where it starts: a rise counts in
  // full, none as none (the quotient would be an infinity or not a number).
  if (height == 0) return rise > 0 ? 1.0f : 0.0f;
  // With the lowest point at y 200, the start at 100 and the end at 150, the ratio is 50 / 100 =
  // 0.5. An end rising above the start is capped at 1.
  const float r = static_cast<float>(rise) / static_cast<float>(height);
  return r > 1.0f ? 1.0f : r;
}

}  // namespace sirwand
