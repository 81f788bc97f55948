// Zigzags and hehs in the gaps between loops, and the rightward-valley test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStroke;

// The middle list as kind letters and point ranges: "Z2-3", "H4-6", "N8",
// "L1-4".
std::vector<std::string> Describe(const CStroke& stroke) {
  std::vector<std::string> out;
  for (const auto& shape : stroke.MiddleShapes.Shapes) {
    if (const CZigzag* z = shape->As<CZigzag>()) {
      out.push_back("Z" + std::to_string(z->Start) + "-" + std::to_string(z->End));
    } else if (const CHeh* h = shape->As<CHeh>()) {
      out.push_back("H" + std::to_string(h->Start) + "-" + std::to_string(h->End));
    } else if (const CNabra* t = shape->As<CNabra>()) {
      out.push_back("N" + std::to_string(t->Tip));
    } else if (const CLoop* l = shape->As<CLoop>()) {
      out.push_back("L" + std::to_string(l->Start) + "-" + std::to_string(l->End));
    } else {
      out.push_back("?");
    }
  }
  return out;
}

using Shapes = std::vector<std::string>;

TEST(Zigzags, RightwardRunsOfTheMiddle) {
  struct Case {
    const char* what;
    std::vector<CPoint> points;
    Shapes expected;
  };
  const Case cases[] = {
      {"5 pixels right and back", {{100, 50}, {80, 50}, {70, 55}, {75, 58}, {60, 60}, {40, 60}}, {"Z2-3"}},
      // Without a flagged loop around its end a run narrower than 3 pixels
      // is a zigzag all the same.
      {"2 pixels right and back", {{100, 50}, {80, 50}, {70, 55}, {72, 58}, {60, 60}, {40, 60}}, {"Z2-3"}},
      // Descending 14 pixels over 2: 7 dx >= drop still holds.
      {"descent of 7 dx", {{100, 50}, {80, 50}, {70, 55}, {72, 69}, {60, 75}, {40, 75}}, {"Z2-3"}},
      {"descent beyond 7 dx", {{100, 50}, {80, 50}, {70, 55}, {72, 70}, {60, 75}, {40, 75}}, {}},
      // Deeper than wide, and straight on from the last upward step.
      {"straight climb", {{100, 50}, {90, 40}, {89, 50}, {91, 60}, {80, 65}, {60, 65}}, {}},
      {"no turn back", {{100, 50}, {80, 50}, {70, 55}, {75, 58}, {90, 60}}, {}},
  };
  for (const Case& c : cases) {
    auto stroke = MakeStroke(c.points);
    stroke->FindZigzagsAndHehs();
    EXPECT_EQ(Describe(*stroke), c.expected) << c.what;
  }
}

TEST(Zigzags, AngleSetsTheScoresAfterAnSp4) {
  // The pen climbs to the left to point 2 (an "sp4") and turns right and
  // down: steeper than pi/4 takes from the hah score, flatter from the tooth
  // score.
  struct Case {
    CPoint end;
    float hah;
    float tooth;
  };
  const Case cases[] = {
      {{76, 52}, 0.90225f, 1.0f},  // atan(7 / 6) = 0.86217
      {{80, 50}, 1.0f, 0.59033f},  // atan(5 / 10) = 0.46365
  };
  for (const Case& c : cases) {
    auto stroke = MakeStroke({{100, 60}, {80, 50}, {70, 45}, c.end, {65, 56}, {50, 56}});
    ASSERT_TRUE(stroke->IsSp3Or4At(2));
    stroke->FindZigzagsAndHehs();
    ASSERT_EQ(Describe(*stroke), Shapes{"Z2-3"});
    const CZigzag* zigzag = stroke->MiddleShapes.GetAt(0)->As<CZigzag>();
    EXPECT_NEAR(zigzag->HahScore, c.hah, 1e-4);
    EXPECT_NEAR(zigzag->ToothScore, c.tooth, 1e-4);
  }
}

