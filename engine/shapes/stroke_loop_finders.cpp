// The on-demand loop finders: a loop between two point indices, evaluated,
// handed to the caller, which owns it. They never touch the middle list.

#include <algorithm>
#include <memory>

#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// Finds loops on demand by testing pairs of steps for a crossing, evaluating each hit and
// returning the first that suits the caller. The end step moves forward in the outer scan, so the
// loop that closes earliest is met first. The public finders differ in the filter and score they
// pass on, while FindLoopAround repeats the search over a growing span until a loop holds its
// point.
enum class Wanted { Any, Clockwise, CounterClockwise, Accepted };

std::unique_ptr<CLoop> FindLoopBetween(const CStroke& stroke, int from, int to, Wanted wanted,
                                       int score) {
  const int n = stroke.PointCount();
  if (from < 0) from = 0;
  // Neighbouring steps share a point and would seem to cross, so a step lies between the pair:
  // from = 0 first tests steps 1 and 3.
  const int first = from + 3;
  if (first >= n) return nullptr;
  // At least the first end is tried; no end past the last step.
  const int last = std::max(first, std::min(to, n - 1));
  for (int end = first; end <= last; ++end) {
    for (int j = from + 1; j < end - 1; ++j) {
      if (!stroke.StepsIntersect(j, end)) continue;
      // Step end becomes End + 1 of the loop, the form in which EvaluateLoop expects the crossing
      // pair.
      auto loop = std::make_unique<CLoop>(j, end - 1);
      stroke.EvaluateLoop(*loop, score);
      // Returned even when the evaluation rejected it, so callers must read the loop's fields
      // themselves.
      if (wanted == Wanted::Any) return loop;
      if (loop->Degenerate != 0 || loop->Width == 0.0f) continue;
      if (wanted == Wanted::Clockwise && loop->Clockwise == 0) continue;
      if (wanted == Wanted::CounterClockwise && loop->Clockwise != 0) continue;
      return loop;
    }
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<CLoop> CStroke::FindClockLoopBetween(int from, int to, int score) const {
  return FindLoopBetween(*this, from, to, Wanted::Clockwise, score);
}

std::unique_ptr<CLoop> CStroke::FindCounterLoopBetween(int from, int to) const {
  return FindLoopBetween(*this, from, to, Wanted::CounterClockwise, 0);
}

std::unique_ptr<CLoop> CStroke::FindAcceptedLoopBetween(int from, int to) const {
  return FindLoopBetween(*this, from, to, Wanted::Accepted, 0);
}

std::unique_ptr<CLoop> CStroke::FindAnyLoopBetween(int from, int to) const {
  return FindLoopBetween(*this, from, to, Wanted::Any, 0);
}

// Each failed try widens the span by one special point on both sides, stopping at the trace's
// ends. After three tries the result is null.
std::unique_ptr<CLoop> CStroke::FindLoopAround(int i) const {
  const int n = PointCount();
  const auto before = [this](int k) {
    const CSpecialPoint* sp = SpecialPointBefore(k);
    return sp != nullptr ? static_cast<int>(sp->Index) : 0;
  };
  const auto after = [this, n](int k) {
    const CSpecialPoint* sp = SpecialPointAfter(k);
    return sp != nullptr ? static_cast<int>(sp->Index) : n - 1;
  };
  int a = before(i);
  int b = after(i);
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::unique_ptr<CLoop> loop = FindAnyLoopBetween(a, b);
    if (loop != nullptr && loop->ContainsPoint(i)) return loop;
    a = before(a);
    b = after(b);
  }
  return nullptr;
}

}  // namespace sirwand
