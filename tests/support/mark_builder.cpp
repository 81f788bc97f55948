/*
 * Builds marks from raw points, computing their features before handing them over, so a test can
 * use them without a further step.
 */
#include "tests/support/mark_builder.h"

#include <utility>

#include "tests/support/trace_builder.h"

namespace sirwand::testkit {

std::unique_ptr<CDiacretic> MakeMark(std::vector<CPoint> points, const std::u16string& symbol) {
  auto mark = std::make_unique<CDiacretic>(std::move(points));
  mark->ComputeFeatures();
  mark->Symbol = symbol;
  return mark;
}

std::unique_ptr<CDiacretic> MakeStraightMark(int x, int y, int width, int height,
                                             const std::u16string& symbol) {
  // Width and height are offsets: (10, 20, 30, 0) gives a line from (10, 20) to (40, 20).
  return MakeMark(PolylinePoints({{x, y}, {x + width, y + height}}, 1), symbol);
}

}  // namespace sirwand::testkit
