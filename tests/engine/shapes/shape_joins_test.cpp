#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/stroke.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::Reading;

std::unique_ptr<CStroke> Line() {
  std::vector<CPoint> points;
  for (int i = 0; i < 12; ++i) points.push_back({200 - 10 * i, 50});
  return testkit::MakeStroke(points);
}

struct CombineCase {
  const char* Name;
  const char16_t* StartName;  // shape 0 is this edge shape; the pair is shape `Index`
  int Index;
  std::vector<Reading> Before;
  std::vector<Reading> After;
};

class CombineTest : public testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, MeemAndHehReadingsOfAJoinedPair) {
  const CombineCase& c = GetParam();
  auto trace = Line();
  AddShape(trace->StartShapes, testkit::MakeEdgeShape(c.StartName, 0, 3, *trace));
  AddShape(trace->MiddleShapes, testkit::MakeNabra(5));
  AddShape(trace->MiddleShapes, testkit::MakeNabra(7));
  CShapeBase* shape = trace->GetShape(c.Index);
  testkit::SetFinal(*shape, c.Before);
  trace->CombineJoinedCandidates(c.Index);
  testkit::ExpectReadings(shape->Final, c.After);
  EXPECT_TRUE(shape->Working.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombineTest,
    testing::Values(
        // At the trace's first shape the heh reading joins the meem one.
        CombineCase{"hah first", u"HAH_S", 0, {{u"ح", 0.7f}, {u"ج", 0.3f}}, {{u"م", 0.8f}, {u"ه", 0.2f}}},
        // Further on only the meem reading is written.
        CombineCase{"hah later", u"HAH_S", 2, {{u"ح", 1.0f}}, {{u"م", 1.0f}}},
        CombineCase{"letters kept before the last", u"HAH_S", 0, {{u"بح", 0.6f}, {u"ل", 0.4f}},
                    {{u"بم", 0.8f}, {u"به", 0.2f}}},
        CombineCase{"no readings yet", u"HAH_S", 1, {}, {{u"م", 1.0f}}},
        CombineCase{"ghain start", u"EIN_S", 0, {{u"غ", 1.0f}}, {{u"نم", 0.8f}, {u"نه", 0.2f}}},
        // Without a tooth at the start the ain's first letter reads as lam.
        CombineCase{"ain start", u"EIN_S", 0, {{u"ع", 1.0f}}, {{u"لم", 0.8f}, {u"له", 0.2f}}}));

TEST(JoinTest, PairsThatAreNotJoinable) {
  auto trace = Line();
  MarkList marks;
  AddShape(trace->StartShapes, testkit::MakeEdgeShape(u"MEEM_S", 0, 3, *trace));
  AddShape(trace->MiddleShapes, testkit::MakeHeh(4, 6));
  AddShape(trace->MiddleShapes, testkit::MakeNabra(8));
  AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"REH_E", 9, 11, *trace));
  // A meem start, a heh, and an end that is not a found tail never join.
  EXPECT_FALSE(trace->TryJoinShapes(marks, 0, 1, 0));
  EXPECT_FALSE(trace->TryJoinShapes(marks, 1, 1, 0));
  EXPECT_FALSE(trace->TryJoinShapes(marks, 2, 1, 0));
  EXPECT_FALSE(trace->TryJoinShapes(marks, 3, 1, 0));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trace->GetShape(i)->Absorbed, 0) << i;
}

TEST(JoinTest, ATeethPairWithoutATipIsLeftApart) {
  // A scratch tooth has no tip (-1): there is no point to measure the pair
  // at, and nothing is joined or marked.
  auto trace = Line();
  MarkList marks;
  AddShape(trace->MiddleShapes, testkit::MakeNabra(3));
  AddShape(trace->MiddleShapes, std::make_unique<CNabra>());
  EXPECT_FALSE(trace->TryJoinShapes(marks, 0, 1, 0));
  EXPECT_EQ(trace->GetShape(1)->Absorbed, 0);
}

TEST(JoinTest, AnAinStartWithoutARightTurnIsLeftApart) {
  // The start has no anchor: no loop is looked for from point 0, and the
  // tooth after it stays a shape of its own.
  auto trace = testkit::MakeStroke({{0, 0}, {50, 0}, {50, 30}, {20, 30}, {20, -20}, {0, -10}});
  MarkList marks;
  AddShape(trace->StartShapes, testkit::MakeEdgeShape(u"EIN_S", 0, 2, *trace));
  AddShape(trace->MiddleShapes, testkit::MakeNabra(4));
  ASSERT_EQ(trace->ShapeAnchorIndex(0), -1);
  EXPECT_FALSE(trace->TryJoinShapes(marks, 0, 1, 0));
  EXPECT_EQ(trace->GetShape(1)->Absorbed, 0);
}

