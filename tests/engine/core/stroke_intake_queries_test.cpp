#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/stroke.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

// The end shape spans (100, 0), (80, 30), (60, 15): top 0, bottom 30, so the
// thirds are 10 high and the zone's left edge is 60 - 10 / 2 = 55.
std::unique_ptr<CStroke> TraceWithEnd() {
  auto trace = testkit::MakeStroke({{120, 15}, {100, 0}, {80, 30}, {60, 15}});
  testkit::AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 1, 3, *trace));
  return trace;
}

struct ZoneCase {
  const char* Name;
  int X, Y;
  bool Over;
};

class EndZoneTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(EndZoneTest, UpperAndLowerThirdsWidenedToTheLeft) {
  const ZoneCase& c = GetParam();
  EXPECT_EQ(TraceWithEnd()->IsOverEndZone(c.X, c.Y), c.Over) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndZoneTest,
    testing::Values(ZoneCase{"lower third at the left edge", 55, 25, true},
                    ZoneCase{"lower third left of the edge", 50, 25, false},
                    ZoneCase{"below, on the 45-degree line", 50, 35, true},
                    ZoneCase{"lower third starts at two thirds", 70, 20, true},
                    ZoneCase{"middle third", 80, 15, false},
                    ZoneCase{"upper third ends at one third", 70, 10, true},
                    ZoneCase{"above, on the 45-degree line", 50, 5, true},
                    ZoneCase{"above, past the 45-degree line", 49, 5, false}));

TEST(EndZoneTest, NoEndShapeNoZone) {
  auto trace = testkit::MakeStroke({{120, 15}, {100, 0}, {80, 30}, {60, 15}});
  EXPECT_FALSE(trace->IsOverEndZone(80, 5));
}

TEST(EndZoneTest, AFlatEndShapeTakesTheHeightOfTheWholeTrace) {
  // The end shape over (80, 30), (60, 30) is flat; the trace reaches y = 0.
  auto trace = testkit::MakeStroke({{120, 15}, {100, 0}, {80, 30}, {60, 30}});
  testkit::AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 2, 3, *trace));
  EXPECT_TRUE(trace->IsOverEndZone(70, 5));
  EXPECT_FALSE(trace->IsOverEndZone(70, 15));
}

// A start that leaves to the right, turns at (112, 40) and crosses back over
// the start's vertical line above it, then runs on to the left.
std::vector<CPoint> HookedStart(CPoint second) {
  return {{100, 50}, second, {112, 40}, {105, 36}, {95, 35}, {80, 36}, {60, 40}};
}

TEST(LeadingHookTest, ShortHookBackAcrossTheStartLine) {
  auto trace = testkit::MakeStroke(HookedStart({110, 45}));
  ASSERT_FALSE(trace->SpecialPoints.empty());
  ASSERT_TRUE(trace->SpecialPoints[0].IsKind(u"sp1"));
  int end = -1;
  EXPECT_TRUE(trace->HasLeadingHook(&end));
  EXPECT_EQ(end, 2);
}

TEST(LeadingHookTest, AClockwiseBulgeIsNoHook) {
  // The first arc bulges to the clockwise side of its chord by 0.49.
  auto trace = testkit::MakeStroke(HookedStart({112, 50}));
  ASSERT_TRUE(trace->SpecialPoints[0].IsKind(u"sp1"));
  EXPECT_FALSE(trace->HasLeadingHook(nullptr));
}

TEST(LeadingHookTest, ComingBackBelowTheStartIsNoHook) {
  auto trace = testkit::MakeStroke({{100, 30}, {110, 25}, {112, 20}, {105, 40}, {95, 45}, {80, 46}});
  EXPECT_FALSE(trace->HasLeadingHook(nullptr));
  EXPECT_FALSE(testkit::MakeStroke({{100, 50}, {60, 50}})->HasLeadingHook(nullptr));
}

}  // namespace
}  // namespace sirwand
