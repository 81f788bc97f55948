// The geometric tests of the start-form rules: a heh start, a feh loop at the
// start, a hah start far right of its loop, the refinement of an ain start
// and a hah start that reads as meem.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

// Judges the stretch up to the second sp0 or sp1 turn. Both outputs are written once two turns
// exist, even if a later test refuses, so callers may use them only on true. Success can also set
// the stroke's open loop fields.
bool CWordRecognizer::IsHehStart(int* x, int* end) {
  CStroke* stroke = CurrentStroke;
  // The turning points that count are the right-to-left reversals.
  std::vector<const CSpecialPoint*> turns;
  for (const CSpecialPoint& sp : stroke->SpecialPoints) {
    if (sp.IsKind(u"sp0") || sp.IsKind(u"sp1")) turns.push_back(&sp);
    if (turns.size() == 2) break;
  }
  if (turns.size() < 2) return false;
  const int a = turns[0]->Index;
  const int e = turns[1]->Index;
  *x = turns[1]->Point.x;
  *end = e;
  if (!stroke->ValidIndex(a) || !stroke->ValidIndex(e)) return false;
  // An sp1 as second turn is refused when the next special point is an sp3; an sp0 is not tested
  // for this.
  if (!turns[1]->IsKind(u"sp0") && !NotBeforeSp3(e)) return false;

  if (HasFreeMarkInRange(stroke->MaxXFirst(0, e, 0), stroke->MinXLast(0, e, 0))) return false;

  // The topmost point up to the first turn limits the walk in HehTurnReachesTop.
  const int t = stroke->MinYFirst(0, a, 1);
  if (!HehTurnReachesTop(e, t) || !stroke->IsClockwise(a, e)) return false;

  // An accepted loop around the turn before e settles the answer without touching the open loop
  // fields. A loop that was not accepted only shortens the stretch searched below to its far
  // point.
  int h = e;
  const int g = stroke->FindPrevTurnY(e);
  if (const std::unique_ptr<CLoop> loop = stroke->FindLoopAround(g)) {
    if (loop->Accepted != 0) return true;
    h = loop->FarIndex;
  }
  bool flags;
  if (stroke->FindClockLoopBetween(0, h, 0) != nullptr) {
    flags = true;
  } else {
    flags = stroke->IsJoinableLetterShape(0, h, u"");
  }
  // From here on the answer is true either way; the flag only decides whether the open start is
  // recorded, with the point index e.
  if (flags) {
    stroke->OpenLoopStart = 1;
    stroke->OpenLoopStartX = e;
  }
  return true;
}

bool CWordRecognizer::NotBeforeSp3(int index) const {
  const CSpecialPoint* next = CurrentStroke->SpecialPointAfter(index);
  return next == nullptr || !next->IsKind(u"sp3");
}

// Walks from the leftmost point towards end until the trace is as high as the turn, and asks
// whether the turn lies at or to the right of the trace there.
bool CWordRecognizer::HehTurnReachesTop(int index, int end) const {
  const CStroke* stroke = CurrentStroke;
  if (!stroke->ValidIndex(index) || !stroke->ValidIndex(end)) return false;
  const CPoint turn = stroke->At(index);
  const int c = stroke->MinXLast(0, end, 1);
  int i = c;
  while (i <= end && stroke->At(i).y > turn.y) ++i;
  // No step was walked, so the leftmost point itself is compared.
  if (i == c) return turn.x >= stroke->At(c).x;
  // The walk can pass the top by one step; that step must exist.
  if (!stroke->ValidIndex(i)) return false;
  return static_cast<float>(turn.x) >= stroke->StepXAt(turn.y, i, 0);
}

// The feh stands unless something speaks against it: no points, no sp0 to the left of the first
// point, or no clockwise loop all answer true.
bool CWordRecognizer::StartsAtFehLoop() {
  CStroke* stroke = CurrentStroke;
  if (stroke->PointCount() == 0) return true;
  const CPoint first = stroke->At(0);
  const CSpecialPoint* s = stroke->FindFirstSp0();
  if (s == nullptr || s->Point.x >= first.x) return true;
  if (StartsFarRightOfLoop()) return false;
  const int last = stroke->PointCount() - 1;
  const std::unique_ptr<CLoop> loop = stroke->FindClockLoopBetween(0, last, 0);
  if (loop == nullptr) return true;
  const float d = CStroke::Distance(first.x, first.y, loop->Crossing.x, loop->Crossing.y);
  const float r = (loop->Width + CStroke::Distance(loop->FarPoint.x, loop->FarPoint.y,
                                                   loop->Crossing.x, loop->Crossing.y)) *
                  0.5f;
  // With a loop width of 20 and a far point 40 from the crossing, r is 30. A start more than 45
  // from the crossing is refused, and one more than 30 away is refused if a free mark lies between
  // the start and the sp0.
  if (InDouble(d) > 1.5 * InDouble(r)) return false;
  if (HasFreeMarkInRange(first.x, s->Point.x) && d > r) return false;
  return true;
}

