// The loop search that fills a trace's middle list with its loops, and the
// look-ups over the loops it keeps.

#include <memory>
#include <vector>

#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/loop_nesting.h"

namespace sirwand {
namespace {

bool HoldsLoopRange(const CShapeList& list, int start, int end) {
  for (const auto& shape : list.Shapes) {
    const CLoop* loop = shape->As<CLoop>();
    if (loop != nullptr && loop->Start == start && loop->End == end) return true;
  }
  return false;
}

bool IsUnwanted(const CShapeList& list, const CLoop& loop) {
  if (loop.Dropped != 0 || loop.LowerLeft != 0 || loop.TurnFlag != 0) return true;
  if (loop.Clockwise != 0 && loop.Degenerate == 0 && loop.Crossing.y < loop.FarPoint.y) {
    return true;
  }
  return IsNestedLoop(list, loop);
}

}  // namespace

// Whether another loop of the list, over another range, holds this one. A
// clockwise loop inside a counter-clockwise one is not nested when either of
// the two was accepted.
bool IsNestedLoop(const CShapeList& list, const CLoop& loop) {
  for (const auto& shape : list.Shapes) {
    const CLoop* outer = shape->As<CLoop>();
    if (outer == nullptr || outer == &loop) continue;
    if (outer->Start == loop.Start && outer->End == loop.End) continue;
    if (!(outer->Start <= loop.Start && loop.End <= outer->End)) continue;
    const bool excepted = loop.Clockwise != 0 && outer->Clockwise == 0 &&
                          (loop.Accepted != 0 || outer->Accepted != 0);
    if (!excepted) return true;
  }
  return false;
}

bool CStroke::LoopRestartPoint(int k, int* out) const {
  if (SpecialPoints.empty()) return false;
  int result = SpecialPoints[0].Index;
  for (size_t i = 1; i < SpecialPoints.size() && SpecialPoints[i].Index <= k; ++i) {
    result = SpecialPoints[i].Index;
  }
  *out = result;
  return true;
}

void CStroke::SetLoopSearchEnd(int searchEnd) {
  if (searchEnd != -1) {
    LoopSearchEnd = searchEnd;
  } else if (EndPartStart == -1) {
    LoopSearchEnd = PointCount() - 1;
  } else {
    const CSpecialPoint* after = SpecialPointAfter(EndPartStart);
    LoopSearchEnd = after != nullptr ? after->Index : EndPartStart;
  }
}

void CStroke::FindLoops(int searchEnd) {
  SetLoopSearchEnd(searchEnd);
  int from = StartPartEnd < 0 ? 0 : StartPartEnd;
  int end = from + 3;
  int foundEnd = 0;
  while (FindNextLoop(from, end, foundEnd)) {
    CLoop& loop = *MiddleShapes.Shapes.back()->As<CLoop>();
    const int accepted = EvaluateLoop(loop, 1);
    int restart = 0;
    // A trace without special points has no restart point; the search then
    // goes on as after a loop that was not accepted.
    if (accepted == 1 && loop.Clockwise != 0 && LoopRestartPoint(foundEnd, &restart)) {
      from = restart;
      end = from + 3;
    } else {
      end = end + 1;
    }
  }
  // The kept loops, from the last to the first: a loop removed here no
  // longer counts when the loops before it are tested for nesting.
  for (int i = MiddleShapes.GetCount() - 1; i >= 0; --i) {
    const CLoop* loop = MiddleShapes.Shapes[static_cast<size_t>(i)]->As<CLoop>();
    if (loop != nullptr && IsUnwanted(MiddleShapes, *loop)) MiddleShapes.RemoveAt(i);
  }
}

bool CStroke::FindNextLoop(int from, int& end, int& foundEnd) {
  const int n = PointCount();
  if (end >= n) return false;
  if (from < 0) from = 0;
  for (;;) {
    for (int j = from + 1;; ++j) {
      // A listed loop is stepped over (a malformed one never sends j back).
      int skipped = j;
      SkipLoopAt(skipped, 2);
      if (skipped > j) j = skipped;
      if (j >= end - 1) break;
      // A restart can bring the scan back over a listed loop that the skip
      // does not catch (one that starts right where another was skipped to);
      // finding it again would list it twice and could restart forever.
      if (StepsIntersect(j, end) && !HoldsLoopRange(MiddleShapes, j, end - 1)) {
        MiddleShapes.Add(std::make_unique<CLoop>(j, end - 1));
        foundEnd = end;
        return true;
      }
    }
    // Step `end` must exist: the search end may lie past the last step.
    if (end >= LoopSearchEnd || end >= n - 1) {
      foundEnd = end;
      return false;
    }
    ++end;
  }
}

bool CStroke::CrossingOfLoopAt(int i, CPoint& point) const {
  for (const auto& shape : MiddleShapes.Shapes) {
    const CLoop* loop = shape->As<CLoop>();
    if (loop != nullptr && loop->ContainsPoint(i)) {
      point = loop->Crossing;
      return true;
    }
  }
  return false;
}

}  // namespace sirwand
