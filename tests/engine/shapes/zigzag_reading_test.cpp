// The letter pass's reading of a zigzag: which mark it takes, and so which
// letter of the hah family it reads.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "tests/support/mark_builder.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeMark;

// A hah's head written at the end of a piece: the pen comes in along the
// line (points 0..1), rises left to the head's top (2), runs right to the
// head's end (3, the zigzag is 2..3) and drops into the bowl (4, 5). With
// `backRight` the bowl swings back right under the head to end at x 112,
// right of the run's end at 100, as a final hah's bowl is written; without
// it the tail ends down at the left.
std::vector<CPoint> FinalHah(bool backRight) {
  std::vector<CPoint> points = {{140, 50}, {110, 50}, {88, 38}, {100, 44}, {84, 60}};
  if (backRight) points.insert(points.end(), {{86, 74}, {112, 76}});
  else points.push_back({70, 80});
  return points;
}

struct FinalHahCase {
  const char* Name;
  bool BackRight;
  int MarkX, MarkY;  // MarkX 0: no mark
  char16_t Letter;
  bool Taken = true;  // the mark goes to the hah
};

class FinalHahMarkTest : public testing::TestWithParam<FinalHahCase> {};

TEST_P(FinalHahMarkTest, TheDotOfTheLastLetterIsRead) {
  const FinalHahCase& c = GetParam();
  SCOPED_TRACE(c.Name);
  auto trace = testkit::MakeStroke(FinalHah(c.BackRight));
  trace->MarksOpen = 1;
  CZigzag* zigzag = AddShape(trace->MiddleShapes, testkit::MakeZigzag(2, 3));
  MarkList marks;
  if (c.MarkX != 0) marks.push_back(MakeMark({{c.MarkX - 1, c.MarkY - 1}, {c.MarkX + 1, c.MarkY + 1}}, u"."));
  trace->AddZigzagReading(0, marks);
  ASSERT_FALSE(zigzag->Final.Empty());
  EXPECT_EQ(zigzag->Final.Texts[0], std::u16string(1, c.Letter));
  if (c.MarkX != 0) {
    EXPECT_EQ(marks.front()->Used, c.Taken ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinalHahMarkTest,
    testing::Values(
        // The bowl swinging back right: the dot inside it, left or right of
        // the run's end, is a jeem's; the dot over the head a khah's.
        FinalHahCase{"jeem, dot right of the run's end", true, 104, 66, u'ج'},
        FinalHahCase{"jeem, dot left of the run's end", true, 94, 66, u'ج'},
        FinalHahCase{"khah, dot over the head", true, 96, 30, u'خ'},
        FinalHahCase{"hah, no mark", true, 0, 0, u'ح'},
        // A tail ending down at the left is searched as it always was.
        FinalHahCase{"jeem, tail ending left", false, 90, 66, u'ج'},
        FinalHahCase{"khah, tail ending left", false, 96, 30, u'خ'},
        // A dot beyond the bowl's right end belongs to a letter before: the
        // hah stays bare and the mark stays free.
        FinalHahCase{"dot right of the bowl", true, 125, 30, u'ح', false}));

}  // namespace
}  // namespace sirwand