TEST(JoinTest, JoinableShapesByTheirReadings) {
  auto trace = Line();
  MarkList marks;
  auto* start = AddShape(trace->StartShapes, testkit::MakeEdgeShape(u"EIN_S", 0, 3, *trace));
  auto* tooth = AddShape(trace->MiddleShapes, testkit::MakeNabra(5));
  auto* loop = AddShape(trace->MiddleShapes, testkit::MakeLoop(6, 9, 1));
  auto* end = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 9, 11, *trace));

  // Without the reading check the kinds decide; a loop needs a third or
  // fourth reading weight.
  EXPECT_TRUE(trace->IsJoinableStart(0, marks, 0));
  EXPECT_FALSE(trace->IsJoinableStart(1, marks, 0));
  EXPECT_TRUE(trace->IsJoinableMiddle(1, 0));
  EXPECT_FALSE(trace->IsJoinableMiddle(2, 0));
  loop->FourthWeight = 0.2f;
  EXPECT_TRUE(trace->IsJoinableMiddle(2, 0));
  EXPECT_FALSE(trace->IsJoinableMiddle(3, 0));

  // With it, the readings decide.
  testkit::SetFinal(*start, {{u"بح", 1.0f}});
  EXPECT_TRUE(trace->IsJoinableStart(0, marks, 1));
  testkit::SetFinal(*start, {{u"ب", 1.0f}});
  EXPECT_FALSE(trace->IsJoinableStart(0, marks, 1));
  trace->PieceMode = 1;
  EXPECT_TRUE(trace->IsJoinableStart(0, marks, 1));
  trace->PieceMode = 0;
  testkit::SetFinal(*tooth, {{u"ل", 1.0f}});
  EXPECT_TRUE(trace->IsJoinableMiddle(1, 1));
  testkit::SetFinal(*tooth, {{u"ن", 1.0f}});
  EXPECT_FALSE(trace->IsJoinableMiddle(1, 1));

  // A retried hah start does not join.
  start->ShapeName = u"HAH_S";
  start->StartRetried = 1;
  EXPECT_FALSE(trace->IsJoinableStart(0, marks, 0));

  // A beh end joins as a tail only when its tail was found and the end loop
  // was kept.
  EXPECT_FALSE(trace->IsTailEndShape(3));
  end->TailFound = 1;
  EXPECT_TRUE(trace->IsTailEndShape(3));
  trace->EndLoopDropped = 1;
  EXPECT_FALSE(trace->IsTailEndShape(3));
}

TEST(ReadingReplacementTest, LettersListsAndAlefEndPruning) {
  auto trace = Line();
  auto* tooth = AddShape(trace->MiddleShapes, testkit::MakeNabra(3));
  auto* alef = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"ALEF_E", 4, 11, *trace));
  testkit::SetFinal(*tooth, {{u"ب", 0.5f}, {u"ن", 0.5f}});
  trace->SetShapeLetter(0, std::u16string(1, AbsorbedShapeCode));
  testkit::ExpectReadings(tooth->Final, {{std::u16string(1, AbsorbedShapeCode), 1.0f}});
  trace->SetShapeLetter(7, u"ك");  // no such shape: nothing happens

  trace->SetShapeCandidatesAt(1, {u"", u"ا", u""}, {0.2f, 0.6f, 0.2f});
  EXPECT_TRUE(trace->ShapeHasCandidate(1, u""));
  trace->PruneAlefEndCandidates(1);
  testkit::ExpectReadings(alef->Final, {{u"ا", 1.0f}});
  EXPECT_FALSE(trace->ShapeHasCandidate(1, u""));
  EXPECT_FALSE(trace->ShapeHasCandidate(2, u"ا"));

  // Only an alef end is pruned.
  trace->SetShapeCandidatesAt(0, {u"", u"ب"}, {0.5f, 0.5f});
  trace->PruneAlefEndCandidates(0);
  testkit::ExpectReadings(tooth->Final, {{u"", 0.5f}, {u"ب", 0.5f}});
}

}  // namespace
}  // namespace sirwand
