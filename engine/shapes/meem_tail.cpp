// The meem-tail test of the isolated-form rules, which the end-form rules
// share: whether the trace ends in the bent tail of a meem.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

// True only when the run after the first special point bends and the trace ends in the lower half
// of its y range. Early failures leave bend unwritten.
bool CWordRecognizer::IsMeemTail(int from, int* bend) {
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr || !stroke->ValidIndex(from)) return false;
  const int last = stroke->PointCount() - 1;
  const CPoint end = stroke->At(last);

  // y grows downward, so a smaller y is higher; the sum is widened so it cannot overflow.
  const int64_t middle = (int64_t{stroke->MinYFirst(from, last, 0)} + stroke->MaxYFirst(from, last, 0)) / 2;
  const bool upper = end.y < middle;

  // With a clockwise loop, the search restarts at the loop's topmost point; middle keeps the range
  // from the original start.
  if (const std::unique_ptr<CLoop> loop = stroke->FindClockLoopBetween(from, last, 0)) {
    from = stroke->MinYFirst(loop->Start, loop->End, 1);
  }
  const CSpecialPoint* s = stroke->SpecialPointFrom(from);
  if (s == nullptr || !stroke->ValidIndex(s->Index)) return false;
  const int d = s->Index;
  const CPoint start = stroke->At(d);

  int b = -1;
  if (stroke->MaxAbsDeviation(d, last, start, end, &b) == 0.0f) return false;
  int v = -1;
  // A run that also leaves its chord on the negative side is split at v, and the half with the
  // larger bulge gives the bend.
  if (stroke->MinDeviation(d, last, start, end, &v) != 0.0f && stroke->ValidIndex(v)) {
    int i1 = -1;
    int i2 = -1;
    const float c1 = stroke->MaxDeviation(d, v, start, stroke->At(v), &i1);
    const float c2 = stroke->MaxDeviation(v, last, stroke->At(v), end, &i2);
    if (InDouble(c1) < 0.1 && InDouble(c2) < 0.1) return false;
    b = c1 > c2 ? i1 : i2;
    if (!stroke->ValidIndex(b)) return false;
    const CPoint bendPoint = stroke->At(b);
    // Distances of 60 before the bend and 10 after fail, since 60 > 50.
    if (CStroke::Distance(start.x, start.y, bendPoint.x, bendPoint.y) >
        5.0f * CStroke::Distance(bendPoint.x, bendPoint.y, end.x, end.y)) {
      return false;
    }
  }
  // Written even when the result below is false.
  if (bend != nullptr) *bend = b;
  if (stroke->StartPartEnd < d) return !upper;
  stroke->EndPartStart = b;
  return false;
}

}  // namespace sirwand
