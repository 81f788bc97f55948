// Marks to shapes: the claimed range, the piece's mark string with the side
// of each mark, the alef strokes and hamzas that rewrite a shape, and the
// flat seens inserted into wide gaps.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeStraightMark;
using testkit::MakeStroke;
using testkit::Reading;
using testkit::ExpectReadings;
using testkit::SetFinal;

constexpr char16_t kFathaSign = u'\u064E';
constexpr char16_t kKasraSign = u'\u0650';

// A level trace from x 300 to 0 along y 50, a point every 10 pixels.
std::unique_ptr<CStroke> LevelTrace() {
  std::vector<CPoint> points;
  for (int x = 300; x >= 0; x -= 10) points.push_back({x, 50});
  return MakeStroke(points);
}

std::unique_ptr<CDiacretic> Dot(int x, int y) { return testkit::MakeMark({{x, y}}, u"."); }

TEST(ClaimTest, RangeWidensToTheOutermostClaim) {
  auto trace = LevelTrace();
  trace->ExtendDiacriticRange(2);
  EXPECT_EQ(trace->FirstMarkIndex, 2);
  EXPECT_EQ(trace->LastMarkIndex, 2);
  trace->ExtendDiacriticRange(5);
  trace->ExtendDiacriticRange(3);
  EXPECT_EQ(trace->FirstMarkIndex, 2);
  EXPECT_EQ(trace->LastMarkIndex, 5);
  trace->ExtendDiacriticRange(1);
  EXPECT_EQ(trace->FirstMarkIndex, 1);
  EXPECT_EQ(trace->LastMarkIndex, 5);
}

// Marks over the trace's x extent are claimed and taken; a mark left of it
// (no end shape whose zone could hold it) is not.
TEST(ClaimTest, OverlappingMarksAreTaken) {
  auto trace = LevelTrace();
  MarkList marks;
  marks.push_back(Dot(-40, 20));
  marks.push_back(Dot(100, 20));
  marks.push_back(Dot(200, 80));
  marks[2]->Used = 1;  // claimed by another trace
  marks.push_back(Dot(250, 20));
  trace->ClaimOverlappingDiacritics(marks);
  EXPECT_EQ(trace->ClaimMaxX, 300);
  EXPECT_EQ(trace->ClaimMinX, 0);
  EXPECT_EQ(trace->FirstMarkIndex, 1);
  EXPECT_EQ(trace->LastMarkIndex, 3);
  EXPECT_EQ(marks[0]->Used, 0);
  EXPECT_EQ(marks[1]->Used, 1);
}

// The profile runs through (150, 50) and (50, 60): at x 100 its level is 55.
TEST(PieceMarksTest, MarkStringWithSides) {
  auto trace = LevelTrace();
  trace->PieceMode = 1;
  auto* start = AddShape(trace->StartShapes, MakeEdgeShape(u"BEH_S", 0, 10, *trace));
  SetFinal(*start, {{u"ب", 1.0f}});
  start->RefX = 150;
  start->RefY = 50;
  auto* end = AddShape(trace->EndShapes, MakeEdgeShape(u"DAL_E", 15, 30, *trace));
  SetFinal(*end, {{u"د", 1.0f}});
  end->RefX = 50;
  end->RefY = 60;
  MarkList marks;
  marks.push_back(Dot(100, 54));                              // above 55
  marks.push_back(MakeStraightMark(95, 56, 10, 6, u"^"));     // centre y 59: below
  marks.push_back(MakeStraightMark(95, 40, 20, 0, u"-"));     // a flat dash: no alef
  trace->FirstMarkIndex = 0;
  trace->LastMarkIndex = 2;
  const std::u16string expected = std::u16string(u".") + kFathaSign + u"^" + kKasraSign + u"-" + kFathaSign;
  trace->AttachDiacriticsToShapes(marks);
  EXPECT_EQ(trace->PieceMarkString, expected);
  EXPECT_EQ(trace->ProfileX, (std::vector<int32_t>{150, 50}));
  // A second stage writes the marks afresh, it does not repeat them.
  trace->AttachDiacriticsToShapes(marks);
  EXPECT_EQ(trace->PieceMarkString, expected);
}

