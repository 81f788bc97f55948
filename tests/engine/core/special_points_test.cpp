#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/stroke.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStroke;

std::string Describe(const CStroke& stroke) {
  std::string out;
  for (const CSpecialPoint& sp : stroke.SpecialPoints) {
    if (!out.empty()) out += ' ';
    for (char16_t c : sp.Kind) out += static_cast<char>(c);
    out += "@" + std::to_string(sp.Index);
  }
  return out;
}

TEST(SpecialPoints, KindsOfSimpleShapes) {
  struct Case {
    const char* name;
    std::vector<CPoint> points;
    const char* expected;
  };
  const Case cases[] = {
      {"valley going left", {{100, 0}, {90, 10}, {80, 20}, {70, 10}, {60, 0}}, "sp6@2"},
      {"valley going right", {{0, 0}, {10, 10}, {20, 20}, {30, 10}}, "sp7@2"},
      {"left then right, going down", {{50, 0}, {40, 10}, {50, 20}}, "sp5@1"},
      {"left then right, going up", {{50, 20}, {40, 10}, {50, 0}}, "sp4@1"},
      {"right then left, going down", {{0, 0}, {10, 10}, {0, 20}}, "sp0@1"},
      {"right then left, going up", {{0, 20}, {10, 10}, {0, 0}}, "sp1@1"},
      {"hill going right", {{0, 20}, {10, 10}, {20, 20}}, "sp2@1"},
      {"hill going left", {{20, 20}, {10, 10}, {0, 20}}, "sp3@1"},
      // No horizontal motion yet: the next step decides.
      {"bottom, next step stays", {{0, 0}, {0, 10}, {0, 5}}, "sp7@1"},
      {"bottom, next step goes left", {{0, 0}, {0, 10}, {-3, 5}}, "sp6@1"},
      {"top, next step goes left", {{0, 10}, {0, 0}, {-3, 5}}, "sp3@1"},
      {"top, next step goes right", {{0, 10}, {0, 0}, {3, 5}}, "sp2@1"},
      // Both axes reverse at once: only the horizontal kind.
      {"both axes reverse", {{0, 0}, {10, 10}, {0, 0}}, "sp0@1"},
      // A vertical run between a rightward and a leftward run: the reversal
      // is where the leftward motion starts.
      {"plateau", {{0, 0}, {10, 5}, {10, 10}, {10, 15}, {0, 20}}, "sp0@3"},
      {"straight line", {{0, 0}, {10, 5}, {20, 10}, {30, 15}}, ""},
      {"two points", {{0, 0}, {10, 10}}, ""},
      {"one point", {{4, 4}}, ""},
      {"no points", {}, ""},
      {"zigzag",
       {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {20, 20}, {10, 10}, {20, 30}},
       "sp7@1 sp2@2 sp0@3 sp6@4 sp4@5"},
  };
  for (const Case& c : cases) {
    auto stroke = MakeStroke(c.points);
    EXPECT_EQ(Describe(*stroke), c.expected) << c.name;
    for (const CSpecialPoint& sp : stroke->SpecialPoints) {
      EXPECT_EQ(sp.Point, stroke->Points[static_cast<size_t>(sp.Index)]) << c.name;
    }
  }
}

TEST(SpecialPoints, StepSigns) {
  CStroke stroke({{0, 0}, {5, 0}, {5, 3}, {2, 3}, {2, 1}});
  EXPECT_EQ(stroke.XStepSign(1), 1);
  EXPECT_EQ(stroke.YStepSign(1), 0);
  EXPECT_EQ(stroke.XStepSign(3), -1);
  EXPECT_EQ(stroke.YStepSign(4), -1);
  EXPECT_EQ(stroke.XStepSign(0), 0);  // steps that do not exist
  EXPECT_EQ(stroke.XStepSign(5), 0);
  EXPECT_EQ(stroke.LastXSignBefore(2), 1);
  EXPECT_EQ(stroke.LastXSignBefore(4), -1);
  EXPECT_EQ(stroke.LastXSignBefore(99), -1);
  EXPECT_EQ(stroke.LastXSignBefore(0), 0);
  CStroke vertical({{0, 0}, {0, 5}});
  EXPECT_EQ(vertical.LastXSignBefore(1), 0);
}

TEST(SpecialPoints, LookUps) {
  auto stroke = MakeStroke({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {20, 20}, {10, 10}, {20, 30}});
  // sp7@1 sp2@2 sp0@3 sp6@4 sp4@5
  EXPECT_EQ(stroke->SpecialPointBefore(3)->Index, 2);
  EXPECT_EQ(stroke->SpecialPointBefore(1), nullptr);
  EXPECT_EQ(stroke->SpecialPointAfter(3)->Index, 4);
  EXPECT_EQ(stroke->SpecialPointAfter(5), nullptr);
  EXPECT_EQ(stroke->SpecialPointIndexOf(4), 3);
  EXPECT_EQ(stroke->SpecialPointIndexOf(6), -1);
  EXPECT_EQ(stroke->SpecialPointFrom(0)->Index, 3);  // the first sp0/sp1
  EXPECT_EQ(stroke->SpecialPointFrom(4), nullptr);
  EXPECT_EQ(stroke->SpecialPointUpTo(5)->Index, 3);
  EXPECT_EQ(stroke->SpecialPointUpTo(2), nullptr);
  // sp2@2 is followed by a downward step; sp7@1 is not a rising kind.
  EXPECT_EQ(stroke->FirstRisingSpecialPoint(0)->Index, 2);
  EXPECT_EQ(stroke->FirstRisingSpecialPoint(3)->Index, 5);
  EXPECT_EQ(stroke->FirstRisingSpecialPoint(6), nullptr);
  EXPECT_EQ(stroke->FindSp5Early(), nullptr);
}

TEST(SpecialPoints, FirstRisingNeedsADownwardStepAfter) {
  // An sp4 after which the trace moves up does not count.
  auto stroke = MakeStroke({{50, 20}, {40, 10}, {50, 0}, {60, 10}, {70, 0}});
  ASSERT_EQ(Describe(*stroke), "sp4@1 sp2@2 sp7@3");
  EXPECT_EQ(stroke->FirstRisingSpecialPoint(0)->Index, 2);
  // A list older than the points (a special point past the end) is skipped.
  stroke->Points.resize(3);
  EXPECT_EQ(stroke->FirstRisingSpecialPoint(2), nullptr);
}

TEST(SpecialPoints, Sp5Early) {
  auto stroke = MakeStroke({{50, 0}, {40, 10}, {50, 20}});
  ASSERT_EQ(Describe(*stroke), "sp5@1");
  EXPECT_EQ(stroke->FindSp5Early()->Index, 1);
}

}  // namespace
}  // namespace sirwand
