// The lone-tooth decision.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeLoop;
using testkit::MakeNabra;
using testkit::MakeStroke;

const std::u16string kBeh = u"\u0628";
const std::u16string kLam = u"\u0644";

struct Outcome {
  int decided;
  int confirmed;
  int rejected;
  std::vector<std::u16string> texts;
};

void ExpectOutcome(const CNabra& tooth, const Outcome& expected, const char* what) {
  EXPECT_EQ(tooth.Decided, expected.decided) << what;
  EXPECT_EQ(tooth.Confirmed, expected.confirmed) << what;
  EXPECT_EQ(tooth.Rejected, expected.rejected) << what;
  EXPECT_EQ(tooth.Final.Texts, expected.texts) << what;
}

// A trace holding one tooth at `tip` as its only shape, or after a
// counter-clockwise loop over the points first..last.
struct ToothTrace {
  std::unique_ptr<CStroke> stroke;
  CNabra* tooth = nullptr;
  int index = 0;
};

ToothTrace MakeToothTrace(std::vector<CPoint> points, int tip, int depthBefore, int depthAfter,
                          int loopFirst = -1, int loopLast = -1) {
  ToothTrace t;
  t.stroke = MakeStroke(std::move(points));
  if (loopFirst >= 0) AddShape(t.stroke->MiddleShapes, MakeLoop(loopFirst, loopLast, 0, 1));
  t.tooth = AddShape(t.stroke->MiddleShapes, MakeNabra(tip));
  t.tooth->DepthBefore = depthBefore;
  t.tooth->DepthAfter = depthAfter;
  t.index = t.stroke->MiddleShapes.GetCount() - 1;
  return t;
}

TEST(ToothDecision, LoneToothInEachMode) {
  // No neighbours, no depths: a small tooth, decided.
  ToothTrace piece = MakeToothTrace(fixtures::Tooth(), 2, -1, -1);
  piece.stroke->PieceMode = 1;
  piece.tooth->Classify(*piece.stroke, piece.index);
  ExpectOutcome(*piece.tooth, {1, 1, 0, {u"", kBeh}}, "piece mode");
  EXPECT_EQ(piece.tooth->Final.Scores, (std::vector<float>{0.7f, 0.3f}));
  EXPECT_EQ(piece.stroke->ToothConfirmed, 1);
  EXPECT_EQ(piece.tooth->DecisionMode, 1);

  // In whole-word mode, with no loop beside it, it is decided and not
  // confirmed: the letter pass drops it.
  ToothTrace word = MakeToothTrace(fixtures::Tooth(), 2, -1, -1);
  word.tooth->Classify(*word.stroke, word.index);
  ExpectOutcome(*word.tooth, {1, 0, 0, {}}, "whole-word mode");
  EXPECT_EQ(word.stroke->ToothConfirmed, 1);
}

TEST(ToothDecision, SecondDecisionInTheSameModeChangesNothing) {
  ToothTrace t = MakeToothTrace(fixtures::Tooth(), 2, -1, -1);
  t.stroke->PieceMode = 1;
  t.tooth->Classify(*t.stroke, t.index);
  t.tooth->DepthBefore = 10;  // would no longer be small
  t.tooth->DepthAfter = 10;
  t.tooth->Classify(*t.stroke, t.index);
  ExpectOutcome(*t.tooth, {1, 1, 0, {u"", kBeh}}, "repeated");
}

TEST(ToothDecision, OtherModeDecidesAfresh) {
  ToothTrace t = MakeToothTrace(fixtures::Tooth(), 2, -1, -1);
  t.stroke->PieceMode = 1;
  t.tooth->Classify(*t.stroke, t.index);
  // The retry in the other mode, its readings cleared: with the depths the
  // letter pass measures (10 each side) no test holds any more, so the tooth
  // is undecided again rather than dropped.
  t.stroke->PieceMode = 0;
  t.tooth->ClearCandidates();
  t.tooth->DepthBefore = 10;
  t.tooth->DepthAfter = 10;
  t.tooth->Classify(*t.stroke, t.index);
  ExpectOutcome(*t.tooth, {0, 0, 0, {}}, "other mode");
  EXPECT_EQ(t.tooth->DecisionMode, 0);
  // Measured again in the first mode it is still undecided.
  t.stroke->PieceMode = 1;
  t.tooth->Classify(*t.stroke, t.index);
  ExpectOutcome(*t.tooth, {0, 0, 0, {}}, "back in the first mode");
}

