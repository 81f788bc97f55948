// Finding the runs of a trace and scoring their sequences: the ramps, the
// start and end factors, whole scored reading lists, and the runs that are
// left as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/letter_codes.h"
#include "engine/shapes/teeth_run_ramps.h"
#include "tests/engine/shapes/teeth_run_fixture.h"

namespace sirwand {
namespace {

using testkit::RunTrace;
using testkit::Texts;

const std::u16string kAbsorbed(1, AbsorbedShapeCode);

struct Scored {
  std::u16string Text;
  float Score;
};

void ExpectReadings(const CShapeBase& shape, const std::vector<Scored>& expected, const char* what = "") {
  ASSERT_EQ(shape.Final.Count(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shape.Final.Texts[i], expected[i].Text) << what << " " << i;
    EXPECT_NEAR(shape.Final.Scores[i], expected[i].Score, 1e-6) << what << " " << i;
  }
}

void ExpectAbsorbed(const CShapeBase& shape) {
  EXPECT_EQ(shape.Final.Texts, Texts{kAbsorbed});
  EXPECT_EQ(shape.Absorbed, 0);  // the run's reading leaves the flag alone
}

// ---- Ramps ----

TEST(RunRampsTest, Breakpoints) {
  struct Row {
    float M;
    float H;
    float R0;
    float R1;
  };
  const std::vector<Row> rows = {
      {6.0f, 4.0f, 0.0f, 0.0f},  {6.0f, 6.0f, 0.0f, 0.0f},   {6.0f, 9.0f, 0.25f, 0.5f},
      {6.0f, 12.0f, 0.5f, 1.0f}, {6.0f, 18.0f, 1.0f, 1.0f},  {6.0f, 15.0f, 0.75f, 1.0f},
      {0.0f, 0.0f, 0.0f, 0.0f},  {0.0f, 3.0f, 1.0f, 1.0f},   {-1.0f, 2.0f, 1.0f, 1.0f},
  };
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(RunRamp0(r.M, r.H), r.R0) << r.M << " " << r.H;
    EXPECT_FLOAT_EQ(RunRamp1(r.M, r.H), r.R1) << r.M << " " << r.H;
  }
  struct Ratio {
    int A;
    int B;
    float Q;
  };
  const std::vector<Ratio> ratios = {
      {10, 4, 0.99f}, {10, 5, 0.99f},  {4, 3, 0.745f}, {10, 10, 0.5f}, {10, 15, 0.255f},
      {10, 20, 0.01f}, {10, 30, 0.01f}, {0, -1, 0.99f}, {0, 0, 0.01f},  {0, 5, 0.01f},
  };
  for (const Ratio& r : ratios) EXPECT_FLOAT_EQ(RunHeightRatio(r.A, r.B), r.Q) << r.A << " " << r.B;
}

// ---- Start and end factors ----

struct FactorCase {
  const char* Name;
  int Piece;
  std::function<void(RunTrace&)> Build;
  int First;  // the run's first shape (start factor) or last (end factor)
  std::u16string Sequence;
  float Expected;
};

class StartFactorTest : public testing::TestWithParam<FactorCase> {};
class EndFactorTest : public testing::TestWithParam<FactorCase> {};

TEST_P(StartFactorTest, Value) {
  const FactorCase& c = GetParam();
  RunTrace run(c.Piece);
  c.Build(run);
  EXPECT_FLOAT_EQ(run.Scratch.StartFactor(c.First, c.Sequence), c.Expected);
}

TEST_P(EndFactorTest, Value) {
  const FactorCase& c = GetParam();
  RunTrace run(c.Piece);
  c.Build(run);
  EXPECT_FLOAT_EQ(run.Scratch.EndFactor(c.First, c.Sequence), c.Expected);
}

std::string CaseName(const testing::TestParamInfo<FactorCase>& info) {
  std::string name = info.param.Name;
  for (char& ch : name) {
    if (ch == ' ' || ch == '-') ch = '_';
  }
  return name;
}

void WeightedStart(RunTrace& r, const std::u16string& name, const Texts& texts) {
  CEdgeShape* start = r.Start(name, texts);
  start->HahStartWeight = 0.3f;
  start->ToothStartWeight = 0.7f;
  start->HahStartTailWeight = 0.25f;
  r.Tooth();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFactorTest,
    testing::Values(
        FactorCase{"seen code lam", 0, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {std::u16string(1, SeenStartCode)}); },
                   0, u"لل", 0.5f},
        FactorCase{"sheen code theh", 0,
                   [](RunTrace& r) { WeightedStart(r, u"BEH_S", {std::u16string(1, SheenStartCode), u"ح"}); }, 0,
                   u"ثل", 0.9f},
        FactorCase{"tooth start hah", 0, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {u"ل", u"ح"}); }, 0, u"حل",
                   0.3f},
        FactorCase{"tooth start lam", 0, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {u"ل", u"ح"}); }, 0, u"لل",
                   0.7f},
        FactorCase{"tooth start beh piece", 1, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {u"ب", u"ح"}); }, 0,
                   u"بل", 0.7f},
        FactorCase{"tooth start beh", 0, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {u"ل", u"ح"}); }, 0, u"بل",
                   1.0f},
        FactorCase{"feh start", 0, [](RunTrace& r) { WeightedStart(r, u"FEH_S", {u"ف"}); }, 0, u"فل", 1.01f},
        FactorCase{"hah start hah", 0, [](RunTrace& r) { WeightedStart(r, u"HAH_S", {u"ح", u"م"}); }, 0, u"حل",
                   0.75f},
        FactorCase{"hah start meem", 0, [](RunTrace& r) { WeightedStart(r, u"HAH_S", {u"ح", u"م"}); }, 0, u"مل",
                   0.25f},
        FactorCase{"hah start ain", 0, [](RunTrace& r) { WeightedStart(r, u"HAH_S", {u"ح", u"ع"}); }, 0, u"عل",
                   1.0f},
        FactorCase{"not the first shape", 0, [](RunTrace& r) { WeightedStart(r, u"BEH_S", {u"ل", u"ح"}); }, 1, u"حل",
                   1.0f},
        FactorCase{"tooth first", 0, [](RunTrace& r) { r.Tooth(); r.Tooth(); }, 0, u"لل", 1.0f}),
    CaseName);

