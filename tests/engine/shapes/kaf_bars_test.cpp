/*
 * Checks how a bar-like mark is recognised and turned into the letter kaf on the shape beneath it.
 * IsKafBar judges a single mark, NextKafBar steps through the bars from left to right, and
 * AttachKafBars runs the whole pass, flagging the marks it takes and updating the shapes. The
 * position is kept in KafCursor, which is -1 before a pass and again after it. The last table sets
 * the letter directly through SetShapeLetter.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "tests/support/mark_builder.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeMark;
using testkit::MakeStraightMark;

struct BarCase {
  const char* Name;
  std::vector<CPoint> Points;
  const char16_t* Symbol;
  bool IsBar;
};

class KafBarShapeTest : public testing::TestWithParam<BarCase> {};

TEST_P(KafBarShapeTest, DashOrRisingShallowAlefOfAtLeastTwentyPixels) {
  const BarCase& c = GetParam();
  const auto mark = MakeMark(c.Points, c.Symbol);
  EXPECT_EQ(CZigzag::IsKafBar(*mark), c.IsBar) << c.Name;
}

// Length here is the difference between the ends, so x 0 to 19 is 19 and fails. Screen y grows
// downward, so going from y 10 to y 0 is rising. The dot is 25 long, but its symbol rules it out.
INSTANTIATE_TEST_SUITE_P(
    Table, KafBarShapeTest,
    testing::Values(BarCase{"dash of 19", {{0, 0}, {10, 0}, {19, 0}}, u"-", false},
                    BarCase{"dash of 20", {{0, 0}, {10, 0}, {20, 0}}, u"-", true},
                    BarCase{"rising shallow alef", {{0, 10}, {20, 0}}, u"ا", true},
                    BarCase{"falling alef", {{0, 0}, {20, 10}}, u"ا", false},
                    BarCase{"rising steep alef", {{0, 30}, {10, 0}}, u"ا", false},
                    BarCase{"long dot", {{0, 0}, {25, 0}}, u".", false}));

// A trace along y = 50 with two teeth, tips at (85, 30) and (55, 30).
std::unique_ptr<CStroke> TwoTeeth() {
  auto trace = testkit::MakeStroke(
      {{100, 50}, {90, 50}, {85, 30}, {80, 50}, {60, 50}, {55, 30}, {50, 50}, {30, 50}});
  // The arguments are the indices of the tips: point 2 is (85, 30) and point 5 is (55, 30). The
  // right tooth therefore becomes shape 0 and the left one shape 1.
  AddShape(trace->MiddleShapes, testkit::MakeNabra(2));
  AddShape(trace->MiddleShapes, testkit::MakeNabra(5));
  return trace;
}

TEST(KafBarPassTest, BarsGoLeftToRightToTheNearestTooth) {
  auto trace = TwoTeeth();
  MarkList marks;
  // Each bar starts just above a tooth's tip and runs 24 pixels right. The
  // left bar lies over the right tooth's range, so it must be taken first
  // for the right bar to find that range free of other marks.
  marks.push_back(MakeStraightMark(86, 25, 24, 0, u"-"));
  marks.push_back(MakeStraightMark(56, 24, 24, 0, u"-"));
  marks.push_back(MakeStraightMark(150, 70, 3, 3, u"."));
  CZigzag scratch(-1, -1);
  scratch.AttachKafBars(*trace, marks);
  // The bars were added right one first, matching the order of the teeth, so one index serves both
  // the shape and its mark.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(trace->GetShape(i)->Final.Count(), 1u) << i;
    EXPECT_EQ(trace->GetShape(i)->Final.Texts[0], u"ك") << i;
    EXPECT_EQ(marks[i]->KafBar, 1) << i;
    EXPECT_EQ(marks[i]->Used, 1) << i;
  }
  EXPECT_EQ(marks[2]->Used, 0);
  EXPECT_EQ(scratch.KafCursor, -1);
  // Teeth are not edge shapes: the trace's kaf flags stay clear.
  EXPECT_EQ(trace->KafOnStart, 0);
  EXPECT_EQ(trace->KafOnEnd, 0);
}

TEST(KafBarPassTest, BarFarFromEveryShapeAttachesNowhere) {
  auto trace = TwoTeeth();
  MarkList marks;
  marks.push_back(MakeStraightMark(150, 0, 24, 0, u"-"));
  CZigzag scratch(-1, -1);
  scratch.AttachKafBars(*trace, marks);
  EXPECT_EQ(marks[0]->KafBar, 0);
  EXPECT_EQ(marks[0]->Used, 0);
  EXPECT_TRUE(trace->GetShape(0)->Final.Empty());
}

TEST(KafBarPassTest, BarsWithTheSameCentreAreVisitedOnce) {
  auto trace = TwoTeeth();
  MarkList marks;
  marks.push_back(MakeStraightMark(86, 25, 24, 0, u"-"));
  marks.push_back(MakeStraightMark(86, 20, 24, 0, u"-"));
  CZigzag scratch(-1, -1);
  // Both bars run from x 86 to 110 and differ in height alone. The cursor moves on by centre x,
  // here 98, so the first in the list is returned and the second is passed over. The null that
  // ends the pass also resets the cursor.
  EXPECT_EQ(scratch.NextKafBar(*trace, marks), marks[0].get());
  EXPECT_EQ(scratch.NextKafBar(*trace, marks), nullptr);
  EXPECT_EQ(scratch.KafCursor, -1);
}

TEST(KafBarPassTest, IsolatedBehOnlyNotesTheKaf) {
  auto trace = testkit::MakeStroke({{100, 50}, {80, 52}, {60, 50}});
  auto* beh = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_I", 0, 2, *trace));
  // Two candidates make a replacement visible: had the kaf overwritten the reading, the count
  // would no longer be 2.
  testkit::SetFinal(*beh, {{u"ب", 0.6f}, {u"ن", 0.4f}});
  MarkList marks;
  marks.push_back(MakeStraightMark(101, 44, 24, 0, u"-"));
  CZigzag scratch(-1, -1);
  scratch.AttachKafBars(*trace, marks);
  EXPECT_EQ(beh->HoldsKaf, 1);
  ASSERT_EQ(beh->Final.Count(), 2u);
  EXPECT_EQ(beh->Final.Texts[0], u"ب");
  EXPECT_EQ(marks[0]->KafBar, 1);
  // An isolated shape is both the start and the end of its trace.
  EXPECT_EQ(trace->KafOnStart, 1);
  EXPECT_EQ(trace->KafOnEnd, 1);
}

struct KafLetterCase {
  float HahTailWeight;
  int TwoLetterEnd;
  std::u16string Reading;  // the final reading afterwards
};

class KafOnBehEndTest : public testing::TestWithParam<KafLetterCase> {};

TEST_P(KafOnBehEndTest, KafAloneOrKafAlefOrKept) {
  const KafLetterCase& c = GetParam();
  auto trace = testkit::MakeStroke({{100, 50}, {80, 70}, {60, 50}});
  auto* end = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 0, 2, *trace));
  testkit::SetFinal(*end, {{u"ن", 1.0f}});
  end->HahTailWeight = c.HahTailWeight;
  end->TwoLetterEnd = c.TwoLetterEnd;
  // The end shape is the trace's sole shape, so it has index 0. HoldsKaf is set in all three
  // cases, even where the reading is kept.
  trace->SetShapeLetter(0, u"ك");
  EXPECT_EQ(end->HoldsKaf, 1);
  ASSERT_EQ(end->Final.Count(), 1u);
  EXPECT_EQ(end->Final.Texts[0], c.Reading);
  EXPECT_EQ(end->Final.Scores[0], 1.0f);
}

// A hah tail weight of exactly 0.5 still gives kaf alone; 0.51 is over one half and gives kaf with
// alef. With TwoLetterEnd set the old reading stays, even at 0.9.
INSTANTIATE_TEST_SUITE_P(Table, KafOnBehEndTest,
                         testing::Values(KafLetterCase{0.5f, 0, u"ك"}, KafLetterCase{0.51f, 0, u"كا"},
                                         KafLetterCase{0.9f, 1, u"ن"}));

}  // namespace
}  // namespace sirwand
