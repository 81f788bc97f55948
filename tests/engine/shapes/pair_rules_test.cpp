#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;

// An ain loop over points 1..4 (x 30..70) and, after it, a meem loop over
// points 5..8 (x 20..45) whose right side reaches back under the ain's left
// part, as the pen writes a medial ain-meem.
std::unique_ptr<CStroke> AinThenMeem() {
  return testkit::MakeStroke({{100, 50}, {50, 50}, {30, 30}, {50, 10}, {70, 30},
                              {40, 60}, {20, 40}, {35, 20}, {45, 40}, {0, 50}});
}

// The pair rule reads the ain and the meem as one heh (or ain-meem) on the
// ain and leaves the meem loop with the taken-over reading only. The meem
// keeps its place among the mark references: the letters of "عم" are still
// two, and a mark over the meem is still looked for over the meem.
TEST(AinMeemPairTest, TheMeemLoopKeepsItsMarkReference) {
  auto trace = AinThenMeem();
  CShapeBase* ain = AddShape(trace->MiddleShapes, testkit::MakeLoop(1, 4, 1));
  CShapeBase* meem = AddShape(trace->MiddleShapes, testkit::MakeLoop(5, 8, 0));
  testkit::SetFinal(*ain, {{u"\u0639", 1.0f}});
  testkit::SetFinal(*meem, {{u"\u0645", 1.0f}});
  ain->RefX = 50;
  ain->RefY = 30;
  meem->RefX = 32;
  meem->RefY = 60;

  trace->ApplyPairRules();

  testkit::ExpectReadings(ain->Final, {{u"\u0647", 0.7f}, {u"\u0639\u0645", 0.3f}});
  testkit::ExpectReadings(meem->Final, {{std::u16string(1, AbsorbedShapeCode), 1.0f}});
  EXPECT_EQ(meem->Absorbed, 0);
  EXPECT_EQ(trace->LamMeemPair, 0);

  const MarkList marks;
  trace->AttachDiacriticsToShapes(marks);
  EXPECT_EQ(trace->ProfileX, (std::vector<int32_t>{50, 32}));
}

}  // namespace
}  // namespace sirwand
