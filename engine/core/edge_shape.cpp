/*
 * Stores an edge shape's name, point range and analysis results, and derives the horizontal extent
 * of that range from the trace.
 */
#include "engine/core/edge_shape.h"

#include <algorithm>

#include "engine/core/stroke.h"

namespace sirwand {

void CEdgeShape::SetShape(const std::u16string& name, int first, int last, const CStroke& stroke) {
  ShapeName = name;
  FirstIndex = first;
  LastIndex = last;
  const int n = stroke.PointCount();
  // FirstIndex and LastIndex keep the values as given; only the scan is clamped. With 40 points,
  // -2..50 scans 0..39.
  const int from = std::max(first, 0);
  const int to = std::min(last, n - 1);
  // Also holds for a stroke without points, where to is -1, so Points is not indexed when empty.
  if (from > to) {
    RangeMaxX = 0;
    RangeMinX = 0;
    return;
  }
  RangeMaxX = RangeMinX = stroke.Points[static_cast<size_t>(from)].x;
  for (int i = from + 1; i <= to; ++i) {
    const int32_t x = stroke.Points[static_cast<size_t>(i)].x;
    RangeMaxX = std::max(RangeMaxX, x);
    RangeMinX = std::min(RangeMinX, x);
  }
}

void CEdgeShape::SetWeights(float noon, float dal, float reh, float waw, float feh, float lam,
                            int tailFound, int flatBeforeTail, int toothBeforeTail,
                            int twoLetterEnd, int endLoop) {
  NoonWeight = noon;
  DalWeight = dal;
  RehWeight = reh;
  WawWeight = waw;
  FehWeight = feh;
  LamWeight = lam;
  TailFound = tailFound;
  FlatBeforeTail = flatBeforeTail;
  ToothBeforeTail = toothBeforeTail;
  TwoLetterEnd = twoLetterEnd;
  EndLoop = endLoop;
}

}  // namespace sirwand
