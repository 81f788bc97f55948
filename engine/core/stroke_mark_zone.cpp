#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"

namespace sirwand {

// The zone is a band of width 2h under the trace's top point (for marks above
// the letters) or over its bottom point (for marks below), widening at 45
// degrees on both sides. Only a hamza or a dash is looked for above, only a
// hamza below.
bool CStroke::IsInShapeZone(const CDiacretic& mark, int x, int y, int wholeWidth) const {
  if (Points.empty()) return false;
  const CPoint top = At(MinYFirst(-1, -1, 1));
  const CPoint bottom = At(MaxYFirst(-1, -1, 1));
  const int64_t d = static_cast<int64_t>(Distance(top.x, top.y, bottom.x, bottom.y) * 0.33333334f);
  const int64_t h = d / 2;
  const int64_t line1 = top.y + d;
  const int64_t line2 = top.y + 2 * d;
  const int64_t px = x;
  const int64_t py = y;

  if (py < line2) {
    if (py > line1) return false;
    if (mark.Symbol != u"\u0621" && mark.Symbol != u"-") return false;
    const int64_t left = top.x - h;
    const int64_t right = top.x + h;
    if (left <= px && px < right) return true;
    if (wholeWidth == 0) return true;
    if (px < left) return py <= line1 - (left - px);
    return py <= line1 - (px - right);
  }
  if (mark.Symbol != u"\u0621") return false;
  const int64_t left = bottom.x - h;
  const int64_t right = bottom.x + h;
  if (left <= px && px < right) return true;
  if (wholeWidth == 0) return true;
  if (px < left) return py >= line2 + (left - px);
  return py >= line2 + (px - right);
}

}  // namespace sirwand
