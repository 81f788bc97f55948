// The letter and digit modes' tests on one stroke.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStroke;

// A stroke with its box (as the server computes it before the tests).
std::unique_ptr<CStroke> Boxed(std::vector<CPoint> points) {
  auto stroke = std::make_unique<CStroke>(std::move(points));
  stroke->ComputeFeatures();
  return stroke;
}

// A circle of radius 40 around (100, 100) in 10-degree steps, once round
// (turns + 1 points), clockwise on the screen or not.
std::vector<CPoint> Circle(bool clockwise, int steps = 36) {
  std::vector<CPoint> points;
  for (int k = 0; k <= steps; ++k) {
    const double a = (clockwise ? 1 : -1) * k * 10.0 * 3.14159265358979 / 180.0;
    points.push_back(CPoint{static_cast<int32_t>(std::lround(100 + 40 * std::cos(a))),
                            static_cast<int32_t>(std::lround(100 + 40 * std::sin(a)))});
  }
  return points;
}

TEST(LetterTests, MotionTurns) {
  struct Case {
    const char* what;
    std::vector<CPoint> points;
    bool right;
    bool twoRight;
    bool rightThenLeft;
    bool four;
  };
  const Case cases[] = {
      {"two points", {{0, 0}, {10, 0}}, false, false, false, false},
      // Left, level, right: the level step keeps the leftward motion.
      {"left, level, right", {{50, 0}, {40, 0}, {40, 5}, {45, 10}}, true, false, false, false},
      {"left, right (three points)", {{50, 0}, {40, 5}, {45, 10}}, true, false, false, false},
      {"left, right, left", {{50, 0}, {40, 10}, {60, 20}, {50, 30}}, true, false, true, false},
      {"left, right, left, right", {{50, 0}, {40, 10}, {60, 20}, {50, 30}, {70, 40}}, true, true,
       true, true},
      {"right, left", {{0, 0}, {10, 10}, {5, 20}, {0, 30}}, false, false, false, false},
  };
  for (const Case& c : cases) {
    const auto stroke = MakeStroke(c.points);
    EXPECT_EQ(stroke->HasRightTurn(), c.right) << c.what;
    EXPECT_EQ(stroke->HasTwoRightTurns(), c.twoRight) << c.what;
    EXPECT_EQ(stroke->HasRightThenLeftTurn(), c.rightThenLeft) << c.what;
    EXPECT_EQ(stroke->IsDigitFour(), c.four) << c.what;
  }
}

TEST(LetterTests, TwoLeftTurnsWhileGoingDown) {
  EXPECT_TRUE(MakeStroke({{0, 0}, {10, 5}, {5, 10}, {15, 15}, {10, 20}})->HasTwoLeftTurnsDown());
  // The second turn is made while the stroke rises.
  EXPECT_FALSE(MakeStroke({{0, 0}, {10, 5}, {5, 10}, {15, 5}, {10, 0}})->HasTwoLeftTurnsDown());
  EXPECT_FALSE(MakeStroke({{0, 0}, {10, 5}})->HasTwoLeftTurnsDown());
}

TEST(LetterTests, VerticalPosition) {
  const auto main = Boxed({{0, 10}, {20, 30}});  // top 10, middle 20, bottom 30
  struct Case {
    int centre;
    int code;
  };
  for (const Case& c : {Case{9, 3}, Case{10, 2}, Case{19, 2}, Case{20, 1}, Case{29, 1}, Case{30, 0},
                        Case{40, 0}}) {
    const auto mark = Boxed({{5, c.centre}, {6, c.centre}});
    EXPECT_EQ(main->CompareVerticalPosition(*mark), c.code) << "centre " << c.centre;
  }
  // One pixel high: the middle is the top, so the top itself is code 1.
  const auto thin = Boxed({{0, 10}, {20, 11}});
  EXPECT_EQ(thin->CompareVerticalPosition(*Boxed({{5, 10}, {6, 10}})), 1);
}

