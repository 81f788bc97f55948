#include <gtest/gtest.h>

#include <vector>

#include "engine/core/stroke.h"
#include "engine/core/trace_resample.h"

namespace sirwand {
namespace {

using Points = std::vector<CPoint>;

struct Case {
  const char* name;
  Points before;
  Points after;
};

void ExpectCleanUp(void (CStroke::*cleanUp)(), const Case& c) {
  CStroke stroke(c.before);
  (stroke.*cleanUp)();
  EXPECT_EQ(stroke.Points, c.after) << c.name;
  EXPECT_TRUE(stroke.SpecialPoints.empty()) << c.name;
}

TEST(TrimStartToTurn, RemovesAShortLeadIn) {
  const Case cases[] = {
      {"2 px up, then down", {{0, 0}, {0, -2}, {0, 20}}, {{0, -2}, {0, 20}}},
      {"10 px up, then down", {{0, 0}, {0, -10}, {0, 20}}, {{0, 0}, {0, -10}, {0, 20}}},
      {"sqrt 17 is within 4.2", {{0, 0}, {-1, -4}, {0, 20}}, {{-1, -4}, {0, 20}}},
      {"sqrt 18 is not", {{0, 0}, {-3, -3}, {0, 20}}, {{0, 0}, {-3, -3}, {0, 20}}},
      {"two steps before the turn", {{0, 0}, {1, -1}, {2, -2}, {3, 5}}, {{2, -2}, {3, 5}}},
      {"first step already down", {{0, 0}, {0, 2}, {0, -20}}, {{0, 0}, {0, 2}, {0, -20}}},
      {"never moves down", {{0, 0}, {3, 0}, {6, -5}}, {{0, 0}, {3, 0}, {6, -5}}},
      {"one point", {{4, 4}}, {{4, 4}}},
  };
  for (const Case& c : cases) ExpectCleanUp(&CStroke::TrimStartToTurn, c);
}

TEST(TrimStartBacktrack, RemovesAnOutAndBackAtTheStart) {
  const Case cases[] = {
      // Up 30 and straight back down over the start: the trace starts at the top.
      {"up and back",
       {{0, 0}, {0, -10}, {0, -20}, {0, -30}, {0, -20}, {0, -10}, {0, 0}, {0, 10}, {0, 20}},
       {{0, -30}, {0, -20}, {0, -10}, {0, 0}, {0, 10}, {0, 20}}},
      // The same on its side: the way back points left (pi), outside 0..3/4 pi.
      {"right and back",
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {20, 0}, {10, 0}, {0, 0}, {-10, 0}, {-20, 0}},
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {20, 0}, {10, 0}, {0, 0}, {-10, 0}, {-20, 0}}},
      // A trace that never comes back has no backtrack, however long its last
      // step (read literally, the test would cut this stroke to its last point).
      {"straight left, long last step", {{0, 0}, {-4, 0}, {-20, 0}}, {{0, 0}, {-4, 0}, {-20, 0}}},
      {"straight up, long last step", {{0, 0}, {0, -4}, {0, -20}}, {{0, 0}, {0, -4}, {0, -20}}},
      // Back, but far from the way out: the ratio fails.
      {"wide return",
       {{0, 0}, {0, -10}, {0, -20}, {0, -30}, {30, -20}, {30, -10}, {30, 0}, {30, 10}},
       {{0, 0}, {0, -10}, {0, -20}, {0, -30}, {30, -20}, {30, -10}, {30, 0}, {30, 10}}},
      {"two points", {{0, 0}, {0, -10}}, {{0, 0}, {0, -10}}},
  };
  for (const Case& c : cases) ExpectCleanUp(&CStroke::TrimStartBacktrack, c);
}

TEST(TrimEndBacktrack, RemovesAnOutAndBackAtTheEndInAnyDirection) {
  const Case cases[] = {
      {"right and back",
       {{-20, 0}, {-10, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {20, 0}, {10, 0}, {0, 0}},
       {{-20, 0}, {-10, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}},
      {"down-left and back",
       {{0, 0}, {-10, 10}, {-20, 20}, {-30, 30}, {-20, 20}, {-10, 10}},
       {{0, 0}, {-10, 10}, {-20, 20}, {-30, 30}}},
      {"no way back", {{0, 0}, {16, 0}, {20, 0}}, {{0, 0}, {16, 0}, {20, 0}}},
      {"return far from the way out",
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, 20}, {30, 20}, {20, 20}},
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, 20}, {30, 20}, {20, 20}}},
  };
  for (const Case& c : cases) ExpectCleanUp(&CStroke::TrimEndBacktrack, c);
}

