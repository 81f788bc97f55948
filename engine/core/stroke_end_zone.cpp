// Whether the centre of a new ink record lies over the zone of a trace's end
// shape: the upper and lower thirds of the end shape's height, widened to the
// left at 45 degrees. The intake uses it to tell a mark written after the
// trace from the next piece of the word.

#include <algorithm>

#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"

namespace sirwand {

bool CStroke::IsOverEndZone(int x, int y) const {
  const CShapeBase* shape = EndShapes.GetAt(0);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || PointCount() == 0) return false;
  const int first = std::max(edge->FirstIndex, 0);
  const int last = std::min(edge->LastIndex, PointCount() - 1);
  if (first > last) return false;

  int64_t left = MinXFirst(first, last, 0);
  int64_t top = MinYFirst(first, last, 0);
  int64_t bottom = MaxYFirst(first, last, 0);
  if (top == bottom) {
    top = MinYFirst(-1, -1, 0);
    bottom = MaxYFirst(-1, -1, 0);
  }
  const int64_t third = (bottom - top) / 3;
  left -= third / 2;
  const int64_t px = x;
  const int64_t py = y;
  if (py >= top + 2 * third) return px >= left || py >= bottom + (left - px);
  if (py <= top + third) return px >= left || (top + third) - py >= left - px;
  return false;
}

}  // namespace sirwand