TEST(LetterTests, FlatDashAndJeemOrKhah) {
  EXPECT_TRUE(Boxed({{0, 0}, {21, 10}})->IsFlatDash());
  EXPECT_FALSE(Boxed({{0, 0}, {20, 10}})->IsFlatDash());
  // The stroke first moves left from (40, 20).
  const auto hah = Boxed({{30, 10}, {40, 20}, {10, 40}});
  EXPECT_EQ(hah->DecideJeemOrKhah(*Boxed({{20, 30}, {21, 31}})), u"\u062C");  // dot below
  EXPECT_EQ(hah->DecideJeemOrKhah(*Boxed({{20, 0}, {21, 1}})), u"\u062E");   // dot above
}

TEST(TurningTests, CoarsePathAndTurnSums) {
  // Once round: the turns between the 36 steps add up to nearly 2 pi (the
  // turn from the last step back into the first is not made).
  auto cw = MakeStroke(Circle(true));
  cw->ComputeCoarseTurnSums();
  EXPECT_EQ(cw->CoarsePoints.size(), 37u);
  EXPECT_GT(cw->PositiveTurn, 5.9f);
  EXPECT_LT(cw->PositiveTurn, 2 * kPi);
  EXPECT_EQ(cw->NegativeTurn, 0.0f);
  // A second call reuses the coarse path and gives the same sums.
  const size_t coarse = cw->CoarsePoints.size();
  const float positive = cw->PositiveTurn;
  cw->ComputeCoarseTurnSums();
  EXPECT_EQ(cw->CoarsePoints.size(), coarse);
  EXPECT_EQ(cw->PositiveTurn, positive);

  auto ccw = MakeStroke(Circle(false));
  ccw->ComputeCoarseTurnSums();
  EXPECT_GT(ccw->NegativeTurn, 5.9f);
  EXPECT_LT(ccw->NegativeTurn, 2 * kPi);
  EXPECT_EQ(ccw->PositiveTurn, 0.0f);

  // Points 5 pixels apart (not more) are thinned away.
  auto close = MakeStroke({{0, 0}, {3, 4}, {6, 8}, {6, 14}});
  close->ComputeCoarseTurnSums();
  EXPECT_EQ(close->CoarsePoints, (std::vector<CPoint>{{0, 0}, {6, 8}, {6, 14}}));
}

TEST(TurningTests, SmallTurning) {
  EXPECT_TRUE(MakeStroke(Circle(true))->HasSmallTurning());
  EXPECT_FALSE(MakeStroke(Circle(true, 54))->HasSmallTurning());  // one and a half times round
}

TEST(TurningTests, PrototypesOfAStraightStroke) {
  // Two coarse points: no turning at all.
  auto stroke = MakeStroke({{0, 0}, {10, 0}});
  float positive = -1.0f;
  float negative = -1.0f;
  EXPECT_EQ(stroke->DecideTwoOrThree(&positive, &negative), u"2");  // 2.0 < 2.0 + pi
  EXPECT_EQ(positive, 0.0f);
  EXPECT_EQ(negative, 0.0f);
  EXPECT_EQ(stroke->DecideMeemWawDal(), u"\u062F");
  EXPECT_EQ(stroke->DecideBehSeenYehFeh(), u"\u0628");
}

TEST(TurningTests, PrototypesOfCircles) {
  // Once round clockwise: the waw prototype (2 pi, 0).
  EXPECT_EQ(MakeStroke(Circle(true))->DecideMeemWawDal(), u"\u0648");
  // Three quarters round counter-clockwise, about (0, 4.5): 2.5 from "2",
  // 3.4 from "3".
  EXPECT_EQ(MakeStroke(Circle(false, 27))->DecideTwoOrThree(nullptr, nullptr), u"2");
  // A quarter round clockwise then a half round counter-clockwise: about
  // (1.4, 3.0), nearer to "3" (2.0, pi).
  std::vector<CPoint> s = Circle(true, 9);
  for (int k = 1; k <= 18; ++k) {
    const double a = 3.14159265358979 / 2 + k * 10.0 * 3.14159265358979 / 180.0;
    s.push_back(CPoint{static_cast<int32_t>(std::lround(100 - 40 * std::cos(a))),
                       static_cast<int32_t>(std::lround(220 - 40 * std::sin(a)))});
  }
  auto three = MakeStroke(s);
  float positive = 0.0f;
  float negative = 0.0f;
  EXPECT_EQ(three->DecideTwoOrThree(&positive, &negative), u"3");
  EXPECT_GT(positive, 1.0f);
  EXPECT_GT(negative, 2.5f);
}

