// The loop search over a trace, its final pass, the on-demand finders and
// the edge-shape helpers of the start.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeLoop;
using testkit::MakeStroke;

std::vector<const CLoop*> LoopsOf(const CStroke& stroke) {
  std::vector<const CLoop*> loops;
  for (const auto& shape : stroke.MiddleShapes.Shapes) {
    if (const CLoop* loop = shape->As<CLoop>()) loops.push_back(loop);
  }
  return loops;
}

TEST(FindLoops, NoLoopInAShortOrStraightTrace) {
  auto three = MakeStroke({{0, 0}, {10, 10}, {0, 10}});
  three->FindLoops(-1);
  EXPECT_EQ(three->MiddleShapes.GetCount(), 0);
  auto empty = MakeStroke({});
  empty->FindLoops(-1);
  EXPECT_EQ(empty->MiddleShapes.GetCount(), 0);
}

TEST(FindLoops, KeepsAnAcceptedClockwiseLoop) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  stroke->FindLoops(-1);
  EXPECT_EQ(stroke->LoopSearchEnd, 6);
  const auto loops = LoopsOf(*stroke);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0]->Start, 1);
  EXPECT_EQ(loops[0]->End, 4);
  EXPECT_EQ(loops[0]->Clockwise, 1);
  EXPECT_EQ(loops[0]->Accepted, 1);
  // Round and wide: the second look keeps the reading weights.
  EXPECT_EQ(loops[0]->LoopWeight, 1.0f);
  EXPECT_EQ(loops[0]->TurnFlag, 0);
}

TEST(FindLoops, SearchEndStopsBeforeTheCrossingStep) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  stroke->FindLoops(4);
  EXPECT_EQ(stroke->MiddleShapes.GetCount(), 0);
  // A search end past the last step is harmless.
  auto far = MakeStroke(fixtures::ClockwiseLoop());
  far->FindLoops(100);
  EXPECT_EQ(far->MiddleShapes.GetCount(), 1);
}

TEST(FindLoops, SearchEndFollowsTheEndPart) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  stroke->EndPartStart = 2;  // special points sp4@2, sp2@3, sp0@4
  stroke->SetLoopSearchEnd(-1);
  EXPECT_EQ(stroke->LoopSearchEnd, 3);
  stroke->EndPartStart = 4;
  stroke->SetLoopSearchEnd(-1);
  EXPECT_EQ(stroke->LoopSearchEnd, 4);
}

TEST(FindLoops, TwoLoopsOneAfterTheOther) {
  auto stroke = MakeStroke(fixtures::TwoLoops());
  stroke->FindLoops(-1);
  const auto loops = LoopsOf(*stroke);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0]->Start, 1);
  EXPECT_EQ(loops[0]->End, 4);
  EXPECT_EQ(loops[1]->Start, 6);
  EXPECT_EQ(loops[1]->End, 9);
  EXPECT_EQ(loops[1]->Clockwise, 1);
  EXPECT_EQ(loops[1]->Accepted, 1);
}

TEST(FindLoops, ThinLoops) {
  // Rejected counter-clockwise, far point below and right, leaving left:
  // it stays in the list, not accepted.
  auto ccw = MakeStroke(fixtures::ThinCounterClockwiseLoop());
  ccw->FindLoops(-1);
  const auto kept = LoopsOf(*ccw);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->Accepted, 0);
  // Rejected clockwise: flagged, and removed by the final pass.
  auto cw = MakeStroke(fixtures::ThinClockwiseLoop());
  cw->FindLoops(-1);
  EXPECT_EQ(cw->MiddleShapes.GetCount(), 0);
}

