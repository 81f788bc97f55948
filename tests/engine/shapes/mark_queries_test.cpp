#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"
#include "tests/support/mark_builder.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStraightMark;
using testkit::RecognizerOnTrace;

// Marks of 4 x 0 pixels whose x centres are at the given values.
MarkList MarksCentredAt(const std::vector<int>& centres) {
  MarkList marks;
  for (int c : centres) marks.push_back(MakeStraightMark(c - 2, 10, 4, 0, u"."));
  return marks;
}

TEST(MarkQueriesTest, FindOverRangeTakesTheOuterFreeMarkAndMarksItUsed) {
  const auto trace = testkit::MakeStroke({{100, 50}, {0, 50}});
  MarkList marks = MarksCentredAt({40, 60, 90, 50});
  marks[3]->Used = 1;  // a used mark at 50 is passed over

  CDiacretic* right = trace->FindDiacriticOver(marks, 70, 30);
  ASSERT_EQ(right, marks[1].get());
  EXPECT_EQ(right->Used, 1);
  CDiacretic* left = trace->FindLeftDiacriticOver(marks, 70, 30);
  ASSERT_EQ(left, marks[0].get());
  EXPECT_EQ(left->Used, 1);
  // Both taken now: nothing free is left in the range.
  EXPECT_EQ(trace->FindDiacriticOver(marks, 70, 30), nullptr);
  EXPECT_EQ(marks[2]->Used, 0);
}

TEST(MarkQueriesTest, RangeBoundsAreInclusiveAndTiesGoToTheFirstMark) {
  const auto trace = testkit::MakeStroke({{100, 50}, {0, 50}});
  MarkList marks = MarksCentredAt({30, 70, 70});
  EXPECT_EQ(trace->FindDiacriticOver(marks, 70, 30), marks[1].get());
  marks[1]->Used = 0;
  EXPECT_EQ(trace->FindLeftDiacriticOver(marks, 70, 30), marks[0].get());
}

TEST(MarkQueriesTest, DotOverLeavesTheMarkFree) {
  const auto trace = testkit::MakeStroke({{100, 50}, {0, 50}});
  MarkList marks = MarksCentredAt({40});
  EXPECT_TRUE(trace->HasDotOver(marks, 45));
  EXPECT_EQ(marks[0]->Used, 0);
  EXPECT_FALSE(trace->HasDotOver(marks, 30));
  marks[0]->Symbol = std::u16string(u"-");
  EXPECT_FALSE(trace->HasDotOver(marks, 45));
}

TEST(MarkQueriesTest, AboveTheTraceWhereItReachesTheMarkCentre) {
  // A trace falling from (100, 50) to (0, 100): at x = 50 it is at y = 75.
  const auto trace = testkit::MakeStroke({{100, 50}, {50, 75}, {0, 100}});
  const auto above = MakeStraightMark(48, 70, 4, 4);  // centre (50, 72)
  const auto below = MakeStraightMark(48, 76, 4, 4);  // centre (50, 78)
  EXPECT_TRUE(trace->IsDiacriticAboveTrace(0, 2, above.get()));
  EXPECT_FALSE(trace->IsDiacriticAboveTrace(0, 2, below.get()));
  EXPECT_FALSE(trace->IsDiacriticAboveTrace(0, 2, nullptr));
  // A range that never reaches the mark's x gives no height at all.
  EXPECT_FALSE(trace->IsDiacriticAboveTrace(0, 0, above.get()));
  EXPECT_TRUE(trace->IsDiacriticAbove(73, above.get()));
  EXPECT_FALSE(trace->IsDiacriticAbove(72, above.get()));
}

TEST(MarkQueriesTest, FreeMarkInRangeDefaultsToTheTraceExtent) {
  RecognizerOnTrace r({{100, 50}, {20, 50}});
  r.AddMark(MakeStraightMark(108, 10, 4, 0, u"."));  // centre 110: outside
  EXPECT_FALSE(r.recognizer.HasFreeMarkInRange(-1, -1));
  r.AddMark(MakeStraightMark(18, 10, 4, 0, u"."));  // centre 20: on the edge
  EXPECT_TRUE(r.recognizer.HasFreeMarkInRange(-1, -1));
  r.recognizer.Marks[1]->Used = 1;
  EXPECT_FALSE(r.recognizer.HasFreeMarkInRange(-1, -1));
  EXPECT_TRUE(r.recognizer.HasFreeMarkInRange(120, 100));
  EXPECT_EQ(r.recognizer.Marks[0]->Used, 0);
}

}  // namespace
}  // namespace sirwand
