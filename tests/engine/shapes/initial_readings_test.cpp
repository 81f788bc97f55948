#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::ExpectReadings;
using testkit::Reading;

using MarkSpec = std::tuple<int, int, const char16_t*>;  // centre x, centre y, symbol

std::unique_ptr<CDiacretic> MarkAt(int x, int y, const char16_t* symbol) {
  return testkit::MakeMark({{x - 1, y - 1}, {x + 1, y + 1}}, symbol);
}

// A start shape over points first..last of a trace with no shape after it,
// so marks are looked for up to the trace's last x.
struct StartOnTrace {
  StartOnTrace(std::vector<CPoint> points, const std::u16string& name, int first, int last,
               const std::vector<MarkSpec>& specs = {}) {
    trace = testkit::MakeStroke(std::move(points));
    start = AddShape(trace->StartShapes, testkit::MakeEdgeShape(name, first, last, *trace));
    for (const auto& [x, y, symbol] : specs) marks.push_back(MarkAt(x, y, symbol));
  }
  void Read() { trace->AddInitialFormCandidates(*start, marks); }
  std::unique_ptr<CStroke> trace;
  CEdgeShape* start;
  MarkList marks;
};

// Up from (100, 50) to a top (80, 40), down to (60, 50), level to (40, 50).
std::vector<CPoint> Bump() { return {{100, 50}, {80, 40}, {60, 50}, {40, 50}}; }

// ---- Hah, feh, heh and meem starts ----

// Over points 0..2 of the bump: the mean height is 45, marks above it at 30,
// below at 60.
struct HahLetterCase {
  std::vector<MarkSpec> Marks;
  std::u16string Letter;
  std::vector<int> UsedAfter;
};

class HahStartLetterTest : public testing::TestWithParam<HahLetterCase> {};

