/*
 * Checks where the shape after a given one begins along a trace, and the shape anchors and names
 * that go with it. Each test builds a fresh polyline, hangs shapes on its start, middle and end
 * lists, then queries the trace by shape index. The indices run through the start shape, then the
 * middle ones, then the end one, so a shape's number depends on what was added before it. The
 * table works on a level line, where x alone identifies a point; the anchor tests need a trace
 * with real height differences.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;

// A straight trace with point i at x = 200 - 10 i (no special points), whose
// shape 0 is a one-point "BEH_S" start; each case adds the shapes after it.
std::unique_ptr<CStroke> LineWithStart() {
  std::vector<CPoint> points;
  // Indices run 0 to 15, so the last point is at x = 200 - 150 = 50, the value expected when no
  // usable shape follows.
  for (int i = 0; i < 16; ++i) points.push_back({200 - 10 * i, 50});
  auto trace = testkit::MakeStroke(points);
  AddShape(trace->StartShapes, testkit::MakeEdgeShape(u"BEH_S", 0, 0, *trace));
  return trace;
}

// One row of the boundary table. AddShapes receives the trace because edge shapes are built from
// it, and it runs before the query. DotLeft goes into the query as an argument, while PieceMode is
// set on the trace.
struct BoundaryCase {
  const char* Name;
  std::function<void(CStroke&)> AddShapes;
  int DotLeft;
  int PieceMode;
  int Expected;
};

class NextBoundaryTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(NextBoundaryTest, WhereTheNextShapeBegins) {
  const BoundaryCase& c = GetParam();
  auto trace = LineWithStart();
  trace->PieceMode = c.PieceMode;
  c.AddShapes(*trace);
  // Index 0 is the "BEH_S" start shape, so the search begins with whatever the case added.
  EXPECT_EQ(trace->NextShapeBoundaryX(0, c.DotLeft), c.Expected) << c.Name;
}

// Since x = 200 - 10 i, an expected x names its point: 130 is point (200 - 130) / 10 = 7, the last
// one of a loop over 4..7.
INSTANTIATE_TEST_SUITE_P(
    Table, NextBoundaryTest,
    testing::Values(
        BoundaryCase{"no shape after: the last point", [](CStroke&) {}, 0, 0, 50},
        BoundaryCase{"tooth: its tip", [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeNabra(3)); }, 0, 0, 170},
        BoundaryCase{"a decided tooth is passed over",
                     [](CStroke& t) {
                       // Undecided, this tooth would give 170, as in the case before; the mark
                       // moves the answer on to point 5, x 150.
                       AddShape(t.MiddleShapes, testkit::MakeNabra(3))->Decided = 1;
                       AddShape(t.MiddleShapes, testkit::MakeNabra(5));
                     },
                     0, 0, 150},
        BoundaryCase{"a flat seen is passed over, then a heh's end",
                     [](CStroke& t) {
                       AddShape(t.MiddleShapes, testkit::MakeFlatSeen());
                       AddShape(t.MiddleShapes, testkit::MakeHeh(4, 6));
                     },
                     0, 0, 140},
        BoundaryCase{"clockwise loop: its right side",
                     [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeLoop(4, 7, 1)); }, 0, 0, 160},
        BoundaryCase{"counter-clockwise loop: its left side",
                     [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeLoop(4, 7, 0)); }, 0, 0, 130},
        BoundaryCase{"zigzag: its start", [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeZigzag(4, 6)); }, 0, 0, 160},
        BoundaryCase{"zigzag with a dot left: its end",
                     [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeZigzag(4, 6)); }, 1, 0, 140},
        BoundaryCase{"zigzag in piece mode: its end",
                     [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeZigzag(4, 6)); }, 0, 1, 140},
        BoundaryCase{"alef end: its last point",
                     [](CStroke& t) { AddShape(t.EndShapes, testkit::MakeEdgeShape(u"ALEF_E", 8, 14, t)); }, 0, 0, 60},
        BoundaryCase{"beh end without an end loop: its tail start",
                     [](CStroke& t) {
                       // Point 9 differs from the shape's first point 8, so 110 rather than 120
                       // shows that the tail start was used.
                       AddShape(t.EndShapes, testkit::MakeEdgeShape(u"BEH_E", 8, 15, t))->TailStart = 9;
                     },
                     0, 0, 110},
        BoundaryCase{"other end shape without a turning point: its first point",
                     [](CStroke& t) { AddShape(t.EndShapes, testkit::MakeEdgeShape(u"REH_E", 8, 15, t)); }, 0, 0, 120},
        BoundaryCase{"other end shape: its first leftward turn",
                     [](CStroke& t) {
                       // The turn's index 10 lies inside the shape's range 8..15 and its x matches
                       // point 10, so the boundary moves from 120 to 100.
                       t.SpecialPoints.emplace_back(100, 50, u"sp1", 10);
                       AddShape(t.EndShapes, testkit::MakeEdgeShape(u"REH_E", 8, 15, t));
                     },
                     0, 0, 100},
        BoundaryCase{"a broken tooth falls back to the last point",
                     [](CStroke& t) { AddShape(t.MiddleShapes, testkit::MakeNabra(40)); }, 0, 0, 50}));

// A valley from a top at (100, 20) down to (84, 60), up to a heh end's top
// at (60, 10) and down again.
std::unique_ptr<CStroke> ValleyBeforeHeh() {
  return testkit::MakeStroke(
      {{100, 20}, {92, 40}, {84, 60}, {76, 40}, {68, 20}, {60, 10}, {52, 30}, {44, 50}});
}

TEST(ShapeAnchorTest, HalfWayUpFromTheValleyBeforeTheShape) {
  auto trace = ValleyBeforeHeh();
  // The tooth takes index 0 and makes the heh end shape 1, so there is a shape before it and the
  // valley counts.
  AddShape(trace->MiddleShapes, testkit::MakeNabra(0));
  auto* heh = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"HEH_E", 4, 7, *trace));
  // The valley's bottom (84, 60) and the top (60, 10): half way is y = 35,
  // first passed on the way up at point 4.
  EXPECT_EQ(trace->LowestIndexBefore(4, 1), 2);
  // The anchor need not be a trace point: its y is (60 + 10) / 2 = 35, while its x comes from
  // point 4, the first with y below 35 (point 3 is still at 40).
  EXPECT_EQ(trace->GetShapeAnchorPoint(*heh), (CPoint{68, 35}));
  EXPECT_EQ(trace->NextShapeBoundaryX(0, 0), 68);
}

TEST(ShapeAnchorTest, WithoutAShapeBeforeTheTopIsTheAnchor) {
  auto trace = ValleyBeforeHeh();
  auto* heh = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"HEH_E", 4, 7, *trace));
  // Here the heh end is itself shape 0, so no valley is found and the anchor is its highest point,
  // point 5.
  EXPECT_EQ(trace->LowestIndexBefore(4, 0), -1);
  EXPECT_EQ(trace->GetShapeAnchorPoint(*heh), (CPoint{60, 10}));
}

TEST(ShapeNamesTest, EdgeNamesAndTheRehEnd) {
  auto trace = LineWithStart();
  AddShape(trace->MiddleShapes, testkit::MakeNabra(3));
  AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"REH_E", 8, 15, *trace));
  EXPECT_EQ(trace->ShapeNameOf(0), u"BEH_S");
  // A tooth has no edge name, so it gives the same empty string as index 3, which is past the last
  // shape.
  EXPECT_EQ(trace->ShapeNameOf(1), u"");
  EXPECT_EQ(trace->ShapeNameOf(2), u"REH_E");
  EXPECT_EQ(trace->ShapeNameOf(3), u"");
  // The question is about the shape after the index: after 1 comes the "REH_E", after 0 the tooth,
  // after 2 nothing.
  EXPECT_TRUE(trace->IsNextRehEnd(1));
  EXPECT_FALSE(trace->IsNextRehEnd(0));
  EXPECT_FALSE(trace->IsNextRehEnd(2));
}

}  // namespace
}  // namespace sirwand
