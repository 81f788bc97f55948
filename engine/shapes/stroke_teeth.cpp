// Teeth: the tops of the trace in the gaps between its loops, zigzags and
// hehs, and the tests the tooth decision asks of the trace.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/shape_gaps.h"

namespace sirwand {
namespace {

bool RangeOf(const CShapeBase& shape, int* first, int* last) {
  if (const CLoop* loop = shape.As<CLoop>()) {
    *first = loop->Start;
    *last = loop->End;
  } else if (const CZigzag* zigzag = shape.As<CZigzag>()) {
    *first = zigzag->Start;
    *last = zigzag->End;
  } else if (const CHeh* heh = shape.As<CHeh>()) {
    *first = heh->Start;
    *last = heh->End;
  } else if (const CNabra* tooth = shape.As<CNabra>()) {
    // Only a detection run again over a list that was not cleared meets a
    // tooth here; it closes a gap at its tip.
    *first = tooth->Tip;
    *last = tooth->Tip;
  } else {
    // A flat seen covers no range of points.
    return false;
  }
  return true;
}

}  // namespace

void CStroke::FindNabras() {
  // The gaps lie between all the shapes listed so far.
  std::vector<GapCloser> closers;
  for (const auto& shape : MiddleShapes.Shapes) {
    GapCloser closer{shape.get(), 0, 0};
    if (RangeOf(*shape, &closer.first, &closer.last)) closers.push_back(closer);
  }
  ScanGaps(*this, closers, [this](int position, int from, int to) {
    return FindNabrasInGap(position, from, to);
  });
}

int CStroke::FindNabrasInGap(int position, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, PointCount() - 1);
  if (to - from <= 1) return position;
  int dy = YStepSign(from + 1);
  int dx = XStepSign(from + 1);
  for (int i = from + 2; i <= to; ++i) {
    const int sy = YStepSign(i);
    const int sx = XStepSign(i);
    if (dy == -1 && sy == 1) {
      const int t = i - 1;
      const bool passedMovingRight = sx == 1 && dx != -1 && !IsToothAt(t);
      if (!passedMovingRight && CheckHehBefore(t, position)) {
        MiddleShapes.InsertAt(std::make_unique<CNabra>(t), position++);
      }
    }
    if (sy != 0) dy = sy;
    if (sx != 0) dx = sx;
  }
  return position;
}

bool CStroke::IsToothAt(int i) const {
  const std::unique_ptr<CLoop> loop = FindLoopAround(i);
  return loop != nullptr && loop->TurnFlag != 0;
}

bool CStroke::CheckHehBefore(int t, int position) const {
  if (position <= 0 || position > MiddleShapes.GetCount()) return true;
  const CHeh* heh = MiddleShapes.GetAt(position - 1)->As<CHeh>();
  if (heh == nullptr) return true;
  const int c = heh->End;
  if (!ValidIndex(c) || !ValidIndex(t)) return false;
  return MinDeviation(c, t, At(c), At(t), nullptr) < 0.0f;
}

void CStroke::FlatRunAround(int i, int& first, int& last) const {
  first = i;
  last = i;
  if (!ValidIndex(i)) return;
  const CPoint& p = At(i);
  while (first > 0 && At(first - 1).y == p.y && At(first - 1).x >= p.x) --first;
  while (last < PointCount() - 1 && At(last + 1).y == p.y && At(last + 1).x <= p.x) ++last;
}

CPoint CStroke::GetDipMidPoint(int i) const {
  if (!ValidIndex(i)) return CPoint{};
  int first = i;
  int last = i;
  FlatRunAround(i, first, last);
  return CPoint{static_cast<int32_t>((int64_t{At(first).x} + At(last).x) / 2),
                static_cast<int32_t>((int64_t{At(first).y} + At(last).y) / 2)};
}

bool CStroke::IsAinStart(int tip) const {
  const int s = StartPartEnd;
  const CShapeBase* start = StartShapes.GetAt(0);
  const CEdgeShape* edge = start != nullptr ? start->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->ShapeName != u"EIN_S") return false;
  const CSpecialPoint* after = SpecialPointAfter(s);
  if (after == nullptr || after->Index != tip || !ValidIndex(tip)) return false;
  if (At(tip).x < MinXFirst(0, s, 0) || MaxYFirst(0, s, 0) < At(tip).y) return false;

  // q: stepping back from the special point before the last one at or
  // before s, the first "sp5".
  int last = -1;
  for (size_t k = 0; k < SpecialPoints.size() && SpecialPoints[k].Index <= s; ++k) {
    last = static_cast<int>(k);
  }
  int q = -1;
  for (int k = last - 1; k >= 0; --k) {
    if (SpecialPoints[static_cast<size_t>(k)].IsKind(u"sp5")) {
      q = k;
      break;
    }
  }
  if (q < 0) return false;
  const int qIndex = SpecialPoints[static_cast<size_t>(q)].Index;
  const int nextIndex = SpecialPoints[static_cast<size_t>(q) + 1].Index;
  const int prevIndex = q > 0 ? SpecialPoints[static_cast<size_t>(q) - 1].Index : 0;
  // The side of the tip against the step after the first point above it,
  // going back over each range in turn; a range with no point above the tip
  // gives no answer.
  int flag = 0;
  if (SideOfStepAbove(tip, nextIndex, qIndex, &flag)) return flag != 0;
  if (SideOfStepAbove(tip, qIndex, prevIndex, &flag)) return flag != 0;
  return false;
}

}  // namespace sirwand