TEST(FindLoops, FinalPassRemovesUnwantedLoops) {
  // The fields the final pass reads; the crossing lies below the far point
  // unless `hanging`.
  struct Spec {
    int start;
    int end;
    int clockwise = 0;
    int accepted = 1;
    int degenerate = 0;
    int dropped = 0;
    int lowerLeft = 0;
    int turnFlag = 0;
    bool hanging = false;
  };
  struct Case {
    const char* what;
    std::vector<Spec> loops;
    std::vector<int> kept;  // indices into loops
  };
  const Case cases[] = {
      {"plain", {{10, 20}}, {0}},
      {"dropped", {{.start = 10, .end = 20, .dropped = 1}}, {}},
      {"lower left", {{.start = 10, .end = 20, .lowerLeft = 1}}, {}},
      {"turn flag", {{.start = 10, .end = 20, .turnFlag = 1}}, {}},
      {"clockwise, far point below", {{.start = 10, .end = 20, .clockwise = 1, .hanging = true}}, {}},
      {"the same, degenerate",
       {{.start = 10, .end = 20, .clockwise = 1, .degenerate = 1, .hanging = true}},
       {0}},
      {"counter-clockwise, far point below", {{.start = 10, .end = 20, .hanging = true}}, {0}},
      {"nested", {{10, 20}, {12, 15}}, {0}},
      {"clockwise inside, accepted",
       {{.start = 10, .end = 20, .accepted = 0}, {.start = 12, .end = 15, .clockwise = 1}},
       {0, 1}},
      {"clockwise inside, neither accepted",
       {{.start = 10, .end = 20, .accepted = 0},
        {.start = 12, .end = 15, .clockwise = 1, .accepted = 0}},
       {0}},
      {"same range twice", {{10, 20}, {10, 20}}, {0, 1}},
      {"chain of three", {{5, 30}, {10, 20}, {12, 15}}, {0}},
  };
  for (const Case& c : cases) {
    // A straight trace: the search finds nothing of its own.
    std::vector<CPoint> line;
    for (int i = 0; i < 40; ++i) line.push_back(CPoint{200 - 5 * i, 50});
    auto stroke = MakeStroke(line);
    std::vector<const CLoop*> added;
    for (const Spec& spec : c.loops) {
      auto loop = MakeLoop(spec.start, spec.end, spec.clockwise, spec.accepted);
      loop->Degenerate = spec.degenerate;
      loop->Dropped = spec.dropped;
      loop->LowerLeft = spec.lowerLeft;
      loop->TurnFlag = spec.turnFlag;
      loop->Crossing = CPoint{0, 10};
      loop->FarPoint = CPoint{0, spec.hanging ? 20 : 0};
      added.push_back(AddShape(stroke->MiddleShapes, std::move(loop)));
    }
    stroke->FindLoops(-1);
    std::vector<const CLoop*> expected;
    for (int k : c.kept) expected.push_back(added[static_cast<size_t>(k)]);
    EXPECT_EQ(LoopsOf(*stroke), expected) << c.what;
  }
}

TEST(LoopFinders, FilterByDirectionAndDegeneracy) {
  const auto cw = MakeStroke(fixtures::ClockwiseLoop());
  EXPECT_NE(cw->FindClockLoopBetween(0, 6, 0), nullptr);
  EXPECT_NE(cw->FindClockLoopBetween(0, 6, 1), nullptr);
  EXPECT_EQ(cw->FindCounterLoopBetween(0, 6), nullptr);
  EXPECT_NE(cw->FindAcceptedLoopBetween(0, 6), nullptr);
  // The search never reaches the crossing step 5.
  EXPECT_EQ(cw->FindAnyLoopBetween(0, 4), nullptr);
  // Too close to the end for a loop; an end past the trace is harmless.
  EXPECT_EQ(cw->FindAnyLoopBetween(4, 6), nullptr);
  EXPECT_NE(cw->FindAnyLoopBetween(-1, 100), nullptr);

  // A rejected loop is still returned when it is not degenerate.
  const auto thin = MakeStroke(fixtures::ThinCounterClockwiseLoop());
  const std::unique_ptr<CLoop> counter = thin->FindCounterLoopBetween(0, 6);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Accepted, 0);

  // A degenerate two-step loop: only the finder of any loop returns it.
  const auto backtrack = MakeStroke({{0, 0}, {10, 0}, {5, 0}, {5, 10}});
  const std::unique_ptr<CLoop> any = backtrack->FindAnyLoopBetween(0, 3);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->Degenerate, 1);
  EXPECT_EQ(backtrack->FindAcceptedLoopBetween(0, 3), nullptr);
  EXPECT_EQ(backtrack->FindCounterLoopBetween(0, 3), nullptr);
  EXPECT_EQ(backtrack->MiddleShapes.GetCount(), 0);
}

TEST(LoopFinders, LoopAroundWidensBySpecialPoints) {
  // Special points sp4@2, sp2@3, sp0@4: between 2 and 4 there is no crossing;
  // widened to 0..6 the loop 1..4 is found.
  const auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  const std::unique_ptr<CLoop> around = stroke->FindLoopAround(3);
  ASSERT_NE(around, nullptr);
  EXPECT_EQ(around->Start, 1);
  EXPECT_EQ(around->End, 4);
  EXPECT_EQ(stroke->FindLoopAround(6), nullptr);
  EXPECT_EQ(stroke->FindLoopAround(-5), nullptr);
}