TEST(ToothDecision, ToothBesideALoop) {
  // The loop lies right of the tip (points 0..1): a loop tooth whose way up
  // bends in from its foot: a lam in whole-word mode.
  ToothTrace word = MakeToothTrace(fixtures::ToothBesideLoop(), 4, 10, 10, 0, 1);
  word.tooth->Classify(*word.stroke, word.index);
  ExpectOutcome(*word.tooth, {1, 1, 0, {u"", kLam}}, "loop tooth");
  EXPECT_EQ(word.tooth->Final.Scores, (std::vector<float>{0.7f, 0.3f}));
  EXPECT_EQ(word.tooth->LoopBefore, 1);
  EXPECT_EQ(word.tooth->LeftFoot, 2);
  EXPECT_EQ(word.tooth->LeftBase, 1);
  EXPECT_EQ(word.tooth->RightFoot, 5);
  EXPECT_EQ(word.tooth->LeftMid, (CPoint{100, 50}));
  EXPECT_EQ(word.tooth->TipMid, (CPoint{90, 40}));

  ToothTrace piece = MakeToothTrace(fixtures::ToothBesideLoop(), 4, 10, 10, 0, 1);
  piece.stroke->PieceMode = 1;
  piece.tooth->Classify(*piece.stroke, piece.index);
  ExpectOutcome(*piece.tooth, {1, 1, 0, {u"", kBeh}}, "loop tooth, piece mode");

  // A clockwise loop is not loop-like: nothing holds, undecided.
  ToothTrace clockwise = MakeToothTrace(fixtures::ToothBesideLoop(), 4, 10, 10, 0, 1);
  clockwise.stroke->MiddleShapes.GetAt(0)->As<CLoop>()->Clockwise = 1;
  clockwise.tooth->Classify(*clockwise.stroke, clockwise.index);
  ExpectOutcome(*clockwise.tooth, {0, 0, 0, {}}, "beside a clockwise loop");
  EXPECT_EQ(clockwise.tooth->LoopBefore, 0);
}

TEST(ToothDecision, ToothHuggedByALoopIsRejected) {
  // The loop reaches left past the tip: the tooth lies inside it.
  ToothTrace t = MakeToothTrace(fixtures::ToothBesideLoop(), 4, 10, 10, 0, 6);
  t.tooth->Classify(*t.stroke, t.index);
  ExpectOutcome(*t.tooth, {1, 0, 1, {}}, "hugged");
}

TEST(ToothDecision, ToothBeforeAHeh) {
  // Tip at point 2; down to the bottom turn (sp5) at point 5 where a heh
  // starts. From the tip to that turn the way bulges out by 30 / 450 at
  // point 3, then in by 15 / 450 at point 4: less than 0.17 in all.
  const std::vector<CPoint> points = {{100, 50}, {90, 50}, {85, 40}, {79, 44}, {76, 50},
                                      {70, 55},  {75, 45}, {80, 38}, {60, 38}};
  ToothTrace alone = MakeToothTrace(points, 2, 10, 15);
  alone.tooth->Classify(*alone.stroke, alone.index);
  ExpectOutcome(*alone.tooth, {0, 0, 0, {}}, "no heh after it");

  ToothTrace beforeHeh = MakeToothTrace(points, 2, 10, 15);
  AddShape(beforeHeh.stroke->MiddleShapes, testkit::MakeHeh(5, 7));
  beforeHeh.stroke->PieceMode = 1;
  beforeHeh.tooth->Classify(*beforeHeh.stroke, beforeHeh.index);
  ExpectOutcome(*beforeHeh.tooth, {1, 1, 0, {u"", kBeh}}, "before a heh");

  // Bulging out further (75 / 450 at point 3): no longer a heh's tooth.
  std::vector<CPoint> wide = points;
  wide[3] = CPoint{77, 43};
  ToothTrace far = MakeToothTrace(wide, 2, 10, 15);
  AddShape(far.stroke->MiddleShapes, testkit::MakeHeh(5, 7));
  far.tooth->Classify(*far.stroke, far.index);
  ExpectOutcome(*far.tooth, {0, 0, 0, {}}, "bulging before a heh");
}

TEST(ToothDecision, TipOutsideTheTraceDecidesNothing) {
  ToothTrace t = MakeToothTrace(fixtures::Tooth(), 9, -1, -1);
  t.tooth->Classify(*t.stroke, t.index);
  ExpectOutcome(*t.tooth, {0, 0, 0, {}}, "no tip");
}

}  // namespace
}  // namespace sirwand
