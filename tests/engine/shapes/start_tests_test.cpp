// Shape tests on the size and start of a trace, its special points and the
// seen-like tooth at its start.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/letter_codes.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/mark_builder.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeMark;
using testkit::MakeStroke;

TEST(StartTests, IsDot) {
  struct Case {
    int width;
    int height;
    int size;
    bool dot;
  };
  const Case cases[] = {
      {6, 6, -1, true}, {7, 6, -1, false}, {6, 7, -1, false}, {9, 9, 10, true},
      {11, 2, 10, false}, {6, 6, 1, true}, {7, 0, 1, false},
  };
  for (const Case& c : cases) {
    auto stroke = MakeStroke({{0, 0}, {c.width, c.height}});
    stroke->ComputeBoxFeatures();
    EXPECT_EQ(stroke->IsDot(c.size), c.dot) << c.width << "x" << c.height << " size " << c.size;
  }
}

TEST(StartTests, ChordOfTheWholeTrace) {
  EXPECT_TRUE(MakeStroke({{0, 10}, {5, 0}, {20, 10}})->StartsBelowEnd());
  EXPECT_FALSE(MakeStroke({{0, 5}, {20, 10}})->StartsBelowEnd());
  // Flat: ending left of the start, less high than long.
  EXPECT_TRUE(MakeStroke({{50, 10}, {20, 30}, {10, 20}})->IsFlatChord());
  EXPECT_FALSE(MakeStroke({{50, 10}, {10, 50}})->IsFlatChord());  // as high as long
  EXPECT_FALSE(MakeStroke({{10, 10}, {50, 11}})->IsFlatChord());  // ends right
  EXPECT_FALSE(MakeStroke({})->IsFlatChord());
}

TEST(StartTests, SlopedBodyAtItsBoundary) {
  // The chord from the leftmost to the rightmost point has length^2 200; the
  // point between lies 46 / 200 (0.23f, above 0.23 in double) or 44 / 200
  // off it. Written from the left the bulge must be negative, from the right
  // positive.
  EXPECT_TRUE(MakeStroke({{0, 0}, {2, -3}, {14, 2}})->IsSlopedBody());
  EXPECT_FALSE(MakeStroke({{0, 0}, {1, -3}, {14, 2}})->IsSlopedBody());
  EXPECT_TRUE(MakeStroke({{14, 2}, {2, -3}, {0, 0}})->IsSlopedBody());
  EXPECT_FALSE(MakeStroke({{14, 2}, {2, 3}, {0, 0}})->IsSlopedBody());
  EXPECT_FALSE(MakeStroke({})->IsSlopedBody());
}

TEST(StartTests, FirstRightTurnAndFirstLeftOfStart) {
  // Left, level, right (step 3), left.
  const auto stroke = MakeStroke({{50, 0}, {40, 5}, {40, 10}, {45, 15}, {30, 20}});
  EXPECT_EQ(stroke->FindFirstRightTurn(1), 3);
  EXPECT_EQ(stroke->FindFirstRightTurn(0), 45);
  EXPECT_EQ(stroke->FindFirstLeftOfStart(), 1);
  EXPECT_EQ(MakeStroke({{50, 0}, {40, 5}, {30, 10}})->FindFirstRightTurn(1), -1);
  EXPECT_EQ(MakeStroke({{50, 0}, {60, 5}})->FindFirstRightTurn(1), -1);
  EXPECT_EQ(MakeStroke({{50, 0}, {60, 5}, {55, 9}})->FindFirstLeftOfStart(), -1);
}

