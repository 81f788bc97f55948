// The letter-shape detection and every shape test on degenerate and extreme
// ink: no points, one point, all points equal, coordinates at the 16-bit
// limits, a long scribble, and indices outside the points. Nothing may read
// outside the points (the sanitizer build checks that) or loop without end.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/end_loop_info.h"
#include "tests/support/mark_builder.h"

namespace sirwand {
namespace {

// A scribble of 400 points bouncing inside a box, crossing itself often.
std::vector<CPoint> Scribble() {
  std::vector<CPoint> points;
  // A fixed seed gives the same ink on every run, so a failure can be repeated.
  uint32_t state = 12345;
  int x = 200;
  int y = 100;
  for (int i = 0; i < 400; ++i) {
    // Unsigned arithmetic wraps at 32 bits by definition, so this step has no overflow to worry
    // about.
    state = state * 1103515245u + 12345u;
    // The remainder runs from 0 to 40, so a step lies between -22 and 18 and averages about -2.
    // Over 400 steps that adds up to roughly -800, which takes x past the left side several times.
    x += static_cast<int>((state >> 16) % 41) - 22;  // drifts left
    y += static_cast<int>((state >> 8) % 31) - 15;
    // Before this line x is at least -22, so the shift lands it between 278 and 299.
    if (x < 0) x += 300;
    if (y < 0 || y > 200) y = 100;
    points.push_back(CPoint{x, y});
  }
  return points;
}

// From no ink to dense ink. The rows at the 16-bit limits have coordinate differences of up to
// 65535, whose square, 4294836225, does not fit a signed 32-bit int, so lengths and cross products
// computed from them are put to the test.
const std::vector<std::vector<CPoint>>& Ink() {
  // Built once and returned by reference, so the tests share the same list.
  static const std::vector<std::vector<CPoint>> ink = {
      {},
      {{7, 7}},
      {{7, 7}, {7, 7}},
      {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}},
      {{-32768, -32768}, {32767, 32767}},
      {{-32768, 32767}, {32767, -32768}, {-32768, -32768}, {32767, 32767}, {-32768, 32767}},
      {{32767, 0}, {-32768, 0}, {32767, 1}, {-32768, 1}, {32767, 2}, {-32768, 2}},
      {{32767, 32767}, {-32768, 32766}, {32767, -32768}, {-32767, -32768}, {0, 32767}},
      Scribble(),
  };
  return ink;
}

// Every index a shape holds lies inside the points.
void ExpectShapesInside(const CStroke& stroke) {
  const int n = stroke.PointCount();
  for (int i = 0; i < stroke.GetShapeCount(); ++i) {
    const CShapeBase* shape = stroke.GetShape(i);
    if (const CLoop* loop = shape->As<CLoop>()) {
      // A loop must leave a point free on both sides. With 9 points it may span 1 to 7 at most,
      // and with fewer than 4 points no loop can pass these checks.
      EXPECT_GE(loop->Start, 1);
      EXPECT_LT(loop->Start, loop->End);
      EXPECT_LE(loop->End, n - 2);
    } else if (const CZigzag* zigzag = shape->As<CZigzag>()) {
      EXPECT_GE(zigzag->Start, 1);
      EXPECT_LT(zigzag->Start, zigzag->End);
      // Unlike a loop, a zigzag or a heh may reach the last point.
      EXPECT_LE(zigzag->End, n - 1);
    } else if (const CHeh* heh = shape->As<CHeh>()) {
      EXPECT_GE(heh->Start, 1);
      EXPECT_LT(heh->Start, heh->End);
      EXPECT_LE(heh->End, n - 1);
    } else if (const CNabra* tooth = shape->As<CNabra>()) {
      // A tooth needs a neighbour on either side of its tip, so neither end of the trace
      // qualifies.
      EXPECT_GE(tooth->Tip, 1);
      EXPECT_LE(tooth->Tip, n - 2);
    }
  }
}

// Lists the kinds of the middle shapes in order, as "2,5," for kinds 2 and 5. Positions are left
// out, so two results that differ only in indices have equal signatures.
std::string Signature(const CStroke& stroke) {
  std::string out;
  for (const auto& shape : stroke.MiddleShapes.Shapes) {
    out += std::to_string(static_cast<int>(shape->Kind())) + ",";
  }
  return out;
}

// The analysis of the middle shapes as the per-trace analysis runs it, then
// the tooth decision of every tooth in both modes.
std::unique_ptr<CStroke> Analyse(const std::vector<CPoint>& points, int startPartEnd,
                                 int endPartStart) {
  auto stroke = std::make_unique<CStroke>(points);
  // The order of these calls matters: turning points come first, the part limits are in place
  // before any search, and the loops are found before the zigzags and teeth that have to fit
  // around them.
  stroke->FindSpecialPoints();
  stroke->StartPartEnd = startPartEnd;
  stroke->EndPartStart = endPartStart;
  stroke->FindLoops(-1);
  stroke->FindZigzagsAndHehs();
  stroke->FindNabras();
  for (int mode = 0; mode < 2; ++mode) {
    stroke->PieceMode = mode;
    for (int i = 0; i < stroke->GetShapeCount(); ++i) {
      if (CNabra* tooth = stroke->GetShape(i)->As<CNabra>()) {
        // Shapes 0, 3, 6 and so on get -1 as the depth before them, so the tooth decision runs
        // with a negative depth as well as with an ordinary one.
        tooth->DepthBefore = i % 3 == 0 ? -1 : 4;
        tooth->DepthAfter = 7;
        tooth->Classify(*stroke, i);
      }
    }
  }
  return stroke;
}

TEST(DegenerateShapes, DetectionStaysInsideAndRepeats) {
  for (const std::vector<CPoint>& points : Ink()) {
    const int n = static_cast<int>(points.size());
    // The part limits cover unset, first point, inside, last point and beyond the end. For empty
    // ink n - 1 is -1 and every one of them lies outside the points.
    for (const int part : {-1, 0, 2, n - 1, n + 5}) {
      const auto first = Analyse(points, part, part);
      ExpectShapesInside(*first);
      // The same ink analysed again gives the same shapes.
      EXPECT_EQ(Signature(*Analyse(points, part, part)), Signature(*first));
    }
  }
}

// Guards the other tests: if the scribble gave few shapes, the bounds checks would pass without
// having looked at much.
TEST(DegenerateShapes, ScribbleHasLoopsZigzagsAndTeeth) {
  const auto stroke = Analyse(Scribble(), -1, -1);
  EXPECT_GT(stroke->MiddleShapes.GetCount(), 10);
  EXPECT_GT(stroke->MiddleShapes.GetLoopCount(), 0);
}

TEST(DegenerateShapes, EveryTestOnEveryIndex) {
  // Negative values, small ones, 399 as the last index of the full scribble, and 1000 beyond all
  // ink. Most results below are dropped, since the point is that the calls return and stay within
  // the points.
  const int probes[] = {-5, -2, -1, 0, 1, 2, 3, 4, 5, 399, 1000};
  MarkList marks;
  marks.push_back(testkit::MakeMark({{0, 0}, {1, 1}}, u"."));
  marks.push_back(testkit::MakeMark({{0, 0}, {5, -5}, {10, 0}}, u"^"));
  for (const std::vector<CPoint>& points : Ink()) {
    auto stroke = std::make_unique<CStroke>(points);
    stroke->ComputeFeatures();  // drops repeated points
    // Copied only after the features are computed, because that step may shorten the list. From
    // here on the points must not change.
    const std::vector<CPoint> before = stroke->Points;
    stroke->FindSpecialPoints();
    auto edge = std::make_unique<CEdgeShape>();
    edge->ShapeName = u"EIN_S";
    // The shape's range starts before the first point and ends past the last of every ink, so code
    // that trusts a shape's indices is reached with bad ones.
    edge->FirstIndex = -3;
    edge->LastIndex = 999;
    // Must come before the move below, which leaves edge null.
    edge->SetStartAngleWeights(*stroke);
    stroke->AddStartShape(std::move(edge));
    auto end = std::make_unique<CEdgeShape>();
    end->ShapeName = u"BEH_E";
    end->TailStart = 1000;
    stroke->AddEndShape(std::move(end));
    stroke->FindLoops(1000);
    for (int i : probes) {
      // Both limits follow the outer probe, so methods that read them from the stroke meet the bad
      // values too, not just those that take indices as arguments.
      stroke->StartPartEnd = i;
      stroke->EndPartStart = i;
      stroke->FirstLeftwardIndex();
      for (int j : probes) {
        stroke->StepsIntersect(i, j);
        stroke->IntersectionPoint(i, j);
        // The pairs include reversed ones such as 5 and -2, so the loop may end before it starts.
        CLoop loop(i, j);
        stroke->EvaluateLoop(loop, 1);
        stroke->FarthestPointInLoop(loop);
        stroke->TestLoopDrop(loop);
        stroke->IsLoopNearStart(loop);
        stroke->IsHighLoop(loop);
        stroke->FindClockLoopBetween(i, j, 1);
        stroke->FindAcceptedLoopBetween(i, j);
        stroke->HasXValley(i, j);
        stroke->IsStraightClimb(i, j);
        stroke->IsJoinableLetterShape(i, j, u"HAH_S");
        stroke->IsJoinableLetterShape(i, j, u"EIN_S");
        stroke->MeanSpread(i, j);
        float spread = 0;
        stroke->NearestInRange(i, j, spread);
        stroke->ToothLetterByAngle(i, j, marks[1].get(), 0);
        stroke->NoOtherMarkOverTooth(i, j, marks);
        CZigzag zigzag(i, j);
        stroke->AdjustZigzagByAngle(i, j, zigzag);
        stroke->CheckHehBefore(i, j);
        int position = 0;
        stroke->ClassifyValley(i, j, position);
        int first = 0;
        int last = 0;
        stroke->FlatRunAround(i, first, last);
        stroke->FindHump(0.0f, i, &first, nullptr);
      }
      CPoint point;
      stroke->CrossingOfLoopAt(i, point);
      stroke->FindLoopAround(i);
      stroke->IsToothAt(i);
      stroke->IsRisingAt(i);
      stroke->IsSp3Or4At(i);
      stroke->PrevSp5Or6Index(i);
      stroke->GetDipMidPoint(i);
      stroke->IsAinStart(i);
      stroke->DistanceToNextRise(i);
      stroke->IsDescendingTail(i);
      stroke->ShapeAnchorIndex(i);
      stroke->NoHumpAfterShape(i);
      stroke->TailAboveAfterSp5(i);
      stroke->IsOpenLoopStart(i);
      stroke->IsHookStart(i);
      stroke->IsDot(i);
      int first = 0;
      int last = 0;
      stroke->FindTwoTops(first, last);
      EndLoopInfo info;
      stroke->GetEndLoopInfo(info);
      stroke->GetEndLoopMeasure(i);
      stroke->FindEndLoop();
      stroke->HasEndLoop(0);
      stroke->HasEndLoop(1);
      // The gap slides with the probe: -5 to 4 runs into the ink from before its start, and 399 to
      // 408 runs out past the end of the scribble.
      stroke->FindZigzagsInGap(0, i, i + 9);
      stroke->FindNabrasInGap(0, i, i + 9);
    }
    // These take no index. The part limits were last set to 1000 by the probes, so they run with
    // limits beyond the ink.
    stroke->StartsBelowEnd();
    stroke->IsFlatChord();
    stroke->IsSlopedBody();
    stroke->FindFirstRightTurn(1);
    stroke->FindFirstLeftOfStart();
    stroke->HasSeveralTops();
    stroke->EndsLow();
    stroke->MarkSteepTail();
    stroke->GetTailWeight();
    // Null stands for a missing mark or shape here and in the calls below that pass it.
    stroke->MeemOrEinEnd(nullptr);
    stroke->IsRoundFinal(nullptr, 1);
    stroke->IsLowTail(*stroke->StartShapes.GetAt(0)->As<CEdgeShape>());
    stroke->TestEndLoopRatio();
    stroke->StartsWithTooth(marks, 0, 1, 1);
    stroke->IsFlatDash();
    stroke->CompareVerticalPosition(*stroke);
    stroke->DecideJeemOrKhah(*stroke);
    stroke->HasRightTurn();
    stroke->HasTwoRightTurns();
    stroke->HasRightThenLeftTurn();
    stroke->HasTwoLeftTurnsDown();
    stroke->IsDigitFour();
    stroke->HasSmallTurning();
    stroke->DecideTwoOrThree(nullptr, nullptr);
    stroke->DecideMeemWawDal();
    stroke->DecideBehSeenYehFeh();
    stroke->HasAcceptedLoop();
    stroke->DecideLamAlefOrHeh();
    stroke->DecideHehOrDal();
    stroke->HasEarlySp5();
    // The point list came through unchanged.
    EXPECT_EQ(stroke->Points, before);
  }
}

}  // namespace
}  // namespace sirwand
