// Teeth found at the tops of the gaps, and the ain-start test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeStroke;

std::vector<int> Tips(const CStroke& stroke) {
  std::vector<int> tips;
  for (const auto& shape : stroke.MiddleShapes.Shapes) {
    if (const CNabra* tooth = shape->As<CNabra>()) tips.push_back(tooth->Tip);
  }
  return tips;
}

TEST(Teeth, TopsBecomeTeeth) {
  auto tooth = MakeStroke(fixtures::Tooth());
  tooth->FindNabras();
  EXPECT_EQ(Tips(*tooth), std::vector<int>{2});

  // The same top passed while the pen keeps moving right: no tooth.
  auto passed = MakeStroke({{0, 50}, {20, 50}, {25, 40}, {30, 50}, {50, 50}});
  passed->FindNabras();
  EXPECT_EQ(Tips(*passed), std::vector<int>{});

  // A top inside the start part or the end part is not looked at.
  auto parts = MakeStroke(fixtures::Tooth());
  parts->EndPartStart = 2;
  parts->FindNabras();
  EXPECT_EQ(Tips(*parts), std::vector<int>{});
}

TEST(Teeth, AfterAHehOnlyWithADip) {
  // Both traces also have a top at point 1, before the heh.
  auto straight = MakeStroke(fixtures::Heh(false));
  straight->FindZigzagsAndHehs();
  straight->FindNabras();
  EXPECT_EQ(Tips(*straight), std::vector<int>{1});
  ASSERT_EQ(straight->MiddleShapes.GetCount(), 2);
  EXPECT_TRUE(straight->MiddleShapes.GetAt(1)->Is<CHeh>());

  auto dip = MakeStroke(fixtures::Heh(true));
  dip->FindZigzagsAndHehs();
  dip->FindNabras();
  EXPECT_EQ(Tips(*dip), (std::vector<int>{1, 8}));
  ASSERT_EQ(dip->MiddleShapes.GetCount(), 3);
  EXPECT_TRUE(dip->MiddleShapes.GetAt(1)->Is<CHeh>());  // in trace order
}

TEST(Teeth, CheckHehBeforeLooksOnlyAtAHehJustBefore) {
  auto stroke = MakeStroke(fixtures::Heh(false));
  AddShape(stroke->MiddleShapes, testkit::MakeNabra(1));
  AddShape(stroke->MiddleShapes, testkit::MakeHeh(4, 6));
  EXPECT_TRUE(stroke->CheckHehBefore(7, 0));
  EXPECT_TRUE(stroke->CheckHehBefore(7, 1));   // a tooth before
  EXPECT_FALSE(stroke->CheckHehBefore(7, 2));  // the heh, no dip
  EXPECT_TRUE(stroke->CheckHehBefore(7, 3));   // past the list
}

TEST(Teeth, DipMiddleOfAFlatRun) {
  // The run level with point 2 reaches back over points not left of it and
  // forward over points not right of it, each compared with point 2 itself:
  // (65, 50) after (60, 50) still belongs to it, (75, 50) does not.
  const auto stroke = MakeStroke({{90, 40}, {80, 50}, {70, 50}, {60, 50}, {65, 50}, {75, 50}});
  int first = -1;
  int last = -1;
  stroke->FlatRunAround(2, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(stroke->GetDipMidPoint(2), (CPoint{72, 50}));
  EXPECT_EQ(stroke->GetDipMidPoint(0), (CPoint{90, 40}));
  EXPECT_EQ(stroke->GetDipMidPoint(9), (CPoint{0, 0}));
}

// An ain start: the start part ends at point 5, the tip is the first special
// point after it (point 6), and an "sp5" lies two special points back. The
// special points are set by hand.
std::unique_ptr<CStroke> AinStart(CPoint p5) {
  auto stroke = MakeStroke({{80, 40}, {70, 45}, {60, 50}, {45, 30}, {60, 10}, p5, {50, 20},
                            {40, 30}, {30, 30}});
  stroke->SpecialPoints = {CSpecialPoint(60, 50, u"sp5", 2), CSpecialPoint(60, 10, u"sp1", 4),
                           CSpecialPoint(50, 20, u"sp3", 6)};
  stroke->StartPartEnd = 5;
  stroke->AddStartShape(MakeEdgeShape(u"EIN_S", 0, 5, *stroke));
  return stroke;
}

TEST(Teeth, AinStart) {
  // From the special point after the sp5 back to it, the first point above
  // the tip is point 4; the tip lies left of the step 4 -> 5 when point 5 is
  // (45, 15), right of it when it is (55, 30).
  EXPECT_TRUE(AinStart({45, 15})->IsAinStart(6));
  EXPECT_FALSE(AinStart({55, 30})->IsAinStart(6));
  // Not the first special point after the start part.
  EXPECT_FALSE(AinStart({45, 15})->IsAinStart(4));
  // Another start shape.
  auto other = AinStart({45, 15});
  other->StartShapes.GetAt(0)->As<CEdgeShape>()->ShapeName = u"HAH_S";
  EXPECT_FALSE(other->IsAinStart(6));
  // No sp5 before the last special point of the start part.
  auto noSp5 = AinStart({45, 15});
  noSp5->SpecialPoints[0].Kind = u"sp4";
  EXPECT_FALSE(noSp5->IsAinStart(6));
}

}  // namespace
}  // namespace sirwand