TEST(RemoveStartHook, Branches) {
  const Case cases[] = {
      // F and S2 lie on different sides of P[0] in x only: points go until the
      // trace heads left like S2.
      {"x side differs",
       {{0, 0}, {3, 3}, {0, 6}, {-20, 20}, {-40, 40}, {-20, 60}, {0, 80}},
       {{0, 0}, {-20, 20}, {-40, 40}, {-20, 60}, {0, 80}}},
      // The mirror image: different in y only, points go until it heads up.
      {"y side differs",
       {{0, 0}, {3, 3}, {6, 0}, {20, -20}, {40, -40}, {60, -20}, {80, 0}},
       {{0, 0}, {20, -20}, {40, -40}, {60, -20}, {80, 0}}},
      // S1 S2 vertical: no foot can be computed (slope infinite), which counts
      // as -1 both ways; S2 lies up-left, so both signs agree and the trace
      // runs from P[0] straight to S2.
      {"vertical S1 S2",
       {{0, 0}, {-2, 3}, {-2, -20}, {-2, -40}, {1, -20}},
       {{0, 0}, {-2, -40}, {1, -20}}},
      // S1 S2 horizontal with S2 down-right: both signs differ.
      {"horizontal S1 S2",
       {{0, 0}, {-3, 2}, {20, 2}, {40, 2}, {20, 10}},
       {{0, 0}, {40, 2}, {20, 10}}},
      // The first turn is too far from the start for a hook.
      {"first turn far",
       {{0, 0}, {30, 30}, {0, 60}, {-20, 80}, {-40, 100}, {-20, 120}},
       {{0, 0}, {30, 30}, {0, 60}, {-20, 80}, {-40, 100}, {-20, 120}}},
      {"one turn", {{0, 0}, {3, 3}, {0, 6}, {-20, 20}}, {{0, 0}, {3, 3}, {0, 6}, {-20, 20}}},
  };
  for (const Case& c : cases) ExpectCleanUp(&CStroke::RemoveStartHook, c);
}

TEST(TrimEndHook, CutsAShortHookAfterTheLastTurn) {
  const Case cases[] = {
      // The bottom (0,30) is 6 px from the end: it and the points within 6 px
      // before it go; the last point stays.
      {"hook of 6 px",
       {{0, 0}, {0, 10}, {0, 20}, {0, 26}, {0, 30}, {0, 24}},
       {{0, 0}, {0, 10}, {0, 20}, {0, 24}}},
      {"hook of 8 px",
       {{0, 0}, {0, 10}, {0, 20}, {0, 26}, {0, 30}, {0, 22}},
       {{0, 0}, {0, 10}, {0, 20}, {0, 26}, {0, 30}, {0, 22}}},
      {"exactly 7 px", {{0, 0}, {0, 20}, {0, 30}, {0, 23}}, {{0, 0}, {0, 20}, {0, 23}}},
      {"no turn", {{0, 0}, {0, 10}, {0, 20}}, {{0, 0}, {0, 10}, {0, 20}}},
  };
  for (const Case& c : cases) ExpectCleanUp(&CStroke::TrimEndHook, c);
}

TEST(Resample, ThinsToPointsMoreThanThreePixelsApart) {
  const Case cases[] = {
      {"3 px apart", {{0, 0}, {3, 0}}, {{3, 0}}},
      {"4 px apart", {{0, 0}, {4, 0}}, {{0, 0}, {4, 0}}},
      {"2,2 is within 3 px", {{0, 0}, {2, 2}, {5, 0}}, {{0, 0}, {5, 0}}},
      {"squared distance 9 is not more than 9", {{0, 0}, {3, 0}, {3, 4}, {8, 4}}, {{0, 0}, {3, 4}, {8, 4}}},
      {"thinning", {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {9, 0}}, {{0, 0}, {4, 0}, {9, 0}}},
      {"last point takes the place of the last kept", {{0, 0}, {5, 0}, {6, 0}}, {{0, 0}, {6, 0}}},
      {"one point", {{7, 7}}, {{7, 7}}},
      {"no points", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ThinTracePoints(c.before), c.after) << c.name;
}

TEST(Resample, ThenRunsTheCleanUps) {
  // (0,0) is thinned away, then the out-and-back at the start goes.
  CStroke raw({{0, 2}, {0, 0}, {0, -10}, {0, -20}, {0, -30}, {0, -20}, {0, -10}, {0, 0}, {0, 10}, {0, 20}});
  const auto resampled = ResampleTrace(raw);
  EXPECT_EQ(resampled->Points, (Points{{0, -30}, {0, -20}, {0, -10}, {0, 0}, {0, 10}, {0, 20}}));
  EXPECT_TRUE(resampled->SpecialPoints.empty());
  EXPECT_EQ(raw.Points.size(), 10u);  // the original is left as it was
  EXPECT_TRUE(ResampleTrace(CStroke())->Points.empty());
  // A flat lead-in of 4 px before the trace moves down.
  EXPECT_EQ(ResampleTrace(CStroke({{0, 0}, {4, 0}, {4, 10}, {4, 20}}))->Points,
            (Points{{4, 0}, {4, 10}, {4, 20}}));
}

}  // namespace
}  // namespace sirwand
