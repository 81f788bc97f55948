// How deep the trace dips between a shape and its neighbours: the letter
// rules tell a tooth from a lam, and a deep beh from a shallow one, by it.

#include <cstdint>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {
namespace {

enum Sides { kNone = 0, kBefore = 1, kAfter = 2, kBoth = 3 };

bool EndsWith(const std::u16string& name, char16_t c) { return !name.empty() && name.back() == c; }

// Where shape i is measured from, and which of its depths are written.
Sides MeasuringPoint(const CStroke& trace, const CShapeBase& shape, int* m) {
  const int n = trace.PointCount();
  if (const CEdgeShape* edge = shape.As<CEdgeShape>()) {
    if (EndsWith(edge->ShapeName, u'S') || EndsWith(edge->ShapeName, u'I')) {
      *m = 0;
      return kAfter;
    }
    if (edge->ShapeName == u"BEH_E") {
      *m = edge->TailStart;
      return kBoth;
    }
    if (edge->ShapeName == u"ALEF_E") {
      *m = n - 1;
      return kBefore;
    }
    return kNone;
  }
  if (const CNabra* tooth = shape.As<CNabra>()) {
    *m = tooth->Tip;
    return kBoth;
  }
  if (const CLoop* loop = shape.As<CLoop>()) {
    if (loop->TurnFlag == 0 && loop->Clockwise == 0) return kNone;
    *m = loop->FarIndex;
    return kBoth;
  }
  if (const CZigzag* zigzag = shape.As<CZigzag>()) {
    if (!(zigzag->ToothScore > 0.0f)) return kNone;
    *m = trace.MinYFirst(zigzag->Start, zigzag->End, 1);  // the topmost point, first of equal
    return kBoth;
  }
  if (const CHeh* heh = shape.As<CHeh>()) {
    *m = heh->End;
    return kBoth;
  }
  return kNone;
}

// The point where a neighbouring shape meets the measured one: its right
// end for the shape after it (after = true), its left end for the one
// before; -1 for a kind without one.
int Boundary(const CShapeBase& shape, bool after) {
  if (const CNabra* tooth = shape.As<CNabra>()) return tooth->Tip;
  if (const CLoop* loop = shape.As<CLoop>()) return after ? loop->Start : loop->End;
  if (const CZigzag* zigzag = shape.As<CZigzag>()) return after ? zigzag->Start : zigzag->End;
  if (const CHeh* heh = shape.As<CHeh>()) return after ? heh->Start : heh->End;
  if (const CEdgeShape* edge = shape.As<CEdgeShape>()) return after ? edge->FirstIndex : edge->LastIndex;
  return -1;
}

}  // namespace

void CStroke::MeasureShapeHeights() {
  const int count = GetShapeCount();
  const int n = PointCount();
  for (int i = 0; i < count; ++i) {
    CShapeBase* shape = GetShape(i);
    if (shape == nullptr) continue;
    int m = -1;
    const Sides sides = MeasuringPoint(*this, *shape, &m);
    // A measuring point that a rule left outside the points gives no depth.
    if (sides == kNone || !ValidIndex(m)) continue;
    const int64_t y = At(m).y;
    if (sides & kBefore) {
      const CShapeBase* before = GetShape(i - 1);
      const int b = before != nullptr ? Boundary(*before, false) : -1;
      int32_t depth = -1;
      if (ValidIndex(b)) {
        const int64_t d = MaxYFirst(b, m, 0) - y;
        if (d > 0) depth = static_cast<int32_t>(d);
      }
      shape->DepthBefore = depth;
    }
    if (sides & kAfter) {
      const CShapeBase* after = GetShape(i + 1);
      const int b = after != nullptr ? Boundary(*after, true) : n - 1;
      int32_t depth = -1;
      if (ValidIndex(b)) {
        const int64_t d = MaxYFirst(m, b, 0) - y;
        if (d >= 1) depth = static_cast<int32_t>(d);
      }
      shape->DepthAfter = depth;
    }
  }
}

}  // namespace sirwand
