#pragma once

// The 15 shape features that main traces and marks share: the box features
// (0..6) and the eight-bin direction histogram (7..14). Float 15 is never
// written.

#include <cstdint>
#include <vector>

#include "engine/core/point.h"

namespace sirwand {

struct TraceBox {
  int32_t MinX = 0;
  int32_t MaxX = 0;
  int32_t MinY = 0;
  int32_t MaxY = 0;
};

// The box of the points; all zero when there are none.
TraceBox MeasureBox(const std::vector<CPoint>& points);

// Width or height of a box side as a float (largest minus smallest, not plus one).
float BoxExtent(int32_t low, int32_t high);

// Stores a box in the fields that traces and marks share: MinX, MaxX, MinY,
// MaxY, BoxWidth and BoxHeight.
template <class Owner>
void StoreBox(Owner& owner, const TraceBox& box) {
  owner.MinY = box.MinY;
  owner.MaxY = box.MaxY;
  owner.MaxX = box.MaxX;
  owner.MinX = box.MinX;
  owner.BoxWidth = BoxExtent(box.MinX, box.MaxX);
  owner.BoxHeight = BoxExtent(box.MinY, box.MaxY);
}

// Features 0..6 from the box and the first and last points, in float with the
// reciprocals 1/W and 1/H taken first (W and H are the box sides plus one):
// 0 log(W / H) (quotient in float, logarithm in double); 1..6 a coordinate
// difference moved one away from zero, times 1/W or 1/H. Without points the
// features that need a first and a last point are 0.
void WriteBoxFeatures(const std::vector<CPoint>& points, const TraceBox& box, float* features);

// Features 7..14: the weight |dx| + |dy| of every step added to the bin of its
// direction (bin k covers k * 45 degrees up to (k + 1) * 45 degrees from the
// direction right towards down), each bin times 1 / total. Returns the index
// of the point from which the trace first moves left, or -1.
int WriteDirectionHistogram(const std::vector<CPoint>& points, float* features);

}  // namespace sirwand