TEST(LoopSearch, CrossingOfLoopAt) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  stroke->FindLoops(-1);
  CPoint crossing;
  EXPECT_TRUE(stroke->CrossingOfLoopAt(2, crossing));
  EXPECT_EQ(crossing, (CPoint{65, 50}));
  EXPECT_FALSE(stroke->CrossingOfLoopAt(5, crossing));
}

TEST(EdgeShape, StartAngleWeights) {
  struct Case {
    const char* what;
    CPoint turn;  // the first special point, "sp0" unless said
    const char16_t* kind;
    float tooth;
    float hah;
  };
  const Case cases[] = {
      {"straight right: unchanged", {10, 0}, u"sp0", 1.0f, 0.0f},
      {"straight down", {0, 10}, u"sp0", 1.0f, 0.0f},
      {"pi/4", {10, 10}, u"sp0", 0.5f, 1.0f},
      {"flatter than pi/6", {10, 2}, u"sp0", 0.0f, 1.0f},
      // atan(93 / 36) = 1.20146: 1 - (1.20146 - pi/3) / (pi/6 - pi/16).
      {"between pi/3 and 7pi/16", {36, 93}, u"sp0", 1.0f, 0.52860f},
      {"not sp0: unchanged", {10, 10}, u"sp1", 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto stroke = MakeStroke({{0, 0}, c.turn, {-10, 20}});
    stroke->SpecialPoints = {CSpecialPoint(c.turn.x, c.turn.y, c.kind, 1)};
    CEdgeShape shape;
    shape.SetStartAngleWeights(*stroke);
    EXPECT_NEAR(shape.ToothStartWeight, c.tooth, 1e-4) << c.what;
    EXPECT_NEAR(shape.HahStartWeight, c.hah, 1e-4) << c.what;
  }
}

TEST(EdgeShape, FirstLeftwardIndexAndTheLists) {
  auto stroke = MakeStroke({{50, 0}, {55, 5}, {60, 10}, {45, 15}, {40, 20}});
  stroke->StartPartEnd = 4;
  EXPECT_EQ(stroke->FirstLeftwardIndex(), 2);
  stroke->StartPartEnd = 2;
  EXPECT_EQ(stroke->FirstLeftwardIndex(), 2);
  stroke->StartPartEnd = -1;
  EXPECT_EQ(stroke->FirstLeftwardIndex(), -1);

  stroke->AddStartShape(MakeEdgeShape(u"BEH_S", 0, 2, *stroke));
  stroke->AddEndShape(MakeEdgeShape(u"YEH_E", 2, 4, *stroke));
  EXPECT_EQ(stroke->GetShapeCount(), 2);
  EXPECT_EQ(stroke->GetShape(1)->As<CEdgeShape>()->ShapeName, u"YEH_E");
}

TEST(EdgeShape, LoopLikeStarts) {
  const auto stroke = MakeStroke(fixtures::CounterClockwiseLoop());
  EXPECT_FALSE(CShapeBase::IsLoopLikeStart(nullptr, stroke.get()));
  EXPECT_TRUE(CShapeBase::IsLoopLikeStart(MakeLoop(1, 4, 0).get(), nullptr));
  EXPECT_FALSE(CShapeBase::IsLoopLikeStart(MakeLoop(1, 4, 1).get(), nullptr));
  EXPECT_TRUE(CShapeBase::IsLoopLikeStart(MakeEdgeShape(u"MEEM_S", 0, 3, *stroke).get(), nullptr));
  EXPECT_FALSE(CShapeBase::IsLoopLikeStart(MakeEdgeShape(u"BEH_S", 0, 3, *stroke).get(), stroke.get()));
  auto hook = MakeEdgeShape(u"EIN_S", 0, 1, *stroke);
  EXPECT_FALSE(CShapeBase::IsLoopLikeStart(hook.get(), nullptr));
  hook->HookStart = 1;
  EXPECT_TRUE(CShapeBase::IsLoopLikeStart(hook.get(), nullptr));
  // The accepted counter-clockwise loop 1..4 starts inside an "EIN_S" that
  // reaches past point 1, not inside one that ends there.
  EXPECT_TRUE(CShapeBase::IsLoopLikeStart(MakeEdgeShape(u"EIN_S", 0, 3, *stroke).get(), stroke.get()));
  EXPECT_FALSE(CShapeBase::IsLoopLikeStart(MakeEdgeShape(u"EIN_S", 0, 1, *stroke).get(), stroke.get()));
}

}  // namespace
}  // namespace sirwand