void WeightedEnd(RunTrace& r, const Texts& texts) {
  r.Tooth();
  CEdgeShape* end = r.End(u"BEH_E", texts);
  end->NoonWeight = 0.6f;
  end->RehWeight = 0.4f;
  end->LamWeight = 0.2f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndFactorTest,
    testing::Values(
        FactorCase{"seen end", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لس", 0.6f},
        FactorCase{"seen end joined", 0,
                   [](RunTrace& r) {
                     WeightedEnd(r, {u"ى"});
                     r.Trace->JoinedToNext = 1;
                   },
                   1, u"لص", 1.0f},
        FactorCase{"reh", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لر", 0.4f},
        FactorCase{"lam", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لل", 0.2f},
        FactorCase{"maksura", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لى", 0.6f},
        FactorCase{"maksura over a flat tail", 0,
                   [](RunTrace& r) {
                     WeightedEnd(r, {u"ى"});
                     r.Trace->EndShapes.GetAt(0)->As<CEdgeShape>()->FlatBeforeTail = 1;
                   },
                   1, u"لى", 0.54f},
        FactorCase{"alef", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لا", 0.0f},
        // Piece mode reads a shallow alef end as alef maksura, and beh as noon.
        FactorCase{"alef piece", 1, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لا", 0.6f},
        FactorCase{"alef piece steep", 1,
                   [](RunTrace& r) {
                     WeightedEnd(r, {u"ى"});
                     r.Trace->SteepTail = 1;
                   },
                   1, u"لا", 0.0f},
        FactorCase{"beh piece", 1, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لب", 0.6f},
        FactorCase{"beh", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 1, u"لب", 0.0f},
        FactorCase{"two-letter end", 0,
                   [](RunTrace& r) {
                     WeightedEnd(r, {u"لى"});
                     r.Trace->EndShapes.GetAt(0)->As<CEdgeShape>()->TwoLetterEnd = 1;
                   },
                   1, u"للى", 1.0f},
        FactorCase{"tooth last", 0, [](RunTrace& r) { r.Tooth(); r.Tooth(); }, 1, u"لر", 1.0f},
        FactorCase{"first shape", 0, [](RunTrace& r) { WeightedEnd(r, {u"ى"}); }, 0, u"ر", 1.0f}),
    CaseName);

// ---- Scoring ----

// A tooth start read lam, a tooth, and a generic end read alef maksura over
// a flat tail whose tooth height is (8 + (-1)/2) * 0.5 = 4. The run spells
// "للى" (lam, lam, end) and "س" (the end as the seen's third tooth).
struct YehEndRun {
  explicit YehEndRun(int lastPiece = 1) {
    CEdgeShape* start = run.Start(u"BEH_S", {u"ل"});
    start->DepthAfter = 8;
    CNabra* tooth = run.Tooth({u"ل"});
    tooth->DepthBefore = 8;
    tooth->DepthAfter = 8;
    end = run.End(u"BEH_E", {u"ى"});
    end->DepthBefore = 8;
    end->TailFound = 1;
    end->FlatBeforeTail = 1;
    end->NoonWeight = 0.6f;
    end->HahTailWeight = 0.5f;
    run.Scratch.RunLastPiece = lastPiece;
  }
  RunTrace run;
  CEdgeShape* end;
};

TEST(RunScoringTest, SequenceScores) {
  YehEndRun r;
  ASSERT_EQ(r.run.ExpandAll(), (Texts{u"للى", u"س"}));
  // Lams of equal height, the end a tooth: only the end factor, 0.6 * 0.9
  // for a yeh over a flat tail.
  EXPECT_NEAR(r.run.Scratch.ScoreSequence(0, 2, u"للى", 1), 0.54f, 1e-6);
  EXPECT_NEAR(r.run.Scratch.ScoreSequence(0, 2, u"للى", 0), 1.0f, 1e-6);
  // The seen's teeth stand 8, 8 and 4 high: mean 20/3, each 8 gives
  // 1 - (8 - 20/3) / (40/3) = 0.9; times noon's weight for an open seen.
  EXPECT_NEAR(r.run.Scratch.ScoreSequence(0, 2, u"س", 1), 0.81f * 0.6f, 1e-6);
  // Heights 4, 10, 4 for three lams: each 4 against their mean 6 gives 0.75.
  RunTrace teeth;
  const int depths[] = {4, 10, 4};
  for (int d : depths) {
    CNabra* t = teeth.Tooth();
    t->DepthBefore = d;
    t->DepthAfter = d;
  }
  EXPECT_NEAR(teeth.Scratch.ScoreSequence(0, 2, u"للل", 1), 0.5625f, 1e-6);
  EXPECT_NEAR(teeth.Scratch.ScoreSequence(0, 2, u"س", 1), 1.0f - 4.0f / 12.0f, 1e-6);
  // A theh of 4 and lams of 10 and 4: Ct = 1, Cl = 1 * (1 - (7 - 4) / 8),
  // and lams standing above the teeth give m = R1(4, 7) = 0.75.
  EXPECT_NEAR(teeth.Scratch.ScoreSequence(0, 2, u"ثلل", 1), 0.75f * 0.625f, 1e-6);
}

TEST(RunScoringTest, AlefVariantsByTheRiseOfTheEnd) {
  struct Row {
    float Rise;
    int Ain;
    std::vector<Scored> Raw;  // before normalising
  };
  const std::vector<Row> rows = {
      // w(0.3) = 0.3 / 0.7 for the variant; the yeh keeps its score.
      {0.3f, 0, {{u"للى", 0.54f}, {u"س", 0.486f}, {u"للحا", 0.3f / 0.7f * 0.5f}}},
      // At 0.5 neither weight applies.
      {0.5f, 0, {{u"للى", 0.54f}, {u"للحا", 0.5f}, {u"س", 0.486f}}},
      // Above 0.5 the yeh gives way: h(0.7) = 0.3 / 0.7.
      {0.7f, 0, {{u"للحا", 0.5f}, {u"س", 0.486f}, {u"للى", 0.54f * 0.3f / 0.7f}}},
      {0.7f, 1, {{u"للعا", 0.5f}, {u"س", 0.486f}, {u"للى", 0.54f * 0.3f / 0.7f}}},
  };
  for (const Row& row : rows) {
    YehEndRun r;
    r.end->AlefRise = row.Rise;
    (row.Ain != 0 ? r.end->AinTail : r.end->HahTail) = 1;
    r.run.Scratch.AnalyseRuns(*r.run.Trace, 1);
    float sum = 0.0f;
    for (const Scored& s : row.Raw) sum += s.Score;
    std::vector<Scored> expected;
    for (const Scored& s : row.Raw) expected.push_back({s.Text, s.Score / sum});
    ExpectReadings(*r.run.Trace->GetShape(0), expected, "rise");
    ExpectAbsorbed(*r.run.Trace->GetShape(1));
    ExpectAbsorbed(*r.run.Trace->GetShape(2));
  }
}

TEST(RunScoringTest, YehAndLamEndsWaitForTheNextPiece) {
  // Not the last piece: a sequence ending in yeh or lam over an end shape is
  // left to the next piece; its alef variant is not.
  YehEndRun r(0);
  r.end->AlefRise = 0.3f;
  r.end->HahTail = 1;
  r.run.Scratch.AnalyseRuns(*r.run.Trace, 0);
  const float variant = 0.3f / 0.7f * 0.5f;
  ExpectReadings(*r.run.Trace->GetShape(0), {{u"س", 0.486f / (0.486f + variant)}, {u"للحا", variant / (0.486f + variant)}});
}

TEST(RunScoringTest, NotesTellWhatTheReadingMet) {
  // A run that is read: its options, the sequences expanded before the
  // shapes' readings were rewritten, and that it was read.
  YehEndRun r;
  std::vector<TeethRunNote> notes;
  r.run.Scratch.AnalyseRuns(*r.run.Trace, 1, &notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].First, 0);
  EXPECT_EQ(notes[0].Last, 2);
  EXPECT_EQ(notes[0].Options, 1);
  EXPECT_TRUE(notes[0].Expanded);
  EXPECT_EQ(notes[0].Sequences, (Texts{u"للى", u"س"}));
  EXPECT_TRUE(notes[0].Read);
  // Read again, the rewritten shapes no longer spell what they did.
  TeethRunNote again;
  r.run.Scratch.ReadRun(0, 2, &again);
  EXPECT_NE(again.Sequences, notes[0].Sequences);

  // Runs that are not read: one shape, and too many options.
  RunTrace single;
  single.Tooth({u"ل"});
  TeethRunNote one;
  EXPECT_FALSE(single.Scratch.ReadRun(0, 0, &one));
  EXPECT_EQ(one.Options, 0);
  EXPECT_FALSE(one.Expanded);
  EXPECT_FALSE(one.Read);
  // Eight zigzags that may be teeth: 2^8 options.
  RunTrace zigzags;
  for (int i = 0; i < 8; ++i) zigzags.Zigzag({u"ب"}, 0.5f);
  TeethRunNote many;
  EXPECT_FALSE(zigzags.Scratch.ReadRun(0, 7, &many));
  EXPECT_GE(many.Options, CNabra::kRunOptionLimit);
  EXPECT_FALSE(many.Expanded);
  EXPECT_TRUE(many.Sequences.empty());
}

// ---- Rows of teeth ----

// Rows of undecided teeth (depth h on both sides of each, so each stands h
// high) read as a whole: lams must stand above the seen's teeth, and the
// teeth of a seen should be of one height.
TEST(RunScoringTest, RowsOfTeeth) {
  struct Row {
    const char* Name;
    std::vector<Texts> Readings;  // of each tooth
    std::vector<int> Heights;
    std::vector<Scored> Expected;
  };
  const Texts lam = {u"ل"};
  const std::vector<Row> rows = {
      {"two", {lam, lam}, {6, 6}, {{u"لل", 1.0f}}},
      // Three lams are a seen.
      {"three", {lam, lam, lam}, {6, 6, 6}, {{u"س", 1.0f}}},
      // A tall lam before a seen; a seen before a short lam scores nothing.
      {"four", {lam, lam, lam, lam}, {12, 6, 6, 6}, {{u"لس", 1.0f}}},
      // "سلل" 1; "لسل": lams 6 and 12 under a mean of 9 give 0.75, the seen
      // 6, 6, 12 gives 0.75, and lams a little above the teeth R1(8, 9).
      {"five",
       {lam, lam, lam, lam, lam},
       {6, 6, 6, 12, 12},
       {{u"سلل", 1.0f / 1.0703125f}, {u"لسل", 0.0703125f / 1.0703125f}}},
      // "سس": six teeth 12, 12, 12, 6, 6, 6 give (1 - 3/18)^3; "للسل":
      // R1(8, 10) * (1 - 4/12) * 0.75 = 0.125.
      {"six",
       {lam, lam, lam, lam, lam, lam},
       {12, 12, 12, 6, 6, 6},
       {{u"سس", 0.5787037f / 0.7037037f}, {u"للسل", 0.125f / 0.7037037f}}},
      // Three dots over the first tooth: a theh before two lams, or a sheen
      // whose teeth 6, 12, 12 give (1 - 2/20)^2.
      {"theh first", {{u"ث"}, lam, lam}, {6, 12, 12}, {{u"ثلل", 1.0f / 1.81f}, {u"ش", 0.81f / 1.81f}}},
  };
  for (const Row& row : rows) {
    RunTrace run;
    for (size_t i = 0; i < row.Readings.size(); ++i) {
      CNabra* tooth = run.Tooth(row.Readings[i]);
      tooth->DepthBefore = row.Heights[i];
      tooth->DepthAfter = row.Heights[i];
    }
    run.Scratch.AnalyseRuns(*run.Trace, 1);
    ExpectReadings(*run.Trace->GetShape(0), row.Expected, row.Name);
    for (int i = 1; i <= run.Last(); ++i) ExpectAbsorbed(*run.Trace->GetShape(i));
  }
}

// ---- Finding runs ----

TEST(RunFindingTest, StartTeethAndEndAreOneRun) {
  YehEndRun r;
  r.run.Scratch.AnalyseRuns(*r.run.Trace, 1);
  ExpectReadings(*r.run.Trace->GetShape(0), {{u"للى", 0.54f / 1.026f}, {u"س", 0.486f / 1.026f}});
  ExpectAbsorbed(*r.run.Trace->GetShape(1));
  ExpectAbsorbed(*r.run.Trace->GetShape(2));
}

TEST(RunFindingTest, AHehSplitsTwoRuns) {
  RunTrace run;
  for (int i = 0; i < 2; ++i) run.Tooth({u"ل"});
  CHeh* heh = run.Heh();
  heh->Final.Append(u"ه", 1.0f);
  for (int i = 0; i < 2; ++i) run.Tooth({u"ل"});
  run.Scratch.AnalyseRuns(*run.Trace, 1);
  // Each pair of undecided teeth reads lam lam (all heights -1: score 1).
  ExpectReadings(*run.Trace->GetShape(0), {{u"لل", 1.0f}});
  ExpectAbsorbed(*run.Trace->GetShape(1));
  ExpectReadings(*run.Trace->GetShape(2), {{u"ه", 1.0f}});
  ExpectReadings(*run.Trace->GetShape(3), {{u"لل", 1.0f}});
  ExpectAbsorbed(*run.Trace->GetShape(4));
}

TEST(RunFindingTest, RunsLeftAsTheyWere) {
  struct Row {
    const char* Name;
    int Piece;
    std::function<void(RunTrace&)> Build;
  };
  const std::vector<Row> rows = {
      // One tooth between hehs is no run.
      {"one shape", 0, [](RunTrace& r) { r.Heh(); r.Tooth({u"ل"}); r.Heh(); }},
      // A start read ain passes as a run tooth but spells nothing.
      {"spells nothing", 0, [](RunTrace& r) { r.Start(u"BEH_S", {u"ع"}); r.Tooth({u"ل"}); }},
      // Nine piece-mode teeth stop at the level cap.
      {"level cap", 1, [](RunTrace& r) { r.Teeth(9, {u"ب", u"ل"}); }},
      // A scribble of forty teeth is longer than any run is read.
      {"forty teeth", 0, [](RunTrace& r) { r.Teeth(40, {u"ل"}); }},
      {"forty teeth piece", 1, [](RunTrace& r) { r.Teeth(40, {u"ب", u"ل"}); }},
      // Six tooth zigzags and a loop with two more readings: 2^3 * 3^3 = 216
      // options, too many.
      {"216 options",
       0,
       [](RunTrace& r) {
         for (int i = 0; i < 3; ++i) r.Zigzag({}, 0.5f);
         for (int i = 0; i < 3; ++i) {
           CLoop* loop = r.Loop({});
           loop->ThirdWeight = 0.2f;
           loop->FourthWeight = 0.2f;
         }
       }},
  };
  for (const Row& row : rows) {
    RunTrace run(row.Piece, 200);
    row.Build(run);
    std::vector<Texts> before;
    for (int i = 0; i <= run.Last(); ++i) before.push_back(run.Trace->GetShape(i)->Final.Texts);
    run.Scratch.AnalyseRuns(*run.Trace, 1);
    for (int i = 0; i <= run.Last(); ++i) EXPECT_EQ(run.Trace->GetShape(i)->Final.Texts, before[i]) << row.Name << " " << i;
  }
}

TEST(RunFindingTest, OptionProductUnderTheLimitIsRead) {
  // Six tooth zigzags and a loop with two more readings: 2^6 * 3 = 192.
  RunTrace run;
  for (int i = 0; i < 6; ++i) run.Zigzag({}, 0.5f);
  CLoop* loop = run.Loop({});
  loop->ThirdWeight = 0.2f;
  loop->FourthWeight = 0.2f;
  run.Scratch.AnalyseRuns(*run.Trace, 1);
  EXPECT_FALSE(run.Trace->GetShape(0)->Final.Empty());
  for (int i = 1; i <= 6; ++i) ExpectAbsorbed(*run.Trace->GetShape(i));
}

TEST(RunFindingTest, HahStartTakesItsEndUntested) {
  // A hah start and a flat end read noon: the pair is a run, the end joins
  // it without its own test.
  RunTrace run;
  run.Start(u"HAH_S", {u"ح"});
  CEdgeShape* end = run.End(u"BEH_E", {u"ن"});
  end->FlatBeforeTail = 1;
  end->NoonWeight = 0.5f;
  run.Scratch.AnalyseRuns(*run.Trace, 1);
  // "حن" scores noon's weight (the end reads noon). "ض" ends a dad, which
  // an open end weighs by noon's weight too, times its sad factor: a flat
  // start over an end without depth stands 0.99, halved as the end reads noon.
  const float dad = 0.5f * 0.99f * 0.5f;
  ExpectReadings(*run.Trace->GetShape(0), {{u"حن", 0.5f / (0.5f + dad)}, {u"ض", dad / (0.5f + dad)}});
  ExpectAbsorbed(*run.Trace->GetShape(1));
}

// ---- The fallback and the three-lam rule ----

TEST(RunScoringTest, FallbackWhenNothingScores) {
  struct Row {
    const char* Name;
    std::function<void(RunTrace&)> Build;
    Texts Expected;
  };
  // Each run ends in an end whose reh weight is 0, so no sequence scores.
  const auto rehEnd = [](RunTrace& r) { r.End(u"BEH_E", {u"ر"}); };
  const std::vector<Row> rows = {
      // The sequences holding a lam share the run.
      {"lam", [&](RunTrace& r) { r.Teeth(2, {u"ل"}); rehEnd(r); }, {u"للر"}},
      // None holds a lam: the first sequence alone.
      {"first", [&](RunTrace& r) { r.Tooth({u"ث"}); rehEnd(r); }, {u"ثر"}},
      // Three lams in a row never become a reading, not even here: the
      // first sequence without them stands.
      {"three lams", [&](RunTrace& r) { r.Teeth(3, {u"ل"}); rehEnd(r); }, {u"سر"}},
  };
  for (const Row& row : rows) {
    RunTrace run;
    row.Build(run);
    run.Scratch.AnalyseRuns(*run.Trace, 1);
    EXPECT_EQ(run.Trace->GetShape(0)->Final.Texts, row.Expected) << row.Name;
    EXPECT_EQ(run.Trace->GetShape(0)->Final.Scores, std::vector<float>(row.Expected.size(), 1.0f)) << row.Name;
  }
}

TEST(RunScoringTest, AHundredReadingsAtMost) {
  // 150 sequences of letters that no factor reads all score 1.
  const char16_t letters[] = {u'ك', u'م', u'ه', u'ط', u'ظ', u'ز', u'ذ', u'ة', u'ء', u'ي', u'ت', u'ج', u'غ'};
  Texts sequences;
  for (char16_t first : letters) {
    for (char16_t second : letters) {
      if (sequences.size() < 150) sequences.push_back({first, second});
    }
  }
  RunTrace run;
  run.Teeth(2);
  run.Scratch.ScoreRun(0, 1, sequences);
  const CShapeBase& first = *run.Trace->GetShape(0);
  ASSERT_EQ(first.Final.Count(), 100u);
  float sum = 0.0f;
  for (float s : first.Final.Scores) {
    EXPECT_NEAR(s, 1.0f / 150.0f, 1e-7);
    sum += s;
  }
  EXPECT_NEAR(sum, 100.0f / 150.0f, 1e-5);
  ExpectAbsorbed(*run.Trace->GetShape(1));
}

TEST(RunScoringTest, EmptyListLeavesTheRun) {
  RunTrace run;
  run.Teeth(2, {u"ل"});
  run.Scratch.ScoreRun(0, 1, {});
  EXPECT_EQ(run.Trace->GetShape(0)->Final.Texts, Texts{u"ل"});
  EXPECT_EQ(run.Trace->GetShape(1)->Final.Texts, Texts{u"ل"});
}

}  // namespace
}  // namespace sirwand

namespace sirwand {
namespace {

// Random rows of shapes of every kind with readings drawn from the letters
// the run rules look at: the reading never fails, keeps every score finite
// and at most 100 readings on a run's first shape, and gives the same result
// for the same shapes.
TEST(RunScoringTest, RandomRowsOfShapes) {
  const Texts pool = {u"",   u"ل",  u"ب",  u"ن",  u"ث",  u"ح",  u"خ",  u"ج",  u"ع",  u"غ",  u"ف",  u"ق",
                      u"ى",  u"ر",  u"د",  u"و",  u"لى", u"لر", u"ثر", u"نر", u"بر", u"بى", u"حا", u"بحا",
                      u"عا", u"م",  u"ش",  std::u16string(1, SeenStartCode), std::u16string(1, SheenStartCode)};
  std::mt19937 random(20261216);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto texts = [&]() {
    Texts t;
    for (int k = pick(4); k > 0; --k) t.push_back(pool[static_cast<size_t>(pick(static_cast<int>(pool.size())))]);
    return t;
  };
  const auto weight = [&]() { return static_cast<float>(pick(5)) * 0.25f; };
  bool someRead = false;
  for (int round = 0; round < 300; ++round) {
    const unsigned seed = random();
    std::vector<std::vector<Texts>> results;
    for (int copy = 0; copy < 2; ++copy) {
      random.seed(seed);
      RunTrace run(pick(2), 80);
      run.Trace->JoinedToNext = pick(2);
      run.Trace->StartPartEnd = pick(10) - 1;
      const char16_t* starts[] = {u"BEH_S", u"HAH_S", u"FEH_S", u"MEEM_S"};
      if (pick(2) != 0) run.Start(starts[pick(4)], texts())->HahStartTailWeight = weight();
      for (int k = pick(12); k > 0; --k) {
        CShapeBase* shape = nullptr;
        switch (pick(5)) {
          case 0:
            shape = run.Tooth(texts());
            break;
          case 1: {
            CLoop* loop = run.Loop(texts(), pick(2));
            loop->ThirdWeight = weight();
            loop->FourthWeight = weight();
            loop->LoopWeight = weight();
            shape = loop;
            break;
          }
          case 2:
            shape = run.Zigzag(texts(), weight());
            break;
          case 3:
            shape = run.Heh();
            break;
          default:
            shape = run.Tooth(texts());
            shape->As<CNabra>()->Decided = pick(2);
        }
        shape->DepthBefore = pick(20) - 1;
        shape->DepthAfter = pick(20) - 1;
      }
      if (pick(3) != 0) {
        const char16_t* ends[] = {u"BEH_E", u"REH_E", u"YEH_E", u"ALEF_I"};
        CEdgeShape* end = run.End(ends[pick(4)], texts());
        end->TailFound = pick(2);
        end->FlatBeforeTail = pick(2);
        end->ToothBeforeTail = pick(2);
        end->TwoLetterEnd = pick(2);
        end->RehTail = pick(2);
        end->HahTail = pick(2);
        end->AinTail = pick(2);
        end->AlefRise = weight();
        end->NoonWeight = weight();
        end->HahTailWeight = weight();
        end->DepthBefore = pick(20) - 1;
      }
      run.Scratch.AnalyseRuns(*run.Trace, pick(2));
      std::vector<Texts> readings;
      for (int i = 0; i <= run.Last(); ++i) {
        const CShapeBase& shape = *run.Trace->GetShape(i);
        EXPECT_LE(shape.Final.Count(), 100u) << round;
        for (float s : shape.Final.Scores) EXPECT_TRUE(std::isfinite(s)) << round;
        readings.push_back(shape.Final.Texts);
        if (shape.Final.Texts == Texts{kAbsorbed}) someRead = true;
      }
      results.push_back(readings);
    }
    EXPECT_EQ(results[0], results[1]) << round;
  }
  EXPECT_TRUE(someRead);
}

}  // namespace
}  // namespace sirwand
