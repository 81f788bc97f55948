// Shape tests on loops at the ends of a trace: an open loop or a hook at its
// start, a high loop, and the clockwise loop at its end.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/shapes/end_loop_info.h"

namespace sirwand {
namespace {

float DistanceBetween(const CPoint& a, const CPoint& b) {
  return CStroke::Distance(a.x, a.y, b.x, b.y);
}

// The start points of the end loop search: the special point before
// EndPartStart, then the one before that (point 0 when there is none). No
// start at all when the trace has no special points or its start part ends
// at its last special point.
class EndLoopStarts {
 public:
  explicit EndLoopStarts(const CStroke& stroke) : stroke_(stroke) {
    const auto& points = stroke.SpecialPoints;
    valid_ = !points.empty() && stroke.StartPartEnd != points.back().Index;
    next_ = Before(stroke.EndPartStart);
  }
  bool Valid() const { return valid_; }
  // The next start, stepping back one special point.
  int Take() {
    const int start = next_;
    next_ = Before(start);
    return start;
  }

 private:
  int Before(int i) const {
    const CSpecialPoint* sp = stroke_.SpecialPointBefore(i);
    return sp != nullptr ? static_cast<int>(sp->Index) : 0;
  }
  const CStroke& stroke_;
  bool valid_ = false;
  int next_ = 0;
};

// The loop that the two tries of the end loop search find with `find`.
template <class Find>
std::unique_ptr<CLoop> SearchEndLoop(const CStroke& stroke, Find find) {
  EndLoopStarts starts(stroke);
  if (!starts.Valid()) return nullptr;
  const int last = stroke.PointCount() - 1;
  const int first = starts.Take();
  std::unique_ptr<CLoop> loop = find(first, last);
  if (loop == nullptr && first != 0) loop = find(starts.Take(), last);
  return loop;
}

std::unique_ptr<CLoop> ClockEndLoop(const CStroke& stroke, int score) {
  return SearchEndLoop(stroke,
                       [&](int from, int to) { return stroke.FindClockLoopBetween(from, to, score); });
}

}  // namespace

bool CStroke::TestEndLoopRatio() const {
  const int n = PointCount();
  const std::unique_ptr<CLoop> loop = FindClockLoopBetween(0, n - 1, 0);
  if (loop == nullptr) return false;
  const int64_t right = MaxXFirst(loop->Start, loop->End, 0);
  const int64_t left = MinXFirst(loop->Start, loop->End, 0);
  const int64_t top = MinYFirst(loop->Start, loop->End, 0);
  const int64_t bottom = MaxYFirst(loop->Start, loop->End, 0);
  const CPoint& start = At(0);
  // The quotients are taken in float; a loop of no height or no width
  // passes neither test.
  if (bottom != top &&
      InDouble(static_cast<float>(top - start.y) / static_cast<float>(bottom - top)) > 0.8) {
    return true;
  }
  const float toCrossing = DistanceBetween(start, loop->Crossing);
  if (toCrossing > static_cast<float>(std::max(right - left, bottom - top)) && right != left &&
      InDouble(static_cast<float>(start.x - right) / static_cast<float>(right - left)) > 0.5) {
    return true;
  }
  return false;
}

bool CStroke::IsLoopNearStart(const CLoop& loop) const {
  if (Points.empty()) return false;
  const float size = (loop.Width + DistanceBetween(loop.FarPoint, loop.Crossing)) * 0.5f;
  // A loop of no size is near nothing.
  if (size == 0.0f) return false;
  return DistanceBetween(At(0), loop.Crossing) / size < 1.0f;
}

bool CStroke::IsOpenLoopStart(int i) const {
  const int n = PointCount();
  const CSpecialPoint* first = SpecialPointAfter(i);
  const CSpecialPoint* second = first != nullptr ? SpecialPointAfter(first->Index) : nullptr;
  const int end = second != nullptr ? static_cast<int>(second->Index) : n - 1;
  if (const std::unique_ptr<CLoop> loop = FindCounterLoopBetween(0, end)) {
    return IsLoopNearStart(*loop);
  }
  return IsHookStart(i);
}

bool CStroke::IsHookStart(int i) const {
  if (!ValidIndex(i)) return false;
  const int k = MinXFirst(0, i, 1);
  const CPoint corner = At(k);
  int j = -1;
  for (int p = i + 1; p < PointCount(); ++p) {
    if (At(p).x < corner.x) {
      j = p;
      break;
    }
  }
  if (j < 0) return false;
  if (!(StepYAt(static_cast<float>(corner.x), j) <= static_cast<float>(corner.y))) return false;
  return MaxAbsDeviation(i, j, At(0), At(i), nullptr) < MaxAbsDeviation(0, i, At(0), At(i), nullptr);
}

bool CStroke::IsHighLoop(const CLoop& loop) const {
  const int c = FindFirstRightTurn(1);
  // A trace without a right turn has no start to measure the loop against.
  if (c < 0 || Points.empty()) return false;
  const int64_t b = At(c).x;
  const int64_t d = MaxXFirst(loop.Start, loop.End, 0);
  const float p = DistanceBetween(At(0), loop.Crossing);
  // A loop whose crossing is the first point is not high.
  if (p == 0.0f) return false;
  if (InDouble(loop.Width / p) > 0.5) return false;
  const float limit = PieceMode != 0 ? 1.0f : 2.0f;
  // With the loop's right edge exactly over the turn the ratio is taken as
  // unbounded, as the float division would make it.
  const bool far = d == b || (d > b && p / static_cast<float>(d - b) > limit);
  return far && std::fabs(InDouble(MaxAbsDeviation(0, c, At(0), At(c), nullptr))) < 0.35;
}

float CStroke::GetEndLoopInfo(EndLoopInfo& info) const {
  const std::unique_ptr<CLoop> loop = ClockEndLoop(*this, 0);
  if (loop == nullptr) return -1.0f;
  info.Accepted = loop->Accepted;
  info.LeftIndex = MinXFirst(loop->Start, loop->End, 1);
  info.LeftX = MinXFirst(loop->Start, loop->End, 0);
  info.Extent = static_cast<float>(int64_t{MaxXFirst(loop->Start, loop->End, 0)} - info.LeftX);
  // The finders return no loop of zero width, so an axis of no length gives
  // an infinite roundness, never a NaN.
  info.Roundness = loop->Width / DistanceBetween(loop->FarPoint, loop->Crossing);
  info.Width = loop->Width;
  return 1.0f;
}

float CStroke::GetEndLoopMeasure(int kind) const {
  const std::unique_ptr<CLoop> loop = ClockEndLoop(*this, 0);
  if (loop == nullptr) return -1.0f;
  switch (kind) {
    case 1:
      return static_cast<float>(int64_t{MaxXFirst(loop->Start, loop->End, 0)} -
                                MinXFirst(loop->Start, loop->End, 0));
    case 2:
      return loop->Roundness;
    case 3:
      return static_cast<float>(MinXFirst(loop->Start, loop->End, 0));
    case 4:
      return loop->Accepted != 0 ? 1.0f : 0.0f;
    default:
      return loop->Width;
  }
}

std::unique_ptr<CLoop> CStroke::FindEndLoop() const { return ClockEndLoop(*this, 1); }

bool CStroke::HasEndLoop(int clean) const {
  const int last = PointCount() - 1;
  const auto anyLoop = [this](int from, int to) { return FindAnyLoopBetween(from, to); };
  if (clean == 0) return SearchEndLoop(*this, anyLoop) != nullptr;
  EndLoopStarts starts(*this);
  if (!starts.Valid()) return false;
  for (;;) {
    const int from = starts.Take();
    const std::unique_ptr<CLoop> loop = FindAnyLoopBetween(from, last);
    if (loop != nullptr && loop->Clockwise == 0 && loop->Degenerate == 0 && loop->Width != 0.0f) {
      return true;
    }
    if (from == 0) return false;
  }
}

}  // namespace sirwand