TEST(PieceMarksTest, LevelOfTheProfile) {
  auto trace = LevelTrace();  // y 50 throughout: the middle is 50
  const std::vector<CPoint> profile = {{150, 50}, {50, 60}};
  struct Case {
    int X, Y;
    std::vector<CPoint> Profile;
    bool Above;
  };
  const Case cases[] = {
      {100, 49, {}, true},     {100, 50, {}, false},      {0, 39, {{10, 40}}, true},
      {200, 49, profile, true}, {200, 50, profile, false}, {0, 59, profile, true},
      {100, 54, profile, true}, {100, 55, profile, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace->IsAboveProfile(c.X, c.Y, c.Profile), c.Above) << c.X << "," << c.Y;
  }
}

// The last shape's pair of references replaces its own entry in the
// profile's x list; when the last shape has no entry of its own, the entry
// of the shape before it stays.
TEST(PieceMarksTest, ProfileWithTheEndPair) {
  for (bool endInProfile : {true, false}) {
    auto trace = LevelTrace();
    auto* start = AddShape(trace->StartShapes, MakeEdgeShape(u"BEH_S", 0, 10, *trace));
    start->RefX = 150;
    start->RefY = 50;
    auto* end = AddShape(trace->EndShapes, MakeEdgeShape(u"YEH_E", 15, 30, *trace));
    end->RefX = endInProfile ? 50 : -1;
    end->RefY = 60;
    end->TwoRefs = 1;
    end->RefX1 = 80;
    end->RefX2 = 20;
    trace->AttachDiacriticsToShapes(MarkList{});
    EXPECT_EQ(trace->LastShapeTwoRefs, 1);
    EXPECT_EQ(trace->ProfileXWithEnds, (std::vector<int32_t>{150, 80, 20})) << endInProfile;
  }
}

struct BarCase {
  const char* Name;
  std::u16string EndShapeName;
  std::u16string EndReading;
  std::u16string Symbol;  // of the mark
  int MarkX;
  std::vector<Reading> EndExpected;
  std::vector<Reading> LoopExpected;
  std::u16string SymbolAfter;
  std::u16string MarkString;
};

class BarMarkTest : public testing::TestWithParam<BarCase> {};

// A loop with weight (reference x 110, reading ain) and an end shape over
// points 20..30 (x 100..0, reference x 50). A mark near one of them
// rewrites the nearer that can take it.
TEST_P(BarMarkTest, RewritesTheNearestShape) {
  const BarCase& c = GetParam();
  auto trace = LevelTrace();
  trace->PieceMode = 1;
  auto* loop = AddShape(trace->MiddleShapes, testkit::MakeLoop(8, 12));
  SetFinal(*loop, {{u"ع", 1.0f}});
  loop->RefX = 110;
  loop->RefY = 50;
  auto* end = AddShape(trace->EndShapes, MakeEdgeShape(c.EndShapeName, 20, 30, *trace));
  SetFinal(*end, {{c.EndReading, 1.0f}});
  end->RefX = 50;
  end->RefY = 50;
  MarkList marks;
  marks.push_back(c.Symbol == u"-" ? MakeStraightMark(c.MarkX - 5, 20, 10, 8, c.Symbol)
                                   : MakeStraightMark(c.MarkX, 10, 0, 20, c.Symbol));
  trace->FirstMarkIndex = 0;
  trace->LastMarkIndex = 0;
  trace->AttachDiacriticsToShapes(marks);
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(end->Final, c.EndExpected);
  }
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(loop->Final, c.LoopExpected);
  }
  EXPECT_EQ(marks[0]->Symbol, c.SymbolAfter) << c.Name;
  EXPECT_EQ(trace->PieceMarkString, c.MarkString) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BarMarkTest,
    testing::Values(
        BarCase{"alef near a beh end", u"BEH_E", u"بب", u"ا", 60, {{u"بلا", 1.0f}}, {{u"ع", 1.0f}}, u"ا", u""},
        BarCase{"alef near a reh end", u"BEH_E", u"بر", u"ا", 60, {{u"برا", 1.0f}}, {{u"ع", 1.0f}}, u"ا", u""},
        BarCase{"alef near an ain-reh end", u"BEH_E", u"عر", u"ا", 60, {{u"طر", 1.0f}}, {{u"ع", 1.0f}}, u"ا", u""},
        BarCase{"alef near a waw", u"WAW_E", u"و", u"ا", 60,
                {{u"وا", 0.4f}, {u"ط", 0.4f}, {u"طا", 0.2f}}, {{u"ع", 1.0f}}, u"ا", u""},
        BarCase{"alef near the loop", u"BEH_E", u"بب", u"ا", 140, {{u"بب", 1.0f}}, {{u"ط", 1.0f}}, u"ا", u""},
        // A thick dash takes only an end letter left of the end shape's
        // rightmost point (x 100), and becomes an alef stroke.
        BarCase{"thick dash near the loop", u"BEH_E", u"بب", u"-", 95, {{u"بلا", 1.0f}}, {{u"ع", 1.0f}}, u"ا", u""},
        // Right of the end shape's points: it takes nothing and stays a dash.
        BarCase{"thick dash right of the end", u"BEH_E", u"بب", u"-", 160, {{u"بب", 1.0f}}, {{u"ع", 1.0f}}, u"-",
                std::u16string(u"-") + kFathaSign},
        BarCase{"hamza near a lam end", u"DAL_E", u"بل", u"ء", 60, {{u"بك", 1.0f}}, {{u"ع", 1.0f}}, u"ء", u""},
        // A hamza takes no loop and no end without the four letters.
        BarCase{"hamza near a noon end", u"DAL_E", u"بن", u"ء", 60, {{u"بن", 1.0f}}, {{u"ع", 1.0f}}, u"ء",
                std::u16string(u"ء") + kFathaSign}));

