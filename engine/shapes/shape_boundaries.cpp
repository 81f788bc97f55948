// Where the shapes of a trace begin and end: the x at which the next shape
// starts, the anchor point of an end shape, and the shapes' names.

#include <string>

#include "engine/core/numerics.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {

// Steps over one flat seen or decided tooth at most, so the result may be another of them. It is
// null when the trace has no further shape.
CShapeBase* CStroke::BoundingShapeAfter(int i) {
  CShapeBase* p = GetShape(i + 1);
  if (p != nullptr) {
    const CNabra* tooth = p->As<CNabra>();
    if (p->Is<CFlatSeen>() || (tooth != nullptr && tooth->Decided != 0)) p = GetShape(i + 2);
  }
  return p;
}

// Each kind of bounding shape supplies its own x. Without such a shape, or with a kind not handled
// here, the trace's last x is used; an empty trace gives 0.
int CStroke::NextShapeBoundaryX(int i, int dotLeft) {
  const int n = PointCount();
  if (n == 0) return 0;
  const int lastX = At(n - 1).x;
  // A shape index computed from a broken shape falls back to the trace's end.
  auto xAt = [&](int index) { return ValidIndex(index) ? At(index).x : lastX; };

  const CShapeBase* p = BoundingShapeAfter(i);
  if (p == nullptr) return lastX;

  if (const CNabra* tooth = p->As<CNabra>()) return xAt(tooth->Tip);
  if (const CLoop* loop = p->As<CLoop>()) {
    // A clockwise loop is bounded by its rightmost x, the other direction by its leftmost.
    return loop->Clockwise != 0 ? MaxXFirst(loop->Start, loop->End, 0)
                                : MinXFirst(loop->Start, loop->End, 0);
  }
  if (const CZigzag* zigzag = p->As<CZigzag>()) {
    return xAt(dotLeft != 0 || PieceMode != 0 ? zigzag->End : zigzag->Start);
  }
  if (const CHeh* heh = p->As<CHeh>()) return xAt(heh->End);
  const CEdgeShape* edge = p->As<CEdgeShape>();
  if (edge == nullptr) return lastX;
  if (edge->ShapeName == u"ALEF_E") return xAt(edge->LastIndex);
  if (edge->ShapeName == u"HEH_E") return GetShapeAnchorPoint(*edge).x;
  if (edge->ShapeName == u"BEH_E") {
    const int t = edge->TailStart;
    // Three cases for the tail: a first measure of -1 takes the tail's start, a loop share under
    // 0.1 takes the x from measure 3, and a larger share takes the rightmost x from the tail's
    // start to the trace's end.
    if (GetEndLoopMeasure(0) == -1.0f) return xAt(t);
    if (InDouble(edge->EndLoopShare) < 0.1) return static_cast<int>(GetEndLoopMeasure(3));
    return ValidIndex(t) ? MaxXFirst(t, n - 1, 0) : lastX;
  }
  if (const CSpecialPoint* turn = SpecialPointFrom(edge->FirstIndex)) return turn->Point.x;
  return xAt(edge->FirstIndex);
}

int CStroke::FirstBoundaryX(const MarkList& marks, int x) {
  return NextShapeBoundaryX(0, HasDotOver(marks, x) ? 1 : 0);
}

// Searches between i and the left end of shape s - 1. Since y grows downwards, the largest y is
// the lowest point. The result is a point index, or -1 when there is no such shape or either end
// is invalid.
int CStroke::LowestIndexBefore(int i, int s) const {
  const CShapeBase* p = GetShape(s - 1);
  if (p == nullptr) return -1;
  int b = -1;
  if (const CNabra* tooth = p->As<CNabra>()) {
    b = tooth->Tip;
  } else if (const CLoop* loop = p->As<CLoop>()) {
    b = loop->End;
  } else if (const CZigzag* zigzag = p->As<CZigzag>()) {
    b = zigzag->End;
  } else if (const CHeh* heh = p->As<CHeh>()) {
    b = heh->End;
  } else if (const CEdgeShape* edge = p->As<CEdgeShape>()) {
    b = edge->LastIndex;
  }
  if (!ValidIndex(b) || !ValidIndex(i)) return -1;
  // The range may run backwards; the lowest point of either order is the same.
  return MaxYFirst(b, i, 1);
}

// Finds where the stroke climbing to the shape passes half its height. The low point is sought
// before the trace's last shape, so the shape passed in has to be that one.
CPoint CStroke::GetShapeAnchorPoint(const CEdgeShape& shape) const {
  CPoint top;
  if (!TopPoint(shape.FirstIndex, shape.LastIndex, &top)) return top;
  const int e = MinYFirst(shape.FirstIndex, shape.LastIndex, 1);
  int k = LowestIndexBefore(shape.FirstIndex, GetShapeCount() - 1);
  if (k == -1) return top;
  // With the low point at y 100 and the top at 40, y becomes 70, and the walk stops at the first
  // point above 70 or at the topmost index e. The returned point pairs that x with the halfway y,
  // so it need not lie on the trace.
  const int64_t y = At(k).y - (int64_t{At(k).y} - top.y) / 2;
  while (k < e && At(k).y >= y) ++k;
  return CPoint{At(k).x, static_cast<int32_t>(y)};
}

std::u16string CStroke::ShapeNameOf(int i) const {
  const CShapeBase* shape = GetShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  return edge != nullptr ? edge->ShapeName : std::u16string();
}

bool CStroke::IsNextRehEnd(int i) const {
  const CShapeBase* shape = GetShape(i + 1);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  return edge != nullptr && edge->ShapeName == u"REH_E";
}

}  // namespace sirwand