TEST_P(HahStartLetterTest, MarksPickTheLetter) {
  const HahLetterCase& c = GetParam();
  StartOnTrace s(Bump(), u"HAH_S", 0, 2, c.Marks);
  EXPECT_EQ(s.trace->GetHahStartLetter(*s.start, s.marks), c.Letter);
  EXPECT_EQ(s.start->RefX, 70);
  EXPECT_EQ(s.start->RefY, 45);
  for (size_t i = 0; i < c.UsedAfter.size(); ++i) EXPECT_EQ(s.marks[i]->Used, c.UsedAfter[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HahStartLetterTest,
    testing::Values(HahLetterCase{{}, u"ح", {}}, HahLetterCase{{{70, 30, u"."}, {50, 30, u"ا"}}, u"ظ", {1, 1}},
                    // The alef below is only asked about: it stays free.
                    HahLetterCase{{{70, 30, u"."}, {50, 60, u"ا"}}, u"خ", {1, 0}},
                    HahLetterCase{{{70, 30, u"."}}, u"خ", {1}}, HahLetterCase{{{70, 60, u"."}}, u"ج", {1}},
                    HahLetterCase{{{70, 30, u"ا"}}, u"ط", {1}}, HahLetterCase{{{70, 60, u"ا"}}, u"ج", {1}},
                    HahLetterCase{{{70, 30, u"-"}}, u"ق", {1}}, HahLetterCase{{{70, 60, u"-"}}, u"ي", {1}},
                    HahLetterCase{{{70, 30, u"^"}}, u"حش", {1}}, HahLetterCase{{{70, 60, u"^"}}, u"ي", {1}},
                    HahLetterCase{{{70, 60, u"ء"}}, u"ئ", {1}}, HahLetterCase{{{70, 30, u"?"}}, u"ح", {1}},
                    // Left of the trace's last x: no mark of this start.
                    HahLetterCase{{{30, 30, u"."}}, u"ح", {0}}));

// The hah start's tail weight: x of the first turn (special point set by
// hand) minus the smallest x before it, over TailUnit 40.
TEST(HahStartTest, MeemVariantWeighedByTheTailWeight) {
  StartOnTrace s({{100, 50}, {60, 50}, {40, 60}, {60, 70}, {20, 80}}, u"HAH_S", 0, 3);
  s.trace->SpecialPoints = {CSpecialPoint(60, 70, u"sp0", 3)};
  s.trace->TailUnit = 40;
  s.Read();
  // w = 1 - 0.9 x 0.5 = 0.55: meem with 0.55 / 0.45 against hah's 1.
  EXPECT_FLOAT_EQ(s.start->HahStartTailWeight, 0.55f);
  ExpectReadings(s.start->Final, {{u"م", 0.55f}, {u"ح", 0.45f}});
}

TEST(HahStartTest, FullTailWeightReadsMeemAlone) {
  // The turn is the leftmost point: w = 1, where the meem odds have no bound.
  StartOnTrace s({{100, 50}, {60, 50}, {40, 60}, {60, 70}, {20, 80}}, u"HAH_S", 0, 3);
  s.trace->SpecialPoints = {CSpecialPoint(40, 60, u"sp0", 2)};
  s.Read();
  EXPECT_EQ(s.start->HahStartTailWeight, 1.0f);
  ExpectReadings(s.start->Final, {{u"م", 1.0f}});
}

TEST(HahStartTest, DottedHahHasNoMeemVariant) {
  StartOnTrace s({{100, 50}, {60, 50}, {40, 60}, {60, 70}, {20, 80}}, u"HAH_S", 0, 3, {{70, 30, u"."}});
  s.trace->SpecialPoints = {CSpecialPoint(60, 70, u"sp0", 3)};
  s.trace->TailUnit = 40;
  s.Read();
  ExpectReadings(s.start->Final, {{u"خ", 1.0f}});
}

// A feh start over points 0..2 of the bump: the feh letter is read against
// the top (80, 40), then the hah letter takes the next mark.
struct FehCase {
  const char* Name;
  int PieceMode;
  std::vector<MarkSpec> Marks;
  std::vector<Reading> Expected;
};

class FehStartTest : public testing::TestWithParam<FehCase> {};

TEST_P(FehStartTest, FehThenHah) {
  const FehCase& c = GetParam();
  StartOnTrace s(Bump(), u"FEH_S", 0, 2, c.Marks);
  s.trace->PieceMode = c.PieceMode;
  s.Read();
  SCOPED_TRACE(c.Name);
  ExpectReadings(s.start->Final, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FehStartTest,
    testing::Values(FehCase{"no mark", 0, {}, {{u"ح", 1.0f}}},
                    FehCase{"no mark, piece mode", 1, {}, {{u"ف", 0.5263158f}, {u"ح", 0.47368422f}}},
                    FehCase{"dot above", 0, {{70, 30, u"."}}, {{u"ف", 0.5263158f}, {u"ح", 0.47368422f}}},
                    FehCase{"dot below the top", 0, {{70, 42, u"."}}, {{u"ج", 0.5263158f}, {u"ح", 0.47368422f}}},
                    FehCase{"alef above", 0, {{70, 30, u"ا"}}, {{u"ط", 0.5263158f}, {u"ح", 0.47368422f}}},
                    FehCase{"hamza above", 0, {{70, 30, u"ء"}}, {{u"ق", 0.5263158f}, {u"ح", 0.47368422f}}},
                    FehCase{"two dashes", 0, {{70, 30, u"-"}, {50, 30, u"-"}},
                            {{u"ق", 1.0f}}}));

struct HehMeemCase {
  const char* Name;
  const char16_t* Shape;
  int OpenLoopStart;
  std::vector<MarkSpec> Marks;
  std::vector<Reading> Expected;
  int MarkUsed;  // -1: no mark
};

class HehMeemStartTest : public testing::TestWithParam<HehMeemCase> {};

TEST_P(HehMeemStartTest, Readings) {
  const HehMeemCase& c = GetParam();
  StartOnTrace s(Bump(), c.Shape, 0, 2, c.Marks);
  s.trace->OpenLoopStart = c.OpenLoopStart;
  s.Read();
  SCOPED_TRACE(c.Name);
  ExpectReadings(s.start->Final, c.Expected);
  EXPECT_EQ(s.start->RefX, 70);
  if (c.MarkUsed >= 0) {
    EXPECT_EQ(s.marks[0]->Used, c.MarkUsed);
  }
}

// Top 40, bottom 50 over the bump's points 0..2.
INSTANTIATE_TEST_SUITE_P(
    Table, HehMeemStartTest,
    testing::Values(HehMeemCase{"heh", u"HEH_S", 0, {}, {{u"ه", 1.0f}}, -1},
                    HehMeemCase{"open loop", u"HEH_S", 1, {}, {{u"م", 2.0f / 3.0f}, {u"ه", 1.0f / 3.0f}}, -1},
                    HehMeemCase{"open loop, caret", u"HEH_S", 1, {{70, 30, u"^"}},
                                {{u"مش", 2.0f / 3.0f}, {u"هش", 1.0f / 3.0f}}, 1},
                    HehMeemCase{"heh, dot", u"HEH_S", 0, {{70, 30, u"."}}, {{u"ه", 1.0f}}, 1},
                    HehMeemCase{"meem", u"MEEM_S", 0, {}, {{u"م", 1.0f}}, -1},
                    HehMeemCase{"meem, dash above", u"MEEM_S", 0, {{70, 30, u"-"}}, {{u"\u0656", 1.0f}}, 1},
                    // A dash below the top is the next letter's: it is given back.
                    HehMeemCase{"meem, dash below", u"MEEM_S", 0, {{70, 45, u"-"}}, {{u"م", 1.0f}}, 0},
                    HehMeemCase{"meem, dot", u"MEEM_S", 0, {{70, 30, u"."}}, {{u"م", 1.0f}}, 0}));

TEST(InitialFormTest, KafStartsAndUnknownNamesKeepTheirReadings) {
  for (const char16_t* name : {u"BEH_S", u"HAH_S", u"MEEM_S", u"EIN_S", u"SEEN_S"}) {
    StartOnTrace s(Bump(), name, 0, 2, {{70, 30, u"."}});
    testkit::SetFinal(*s.start, {{u"ك", 0.7f}, {u"ل", 0.3f}});
    if (std::u16string(name) == u"SEEN_S") testkit::SetFinal(*s.start, {{u"ل", 1.0f}});
    s.Read();
    if (std::u16string(name) == u"SEEN_S") {
      ExpectReadings(s.start->Final, {{u"ل", 1.0f}});
    } else {
      ExpectReadings(s.start->Final, {{u"ك", 0.7f}, {u"ل", 0.3f}});
    }
    EXPECT_EQ(s.marks[0]->Used, 0);
  }
}

// ---- Tooth starts ----

// A level start from x = 100 (or 90) left to 40: the chord points left, so
// it is a seen-like tooth. The start is 60 (50) pixels wide.
struct SeenCase {
  const char* Name;
  int StartX;
  int PieceMode, LeadingHookRemoved;
  std::vector<MarkSpec> Marks;
  std::vector<Reading> Expected;
  int CaretSeenStart;
};

class SeenStartTest : public testing::TestWithParam<SeenCase> {};

TEST_P(SeenStartTest, Readings) {
  const SeenCase& c = GetParam();
  StartOnTrace s({{c.StartX, 50}, {80, 50}, {60, 50}, {40, 50}}, u"BEH_S", 0, 2, c.Marks);
  s.trace->PieceMode = c.PieceMode;
  s.trace->LeadingHookRemoved = c.LeadingHookRemoved;
  s.trace->CaretSeenStart = 7;
  s.Read();
  SCOPED_TRACE(c.Name);
  ExpectReadings(s.start->Final, c.Expected);
  EXPECT_EQ(s.trace->SeenTeethRead, 1);
  EXPECT_EQ(s.trace->CaretSeenStart, c.CaretSeenStart);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeenStartTest,
    testing::Values(SeenCase{"bare", 100, 0, 0, {}, {{u"\u063C", 1.0f}}, 0},
                    SeenCase{"caret", 100, 0, 0, {{70, 30, u"^"}}, {{u"\u063D", 0.5263158f}, {u"ث", 0.47368422f}}, 0},
                    SeenCase{"piece mode, wide", 100, 1, 0, {},
                             {{u"\u063C", 0.41666666f}, {u"ب\u0658", 0.375f}, {u"ب", 0.20833333f}}, 1},
                    SeenCase{"piece mode, narrow", 90, 1, 0, {},
                             {{u"\u063C", 0.5263158f}, {u"ب", 0.2631579f}, {u"ب\u0658", 0.21052632f}}, 1},
                    SeenCase{"piece mode after a removed hook", 100, 1, 1, {}, {{u"\u063C", 1.0f}}, 0}));

// A hooked start: down from (100, 0) to (100, 50), then left. Its chord to
// the lowest point points down, so it is no seen; the hah and tooth members
// take the start-angle weights 0.3 and 0.7. Above means above y = 50.
struct PairCase {
  const char* Name;
  int PieceMode;
  std::vector<MarkSpec> Marks;
  std::vector<Reading> Expected;
  float HahWeightAfter;
};

class StartPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(StartPairTest, Readings) {
  const PairCase& c = GetParam();
  StartOnTrace s({{100, 0}, {100, 50}, {90, 50}, {40, 50}}, u"BEH_S", 0, 2, c.Marks);
  s.trace->PieceMode = c.PieceMode;
  s.start->ToothStartWeight = 0.7f;
  s.start->HahStartWeight = 0.3f;
  s.Read();
  SCOPED_TRACE(c.Name);
  ExpectReadings(s.start->Final, c.Expected);
  EXPECT_EQ(s.start->HahStartWeight, c.HahWeightAfter);
  EXPECT_EQ(s.trace->SeenTeethRead, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartPairTest,
    testing::Values(PairCase{"no mark", 0, {}, {{u"ل", 0.7f}, {u"ح", 0.3f}}, 0.3f},
                    PairCase{"no mark, piece mode", 1, {},
                             {{u"ب", 0.4117647f}, {u"ل", 0.4117647f}, {u"ح", 0.1764706f}}, 0.3f},
                    PairCase{"dot above", 0, {{70, 30, u"."}}, {{u"ن", 0.7f}, {u"خ", 0.3f}}, 0.3f},
                    PairCase{"dot below", 0, {{70, 60, u"."}}, {{u"ب", 0.7f}, {u"ج", 0.3f}}, 0.3f},
                    PairCase{"dash above", 0, {{70, 30, u"-"}}, {{u"ت", 1.0f}}, 0.0f},
                    PairCase{"caret below", 0, {{70, 60, u"^"}}, {{u"ي", 1.0f}}, 0.0f},
                    PairCase{"hamza above", 0, {{70, 30, u"ء"}}, {{u"ئ", 1.0f}}, 0.0f},
                    PairCase{"alef below", 0, {{70, 60, u"ا"}}, {{u"ب", 1.0f}}, 0.0f},
                    PairCase{"other mark", 0, {{70, 30, u"?"}}, {{u"ل", 1.0f}}, 0.0f}));

TEST(StartPairTest2, ToothStartWithReadingsIsLeftAlone) {
  StartOnTrace s({{100, 0}, {100, 50}, {90, 50}, {40, 50}}, u"BEH_S", 0, 2, {{70, 30, u"."}});
  testkit::SetFinal(*s.start, {{u"ل", 1.0f}});
  s.Read();
  ExpectReadings(s.start->Final, {{u"ل", 1.0f}});
  EXPECT_EQ(s.marks[0]->Used, 0);
}

// ---- Ain starts ----

struct KafAinCase {
  float Q, R;
  char16_t Letter;
  float Weight;
};

class KafOrAinTest : public testing::TestWithParam<KafAinCase> {};

TEST_P(KafOrAinTest, Decision) {
  const KafAinCase& c = GetParam();
  const LetterReading r = CStroke::KafOrAinByDeviations(c.Q, c.R);
  EXPECT_EQ(r.Text, std::u16string(1, c.Letter)) << c.Q << " " << c.R;
  EXPECT_FLOAT_EQ(r.Score, c.Weight) << c.Q << " " << c.R;
}

// Comparisons are made in double: 0.05f, 0.1f and 0.2f lie just above 0.05,
// 0.1 and 0.2.
INSTANTIATE_TEST_SUITE_P(Table, KafOrAinTest,
                         testing::Values(KafAinCase{0.5f, 0.3f, u'ع', 1.0f}, KafAinCase{0.5f, 0.2f, u'ع', 1.0f},
                                         KafAinCase{0.5f, 0.0f, u'ك', 1.0f}, KafAinCase{0.0f, -0.1f, u'ك', 1.0f},
                                         KafAinCase{0.5f, 0.04f, u'ك', 0.8f},
                                         KafAinCase{0.1f, 0.05f, u'ك', 0.75f},
                                         // A bend past 0.05 after a deep start turns kaf into ain.
                                         KafAinCase{0.5f, 0.05f, u'ع', 0.925f},
                                         KafAinCase{0.3f, 0.08f, u'ع', 0.5791045f},
                                         KafAinCase{0.2f, 0.1f, u'ع', 0.5f},
                                         KafAinCase{0.1f, 0.15f, u'ع', 0.75f},
                                         KafAinCase{0.4f, 0.15f, u'ع', 0.8992537f}));

TEST(KafOrAinTest2, LastNonLeftwardIndex) {
  auto trace = testkit::MakeStroke({{100, 50}, {80, 50}, {90, 60}, {60, 60}, {40, 60}});
  CEdgeShape shape;
  shape.SetShape(u"EIN_S", 0, 4, *trace);
  EXPECT_EQ(trace->GetLastNonLeftwardIndex(shape), 2);
  shape.LastIndex = 1;
  EXPECT_EQ(trace->GetLastNonLeftwardIndex(shape), -1);
  auto left = testkit::MakeStroke({{100, 50}, {80, 50}, {60, 50}, {40, 50}});
  shape.LastIndex = 3;
  EXPECT_EQ(left->GetLastNonLeftwardIndex(shape), 3);
  // A shape reaching past the points reads ain.
  shape.LastIndex = 9;
  const LetterReading r = left->DecideKafOrAin(shape);
  EXPECT_EQ(r.Text, u"ع");
  EXPECT_EQ(r.Score, 1.0f);
}

// A start going left and turning right at point 3 below its chord (y = 40):
// the way down deviates by -0.25 (deep, g = 1.1) or -0.05 (shallow, 0.9).
struct KafAinAddCase {
  const char* Name;
  int Depth;  // y of the middle points
  int PieceMode;
  char16_t Letter;
  float Weight;
  std::vector<Reading> Expected;
};

class KafAinCandidatesTest : public testing::TestWithParam<KafAinAddCase> {};

TEST_P(KafAinCandidatesTest, Readings) {
  const KafAinAddCase& c = GetParam();
  StartOnTrace s({{100, 40}, {60, c.Depth}, {40, c.Depth}, {60, 40}}, u"EIN_S", 0, 3);
  s.trace->PieceMode = c.PieceMode;
  s.trace->AddKafAinCandidates(*s.start, c.Letter, c.Weight);
  SCOPED_TRACE(c.Name);
  ExpectReadings(s.start->Final, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KafAinCandidatesTest,
    testing::Values(KafAinAddCase{"deep", 50, 0, u'ك', 0.8f,
                                  {{u"لح", 0.46808511f}, {u"ك", 0.42553191f}, {u"ع", 0.10638298f}}},
                    KafAinAddCase{"deep, piece mode", 50, 1, u'ك', 0.8f,
                                  {{u"لح", 0.31884058f}, {u"بح", 0.31884058f}, {u"ك", 0.28985507f}, {u"ع", 0.07246377f}}},
                    KafAinAddCase{"shallow", 42, 0, u'ع', 1.0f, {{u"ع", 0.5263158f}, {u"لح", 0.47368422f}}},
                    KafAinAddCase{"bulging the other way", 30, 0, u'ع', 1.0f, {{u"ع", 1.0f}}}));

TEST(EinStartTest, ToothAndHahForTwoMarks) {
  // Dot above the top (40), the second mark below the bottom (50).
  StartOnTrace s(Bump(), u"EIN_S", 0, 2, {{90, 30, u"."}, {70, 60, u"."}});
  s.Read();
  ExpectReadings(s.start->Final, {{u"نج", 1.0f}});
  EXPECT_EQ(s.start->RefX, 70);
  EXPECT_EQ(s.start->RefY, 45);

  StartOnTrace h(Bump(), u"EIN_S", 0, 2, {{90, 30, u"^"}, {70, 30, u"."}});
  h.Read();
  ExpectReadings(h.start->Final, {{u"ثخ", 1.0f}});
}

TEST(EinStartTest, StraightStartReadsKaf) {
  StartOnTrace s({{100, 50}, {80, 50}, {60, 50}, {40, 50}}, u"EIN_S", 0, 3);
  s.Read();
  ExpectReadings(s.start->Final, {{u"ك", 1.0f}});
}

}  // namespace
}  // namespace sirwand