// Start "FEH_S" over points 0..1 (its left x 200), end "DAL_E" over points
// 2..3 (its right x the first point's, leftX): gap 200 - leftX.
std::unique_ptr<CStroke> GapTrace(int leftX) {
  auto trace = MakeStroke({{300, 50}, {200, 50}, {leftX, 50}, {0, 50}});
  AddShape(trace->StartShapes, MakeEdgeShape(u"FEH_S", 0, 1, *trace));
  AddShape(trace->EndShapes, MakeEdgeShape(u"DAL_E", 2, 3, *trace));
  return trace;
}

struct FlatSeenCase {
  const char* Name;
  int LeftX;
  int PieceMode;
  bool Caret;
  std::vector<Reading> Expected;  // empty: no flat seen
};

class FlatSeenTest : public testing::TestWithParam<FlatSeenCase> {};

TEST_P(FlatSeenTest, OneInAWideGap) {
  const FlatSeenCase& c = GetParam();
  auto trace = GapTrace(c.LeftX);
  trace->PieceMode = c.PieceMode;
  MarkList marks;
  marks.push_back(MakeStraightMark(160, 20, 10, 8, c.Caret ? u"^" : u"."));
  trace->InsertFlatSeens(marks);
  if (c.Expected.empty()) {
    EXPECT_EQ(trace->GetShapeCount(), 2) << c.Name;
    return;
  }
  ASSERT_EQ(trace->GetShapeCount(), 3) << c.Name;
  const CShapeBase* seen = trace->GetShape(1);
  ASSERT_TRUE(seen->Is<CFlatSeen>()) << c.Name;
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(seen->Final, c.Expected);
  }
  // A caret over the gap is taken; another mark is given back.
  EXPECT_EQ(marks[0]->Used, c.Caret ? 1 : 0) << c.Name;
  // One letter pass inserts them once.
  trace->InsertFlatSeens(marks);
  EXPECT_EQ(trace->GetShapeCount(), 3) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlatSeenTest,
    testing::Values(FlatSeenCase{"gap 55", 145, 0, false, {}},
                    FlatSeenCase{"gap 56", 144, 0, false, {{u"س", 0.9019067f}, {u"", 0.0980933f}}},
                    FlatSeenCase{"caret", 144, 0, true, {{u"ش", 1.0f}}},
                    FlatSeenCase{"piece mode", 144, 1, false, {{u"\u0658", 0.9019067f}, {u"", 0.0980933f}}},
                    FlatSeenCase{"piece mode, caret", 144, 1, true, {{u"\u0658", 1.0f}}}));

// Eight teeth between the start and the end: the empty reading leads.
TEST(FlatSeenTest, ManyTeethFlipTheReading) {
  auto trace = GapTrace(59);
  for (int k = 0; k < 8; ++k) {
    auto tooth = testkit::MakeNabra(1);
    tooth->TipMid = {190 - 10 * k, 40};
    tooth->DepthBefore = 5;
    tooth->DepthAfter = 5;
    trace->MiddleShapes.Add(std::move(tooth));
  }
  // The last tooth begins at 120 - 5 = 115; the end ends at 59: gap 56.
  trace->InsertFlatSeens(MarkList{});
  ASSERT_EQ(trace->GetShapeCount(), 11);
  const CShapeBase* seen = trace->GetShape(9);
  ASSERT_TRUE(seen->Is<CFlatSeen>());
  ExpectReadings(seen->Final, {{u"", 0.5980933f}, {u"س", 0.4019067f}});
}

}  // namespace
}  // namespace sirwand