// Far means further right of the loop than the loop is wide: for a loop from x 100 to 140, a start
// at 181 is far and one at 180 is not.
bool CWordRecognizer::StartsFarRightOfLoop() {
  CStroke* stroke = CurrentStroke;
  if (stroke->PointCount() == 0) return false;
  const int64_t firstX = stroke->At(0).x;
  const int last = stroke->PointCount() - 1;
  const CSpecialPoint* s = stroke->SpecialPointFrom(0);
  if (const std::unique_ptr<CLoop> loop = stroke->FindClockLoopBetween(0, last, 0)) {
    int restart = 0;
    const bool hasRestart = stroke->LoopRestartPoint(loop->End, &restart);
    // The result depends on StartPartEnd, so that must be set first. Once it is set, the loop
    // counts only if its restart point lies within the start part; otherwise the first special
    // point is used.
    if (stroke->StartPartEnd == -1 || (hasRestart && restart <= stroke->StartPartEnd)) {
      const int64_t right = stroke->MaxXFirst(loop->Start, loop->End, 0);
      const int64_t left = stroke->MinXFirst(loop->Start, loop->End, 0);
      return firstX - right > right - left;
    }
  }
  if (s == nullptr) return false;
  // The same comparison without a loop: the special point stands for the right edge, and the
  // leftmost x up to it for the left.
  const int64_t left = stroke->MinXFirst(0, s->Index, 0);
  return firstX - s->Point.x > int64_t{s->Point.x} - left;
}

bool CWordRecognizer::EndsPastLoopRight() {
  CStroke* stroke = CurrentStroke;
  const std::unique_ptr<CLoop> loop = stroke->FindAnyLoopBetween(0, stroke->PointCount() - 1);
  return loop != nullptr && stroke->StartPartEnd >= stroke->MaxXFirst(loop->Start, loop->End, 1);
}

// Answers EIN_S or BEH_S for the current start part. Only the straight case moves StartPartEnd, to
// 0; the beh answer at the end leaves it alone.
std::u16string CWordRecognizer::RefineEinStart() {
  CStroke* stroke = CurrentStroke;
  const int end = stroke->StartPartEnd;
  if (stroke->MaxAbsDeviationAt(0, end, nullptr) <= 0.0f) {
    stroke->StartPartEnd = 0;
    return u"BEH_S";
  }
  if (EndsPastLoopRight()) return u"EIN_S";
  const CSpecialPoint* sp5 = stroke->FindSp5Early();
  if (sp5 == nullptr) return u"EIN_S";
  // An sp5 past the end of the start part gives a backward range; the range
  // extremes then answer the sp5's own index.
  const int k = stroke->MaxXFirst(sp5->Index, end, 1);
  if (!stroke->ValidIndex(k)) return u"EIN_S";
  const CPoint first = stroke->At(0);
  const CPoint far = stroke->At(k);
  const float s = stroke->MaxDeviation(0, k, first, far, nullptr) -
                  stroke->MinDeviation(0, k, first, far, nullptr);
  const int64_t w = int64_t{stroke->MaxXFirst(0, k, 0)} - stroke->MinXFirst(0, k, 0);
  // Deviations of 0.15 and -0.1 from the chord spread over 0.25, enough for an ain if the stretch
  // is at least 4 wide; at a width of 3 it reads as beh.
  return InDouble(s) > 0.2 && w >= 4 ? u"EIN_S" : u"BEH_S";
}

bool CWordRecognizer::IsMeemLikeHahStart() {
  CStroke* stroke = CurrentStroke;
  const CSpecialPoint* p = stroke->SpecialPointAfter(0);
  if (p == nullptr || (!p->IsKind(u"sp0") && !p->IsKind(u"sp1"))) return false;
  // A loop around the first turn decides alone: a clockwise one keeps the hah, the other direction
  // makes it meem.
  if (const std::unique_ptr<CLoop> loop = stroke->FindLoopAround(p->Index)) {
    return loop->Clockwise == 0;
  }
  const int a = stroke->FindFirstLeftOfStart();
  if (a == -1) return false;
  const CPoint first = stroke->At(0);
  // Without a loop, the trace must come back to the start's x at or above the height of the first
  // point.
  return stroke->StepYAt(static_cast<float>(first.x), a) <= static_cast<float>(first.y);
}

}  // namespace sirwand