TEST(Hehs, RisingRunAfterABulgingDescent) {
  auto stroke = MakeStroke(fixtures::Heh(false));
  stroke->FindZigzagsAndHehs();
  EXPECT_EQ(Describe(*stroke), Shapes{"H4-6"});
  EXPECT_TRUE(stroke->IsRisingAt(4));

  // The same rise only 2 pixels wide: neither heh nor zigzag.
  auto narrow = MakeStroke({{110, 50}, {100, 30}, {95, 32}, {88, 40}, {80, 55}, {81, 44},
                            {82, 33}, {70, 33}, {50, 40}});
  narrow->FindZigzagsAndHehs();
  EXPECT_EQ(Describe(*narrow), Shapes{});
}

TEST(Hehs, RiseIsMeasuredFromTheBottomTurn) {
  // Straight down from the top: no bulge before the bottom, so not rising.
  auto straight = MakeStroke({{110, 50}, {100, 30}, {95, 35}, {90, 40}, {80, 50}, {86, 44},
                              {92, 33}, {70, 35}, {50, 40}});
  EXPECT_FALSE(straight->IsRisingAt(4));
  // A shallow descent (less than 10 pixels) is not a rise either.
  auto shallow = MakeStroke({{110, 50}, {100, 42}, {95, 43}, {88, 46}, {80, 51}, {86, 44},
                             {92, 40}, {70, 42}, {50, 44}});
  EXPECT_FALSE(shallow->IsRisingAt(4));
}

TEST(Zigzags, ShapesGoBetweenTheLoopsInTraceOrder) {
  // The clockwise loop 1..4, a rightward run 6..7, and a second clockwise
  // loop 9..12 entered by the long step 9. The zigzag lands between them.
  auto stroke = MakeStroke({{100, 50}, {50, 50}, {30, 30}, {50, 10}, {70, 30}, {60, 70}, {40, 75},
                            {45, 78}, {35, 80}, {-10, 50}, {-30, 30}, {-10, 10}, {10, 30}, {0, 70},
                            {-40, 70}});
  stroke->FindLoops(-1);
  ASSERT_EQ(Describe(*stroke), (Shapes{"L1-4", "L9-12"}));
  stroke->FindZigzagsAndHehs();
  EXPECT_EQ(Describe(*stroke), (Shapes{"L1-4", "Z6-7", "L9-12"}));
}

TEST(Zigzags, XValley) {
  const auto zigzag = MakeStroke({{100, 50}, {80, 50}, {70, 55}, {75, 58}, {60, 60}, {40, 60}});
  EXPECT_TRUE(zigzag->HasXValley(1, 5));
  EXPECT_TRUE(zigzag->HasXValley(0, 5));
  // From -1 there is no motion before the scan to start from.
  EXPECT_FALSE(zigzag->HasXValley(-1, 5));
  EXPECT_FALSE(zigzag->HasXValley(3, 5));
  // A heh's run ends higher than it starts.
  const auto heh = MakeStroke(fixtures::Heh(false));
  EXPECT_FALSE(heh->HasXValley(1, 9));
}

TEST(Zigzags, PrevSp5Or6Index) {
  // sp3@1, sp5@4, sp1@6, sp6@7, sp3@8.
  const auto stroke = MakeStroke(fixtures::Heh(true));
  EXPECT_EQ(stroke->PrevSp5Or6Index(5), 4);
  EXPECT_EQ(stroke->PrevSp5Or6Index(7), 4);   // sp1@6, then sp5@4
  EXPECT_EQ(stroke->PrevSp5Or6Index(8), 7);
  EXPECT_EQ(stroke->PrevSp5Or6Index(4), -1);  // only sp3@1 before
  EXPECT_EQ(stroke->PrevSp5Or6Index(0), -1);
  // sp3@1, sp5@4, sp1@6, sp3@7: the last two before 9 are neither kind.
  EXPECT_EQ(MakeStroke(fixtures::Heh(false))->PrevSp5Or6Index(9), -1);
}

}  // namespace
}  // namespace sirwand
