// Edge shapes on a trace: adding them to the start and end lists, the start
// angle weights, and which shapes open like a loop.

#include <memory>
#include <utility>

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {

// Spreads the reading of a trace's start over its shapes: weights taken from the angle of its
// first stretch, shape lists that take ownership of what is added, and a test for starts that open
// like a loop. The angle runs from point 0 to the first special point, and only a special point of
// kind sp0 counts. The loop test reads the shape's type or name first and searches the trace for a
// counter-clockwise loop only when these leave the answer open.
void CEdgeShape::SetStartAngleWeights(const CStroke& stroke) {
  const CSpecialPoint* first = stroke.SpecialPointAfter(0);
  if (first == nullptr || !first->IsKind(u"sp0")) return;
  if (stroke.PointCount() == 0 || !stroke.ValidIndex(first->Index)) return;
  const CPoint& start = stroke.At(0);
  const CPoint& turn = stroke.At(first->Index);
  const float r = VectorAngle(static_cast<float>(int64_t{turn.x} - start.x),
                              static_cast<float>(int64_t{turn.y} - start.y));
  // Leaving here or above keeps both weights as they were; they are reset only once the angle is
  // usable.
  if (!(r > 0.0f)) return;
  ToothStartWeight = 1.0f;
  HahStartWeight = 1.0f;
  const float sixth = (1.0f / 6.0f) * kPi;
  const float third = (1.0f / 3.0f) * kPi;
  const float sixteenth = 0.0625f * kPi;
  if (r < sixth) {
    ToothStartWeight = 0.0f;
  } else if (r < third) {
    // Rises from 0 at π/6 to 1 at π/3: r = π/4 gives 1 - (π/12)/(π/6) = 0.5.
    ToothStartWeight = 1.0f - (third - r) / sixth;
  } else if (r < kPi * 0.5f - sixteenth) {
    // Falls from 1 at π/3 to 0 at 7π/16, so the branches join without a jump.
    HahStartWeight = 1.0f - (r - third) / (sixth - sixteenth);
  } else {
    HahStartWeight = 0.0f;
  }
}

void CStroke::AddStartShape(std::unique_ptr<CEdgeShape> shape) { StartShapes.Add(std::move(shape)); }

void CStroke::AddEndShape(std::unique_ptr<CEdgeShape> shape) { EndShapes.Add(std::move(shape)); }

int CStroke::FirstLeftwardIndex() const {
  const int n = PointCount();
  for (int i = 1; i <= StartPartEnd && i < n; ++i) {
    // The point before the first one left of point 0: x values 5, 7, 6, 4 give 2.
    if (At(i).x < At(0).x) return i - 1;
  }
  return StartPartEnd;
}

bool CShapeBase::IsLoopLikeStart(const CShapeBase* shape, const CStroke* stroke) {
  if (shape == nullptr) return false;
  if (const CLoop* loop = shape->As<CLoop>()) return loop->Clockwise == 0;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (edge == nullptr) return false;
  if (edge->ShapeName == u"MEEM_S") return true;
  if (edge->ShapeName != u"EIN_S") return false;
  if (edge->HookStart != 0) return true;
  if (stroke == nullptr) return false;
  const std::unique_ptr<CLoop> loop = stroke->FindCounterLoopBetween(0, stroke->PointCount() - 1);
  return loop != nullptr && loop->Accepted != 0 && loop->Start < edge->LastIndex;
}

}  // namespace sirwand