TEST(TurningTests, EarlySp5GivesYeh) {
  // Left then right while going down: an "sp5" at point 1.
  auto stroke = MakeStroke({{50, 0}, {40, 10}, {60, 20}});
  stroke->SpecialPoints.clear();
  EXPECT_TRUE(stroke->HasEarlySp5());
  EXPECT_TRUE(stroke->SpecialPoints.empty());  // the stroke is left as it was
  EXPECT_EQ(stroke->DecideBehSeenYehFeh(), u"\u0649");
  EXPECT_FALSE(MakeStroke({{50, 0}, {40, 10}, {30, 20}})->HasEarlySp5());
}

TEST(LoopLetterTests, AcceptedClockwiseLoop) {
  EXPECT_TRUE(MakeStroke(fixtures::ClockwiseLoop())->HasAcceptedLoop());
  EXPECT_FALSE(MakeStroke(fixtures::CounterClockwiseLoop())->HasAcceptedLoop());
  EXPECT_FALSE(MakeStroke(fixtures::Tooth())->HasAcceptedLoop());
  // Repeated points are looked through, and stay in the stroke.
  std::vector<CPoint> doubled;
  for (const CPoint& p : fixtures::ClockwiseLoop()) doubled.insert(doubled.end(), {p, p});
  const auto repeated = MakeStroke(doubled);
  EXPECT_TRUE(repeated->HasAcceptedLoop());
  EXPECT_EQ(repeated->Points.size(), doubled.size());
}

TEST(LoopLetterTests, LamAlefOrHeh) {
  // Loop 1..4, centre (70, 50) from points 4, 1, 0 and 5; the ends lie 30
  // and 53.9 from it, more than half the 20 pixels below it.
  EXPECT_EQ(Boxed(fixtures::ClockwiseLoop())->DecideLamAlefOrHeh(), u"\u0644\u0627");
  // Starting at (80, 50) the centre is (65, 50) and the start 15 from it,
  // within half of the 40 pixels the loop hangs below.
  std::vector<CPoint> close = fixtures::CounterClockwiseLoop();
  close[0] = CPoint{80, 50};
  EXPECT_EQ(Boxed(close)->DecideLamAlefOrHeh(), u"\u0647");
  EXPECT_EQ(Boxed(fixtures::Tooth())->DecideLamAlefOrHeh(), u"\u0647");
}

TEST(LetterTests, HehOrDal) {
  // Ending 70 below its start, the whole height: dal.
  EXPECT_EQ(Boxed({{0, 0}, {10, 70}})->DecideHehOrDal(), u"\u062F");
  // Ending 10 below its start, less than 4/7 of its height: heh.
  EXPECT_EQ(Boxed({{0, 0}, {10, 70}, {20, 10}})->DecideHehOrDal(), u"\u0647");
  // Two leftward turns while going down: heh whatever its ends.
  EXPECT_EQ(Boxed({{0, 0}, {10, 5}, {5, 10}, {15, 15}, {10, 70}})->DecideHehOrDal(), u"\u0647");
}

TEST(LetterTests, EmptyStrokeReadsNoPoint) {
  CStroke empty;
  empty.ComputeFeatures();
  EXPECT_FALSE(empty.HasRightTurn());
  EXPECT_FALSE(empty.HasTwoLeftTurnsDown());
  EXPECT_FALSE(empty.IsDigitFour());
  EXPECT_FALSE(empty.IsFlatDash());
  EXPECT_EQ(empty.DecideTwoOrThree(nullptr, nullptr), u"2");
  EXPECT_TRUE(empty.CoarsePoints.empty());
  EXPECT_EQ(empty.DecideMeemWawDal(), u"\u062F");
  EXPECT_EQ(empty.DecideBehSeenYehFeh(), u"\u0628");
  EXPECT_TRUE(empty.HasSmallTurning());
  EXPECT_FALSE(empty.HasAcceptedLoop());
  EXPECT_EQ(empty.DecideLamAlefOrHeh(), u"\u0647");
  EXPECT_EQ(empty.DecideHehOrDal(), u"\u062F");
  EXPECT_EQ(empty.DecideJeemOrKhah(empty), u"\u062E");
  EXPECT_EQ(empty.CompareVerticalPosition(empty), 0);
}

}  // namespace
}  // namespace sirwand