TEST(StartTests, SpecialPointLookUps) {
  auto stroke = MakeStroke({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  stroke->SpecialPoints = {CSpecialPoint(1, 1, u"sp0", 1), CSpecialPoint(2, 2, u"sp5", 2),
                           CSpecialPoint(3, 3, u"sp0", 3), CSpecialPoint(4, 4, u"sp5", 4)};
  int position = -1;
  EXPECT_EQ(stroke->FindLastSp5(&position)->Index, 4);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(stroke->FindLastSp0(&position)->Index, 3);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(stroke->FindFirstSp0()->Index, 1);
  stroke->SpecialPoints.clear();
  EXPECT_EQ(stroke->FindLastSp5(&position), nullptr);
  EXPECT_EQ(stroke->FindFirstSp0(), nullptr);
}

TEST(StartTests, TwoTopsAfterTheEndPart) {
  // Tops at points 2, 4 and 6.
  auto stroke = MakeStroke({{100, 50}, {90, 50}, {85, 40}, {80, 50}, {75, 40}, {70, 50}, {65, 40},
                            {60, 50}, {50, 50}});
  stroke->EndPartStart = 1;
  int first = -1;
  int last = -1;
  EXPECT_TRUE(stroke->FindTwoTops(first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
  // From point 5 on only the top at 6 remains.
  stroke->EndPartStart = 5;
  EXPECT_FALSE(stroke->FindTwoTops(first, last));
  EXPECT_EQ(first, 6);
  EXPECT_EQ(last, 0);
  // No end part: the whole trace; an end part past the trace: nothing.
  stroke->EndPartStart = -1;
  EXPECT_TRUE(stroke->FindTwoTops(first, last));
  stroke->EndPartStart = 40;
  EXPECT_FALSE(stroke->FindTwoTops(first, last));
}

TEST(StartTests, DistanceToNextRise) {
  // The tip (75, 40) is an "sp3" after which the trace goes down.
  const auto stroke = MakeStroke(fixtures::Tooth());
  EXPECT_NEAR(stroke->DistanceToNextRise(0), std::sqrt(25.0 * 25.0 + 10.0 * 10.0), 1e-4);
  EXPECT_EQ(stroke->DistanceToNextRise(2), -1.0f);
  EXPECT_EQ(stroke->DistanceToNextRise(-1), -1.0f);
}

TEST(StartTests, ToothLetterByAngle) {
  const auto left = MakeStroke({{20, 10}, {10, 10}, {0, 10}});
  const auto dot = MakeMark({{5, 0}, {6, 1}}, u".");
  const auto caret = MakeMark({{0, 5}, {5, 0}, {10, 5}}, u"^");
  EXPECT_EQ(left->ToothLetterByAngle(0, 2, nullptr, 0), SeenStartCode);
  EXPECT_EQ(left->ToothLetterByAngle(0, 2, dot.get(), 0), 0);
  EXPECT_EQ(left->ToothLetterByAngle(0, 2, caret.get(), 0), SheenStartCode);
  // Bent by a quarter of the chord: refused unless the deviation check is off.
  const auto bent = MakeStroke({{20, 10}, {10, 5}, {0, 10}});
  EXPECT_EQ(bent->ToothLetterByAngle(0, 2, nullptr, 0), 0);
  EXPECT_EQ(bent->ToothLetterByAngle(0, 2, nullptr, 1), SeenStartCode);
  // Pointing down: no tooth letter.
  EXPECT_EQ(MakeStroke({{20, 10}, {18, 20}, {16, 30}})->ToothLetterByAngle(0, 2, nullptr, 0), 0);
}

TEST(StartTests, StartsWithTooth) {
  // Down-left to (80, 52), then right at step 3: a flat start tooth.
  const std::vector<CPoint> tooth = {{100, 50}, {90, 52}, {80, 52}, {85, 45}, {60, 45}};
  MarkList none;
  EXPECT_TRUE(MakeStroke(tooth)->StartsWithTooth(none, 0, 1, 1));
  // The trace reaches right past its start's width after the turn.
  EXPECT_FALSE(MakeStroke({{100, 50}, {90, 52}, {80, 52}, {85, 45}, {95, 40}, {60, 45}})
                   ->StartsWithTooth(none, 0, 0, 1));
  MarkList dot;
  dot.push_back(MakeMark({{90, 30}, {91, 31}}, u"."));
  EXPECT_FALSE(MakeStroke(tooth)->StartsWithTooth(dot, 0, 1, 0));
  EXPECT_TRUE(MakeStroke(tooth)->StartsWithTooth(dot, 0, 0, 0));
  auto piece = MakeStroke(tooth);
  piece->PieceMode = 1;
  EXPECT_TRUE(piece->StartsWithTooth(dot, 0, 1, 0));
  dot[0]->Used = 1;
  EXPECT_TRUE(MakeStroke(tooth)->StartsWithTooth(dot, 0, 1, 0));
  MarkList caret;
  caret.push_back(MakeMark({{88, 30}, {92, 26}, {96, 30}}, u"^"));
  EXPECT_TRUE(MakeStroke(tooth)->StartsWithTooth(caret, 0, 1, 0));
  // No right turn: no tooth.
  EXPECT_FALSE(MakeStroke({{100, 50}, {90, 52}, {80, 52}})->StartsWithTooth(none, 0, 0, 0));
}

TEST(StartTests, NoOtherMarkOverToothIncludesBothEnds) {
  const auto stroke = MakeStroke(fixtures::Tooth());
  MarkList marks;
  marks.push_back(MakeMark({{60, 20}, {60, 21}}, u"."));  // centre x 60
  EXPECT_FALSE(stroke->NoOtherMarkOverTooth(80, 60, marks));
  EXPECT_FALSE(stroke->NoOtherMarkOverTooth(60, 40, marks));
  EXPECT_TRUE(stroke->NoOtherMarkOverTooth(59, 40, marks));
}

}  // namespace
}  // namespace sirwand
