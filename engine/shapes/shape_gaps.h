#pragma once

// The gaps between the shapes already in a trace's middle list, which the
// zigzag and tooth detections scan one by one.

#include <vector>

#include "engine/core/shape_list.h"
#include "engine/core/stroke.h"

namespace sirwand {

// A shape that closes a gap, with the first and last point of its range.
struct GapCloser {
  const CShapeBase* shape;
  int first;
  int last;
};

// Calls scan(position, from, to) for each gap in turn: from the end of the
// start part (point 0 without one) to the first closer, from each closer to
// the next, and from the last closer to the start of the end part (the last
// point without one). scan inserts its shapes at the list position it is
// given and returns the position after them; after each gap the position
// steps over the closer, so that new shapes land between the right
// neighbours.
template <class Scan>
void ScanGaps(CStroke& stroke, const std::vector<GapCloser>& closers, Scan scan) {
  const int n = stroke.PointCount();
  if (n == 0) return;
  const CShapeList& list = stroke.MiddleShapes;
  int from = stroke.StartPartEnd == -1 ? 0 : stroke.StartPartEnd;
  int position = 0;
  for (const GapCloser& closer : closers) {
    scan(position, from, closer.first);
    position = list.GetCount();
    for (int i = 0; i < list.GetCount(); ++i) {
      if (list.Shapes[static_cast<size_t>(i)].get() == closer.shape) position = i + 1;
    }
    from = closer.last;
  }
  scan(position, from, stroke.EndPartStart == -1 ? n - 1 : stroke.EndPartStart);
}

}  // namespace sirwand
