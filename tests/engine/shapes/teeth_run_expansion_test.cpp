// The expansion of a run of teeth into its letter sequences: the exact
// ordered lists for small runs, the piece-mode level cap and the safety caps.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/letter_codes.h"
#include "tests/engine/shapes/teeth_run_fixture.h"

namespace sirwand {
namespace {

using testkit::RunTrace;
using testkit::Texts;

const std::u16string kSeenCode(1, SeenStartCode);
const std::u16string kSheenCode(1, SheenStartCode);

// ---- Rows of undecided teeth ----

struct TeethCase {
  const char* Name;
  int Piece;
  std::vector<Texts> Teeth;  // the readings of each tooth, in trace order
  Texts Expected;
};

class TeethRowTest : public testing::TestWithParam<TeethCase> {};

TEST_P(TeethRowTest, SpellsEverySequenceInListOrder) {
  const TeethCase& c = GetParam();
  RunTrace run(c.Piece);
  for (const Texts& texts : c.Teeth) run.Tooth(texts);
  bool stopped = true;
  EXPECT_EQ(run.ExpandAll(&stopped), c.Expected);
  EXPECT_FALSE(stopped);
}

std::vector<Texts> Plain(int n) { return std::vector<Texts>(static_cast<size_t>(n)); }
// Piece mode reads an undecided tooth as beh or lam.
std::vector<Texts> PieceTeeth(int n) { return std::vector<Texts>(static_cast<size_t>(n), Texts{u"ب", u"ل"}); }

INSTANTIATE_TEST_SUITE_P(
    Table, TeethRowTest,
    testing::Values(
        // Without marks: a lam for each tooth, and a seen over every three
        // (the lam list is merged before the seen list).
        TeethCase{"one", 0, Plain(1), {u"ل"}},
        TeethCase{"two", 0, Plain(2), {u"لل"}},
        TeethCase{"three", 0, Plain(3), {u"للل", u"س"}},
        TeethCase{"four", 0, Plain(4), {u"لللل", u"لس", u"سل"}},
        TeethCase{"five", 0, Plain(5), {u"للللل", u"للس", u"لسل", u"سلل"}},
        TeethCase{"six", 0, Plain(6), {u"لللللل", u"لللس", u"للسل", u"لسلل", u"سللل", u"سس"}},
        // A tooth read lam (no mark over it) expands like one without readings.
        TeethCase{"three lams", 0, std::vector<Texts>(3, Texts{u"ل"}), {u"للل", u"س"}},
        // Three dots over a tooth: a theh, and a sheen over it and the next two.
        TeethCase{"theh first", 0, {{u"ث"}, {u"ل"}, {u"ل"}}, {u"ثلل", u"ش"}},
        TeethCase{"theh last", 0, {{u"ل"}, {u"ل"}, {u"ث"}}, {u"للث", u"ش"}},
        TeethCase{"theh second", 0, {{u"ل"}, {u"ث"}, {u"ل"}, {u"ل"}}, {u"لثلل", u"لش", u"شل"}},
        TeethCase{"theh fourth", 0, {{u"ل"}, {u"ل"}, {u"ل"}, {u"ث"}, {u"ل"}},
                  {u"لللثل", u"للش", u"لشل", u"سثل"}},
        TeethCase{"theh then five", 0, {{u"ث"}, {u"ل"}, {u"ل"}, {u"ل"}, {u"ل"}, {u"ل"}},
                  {u"ثللللل", u"ثللس", u"ثلسل", u"ثسلل", u"شللل", u"شس"}},
        // Two dots over and one tooth between: the noon tooth breaks the
        // seen; the beh reading outside piece mode is no tooth of a run.
        TeethCase{"noon tooth", 0, {{u"ل"}, {u"ن"}, {u"ل"}}, {u"لنل"}},
        TeethCase{"beh tooth outside piece mode", 0, {{u"ل"}, {u"ب"}}, {}},
        // Piece mode: lam or beh for each tooth, no seen.
        TeethCase{"piece one", 1, PieceTeeth(1), {u"ل", u"ب"}},
        TeethCase{"piece two", 1, PieceTeeth(2), {u"لل", u"لب", u"بل", u"بب"}},
        TeethCase{"piece three", 1, PieceTeeth(3),
                  {u"للل", u"للب", u"لبل", u"لبب", u"بلل", u"بلب", u"ببل", u"ببب"}}),
    [](const testing::TestParamInfo<TeethCase>& info) {
      std::string name = info.param.Name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// ---- Starts, ends, loops and zigzags ----

struct ShapeCase {
  const char* Name;
  int Piece;
  std::function<void(RunTrace&)> Build;
  Texts Expected;
};

class RunShapesTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(RunShapesTest, SpellsEverySequenceInListOrder) {
  const ShapeCase& c = GetParam();
  RunTrace run(c.Piece);
  c.Build(run);
  bool stopped = true;
  EXPECT_EQ(run.ExpandAll(&stopped), c.Expected);
  EXPECT_FALSE(stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunShapesTest,
    testing::Values(
        // A zigzag without readings closes the run as a hah; with a tooth
        // score it is also lam-like.
        ShapeCase{"bare zigzag", 0, [](RunTrace& r) { r.Zigzag({}); r.Tooth(); }, {u"ح"}},
        ShapeCase{"bare tooth zigzag", 0, [](RunTrace& r) { r.Zigzag({}, 0.5f); r.Tooth(); }, {u"لل", u"ح"}},
        // A read zigzag gives the first of hah, khah, jeem that it holds.
        ShapeCase{"khah before jeem", 0, [](RunTrace& r) { r.Zigzag({u"ج", u"خ"}); r.Tooth(); }, {u"خل"}},
        // A clockwise loop: its ain-like readings in their order, then noon;
        // read feh it is a dotted start, so with the tooth after it a dad.
        ShapeCase{"loop letters", 0, [](RunTrace& r) { r.Loop({u"ف", u"ق", u"ع", u"ن"}); r.Tooth({u"ل"}); },
                  {u"فل", u"قل", u"عل", u"نل", u"ض"}},
        // Theh and hah share a list (theh first); the start's own code comes last.
        ShapeCase{"sheen start with hah", 0,
                  [](RunTrace& r) { r.Start(u"BEH_S", {kSheenCode, u"ح"}); r.Tooth(); },
                  {u"ثل", u"حل", kSheenCode + u"ل"}},
        ShapeCase{"seen start", 0, [](RunTrace& r) { r.Start(u"BEH_S", {kSeenCode}); r.Tooth(); },
                  {u"لل", kSeenCode + u"ل"}},
        // A hah start: each of its readings, and a sad over it and a tooth.
        ShapeCase{"hah start", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ع", u"غ"}); r.Tooth(); },
                  {u"عل", u"غل", u"ص"}},
        // A dotted start makes a dad; piece mode has no dots, so a sad.
        ShapeCase{"dotted start", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"خ"}); r.Tooth(); }, {u"خل", u"ض"}},
        ShapeCase{"dotted start piece", 1, [](RunTrace& r) { r.Start(u"HAH_S", {u"خ"}); r.Tooth({u"ل"}); },
                  {u"خل", u"خب", u"ص"}},
        // Two teeth and a reh-like end: lam lam reh, a seen whose third tooth
        // is the end, and the complete seen-reh.
        ShapeCase{"seen and reh end", 0,
                  [](RunTrace& r) {
                    r.Teeth(2);
                    CEdgeShape* end = r.End(u"BEH_E", {u"ر"});
                    end->ToothBeforeTail = 1;
                    end->RehTail = 1;
                    end->FlatBeforeTail = 1;
                  },
                  {u"للر", u"س", u"سر"}},
        // A two-letter end reads lam with reh or alef maksura.
        ShapeCase{"two-letter end reh", 0,
                  [](RunTrace& r) {
                    r.Tooth({u"ل"});
                    CEdgeShape* end = r.End(u"BEH_E", {u"لر"});
                    end->TwoLetterEnd = 1;
                    end->RehTail = 1;
                  },
                  {u"للر"}},
        ShapeCase{"two-letter end maksura", 0,
                  [](RunTrace& r) {
                    r.Tooth({u"ل"});
                    r.End(u"BEH_E", {u"لر"})->TwoLetterEnd = 1;
                  },
                  {u"للى"}},
        // Sad and dad pairs over a start and an end that has a tooth before it.
        ShapeCase{"sad pair", 0,
                  [](RunTrace& r) {
                    r.Start(u"HAH_S", {u"ح"});
                    r.End(u"BEH_E", {u"ى"})->ToothBeforeTail = 1;
                  },
                  {u"حى", u"صى"}},
        ShapeCase{"sad pair with reh", 0,
                  [](RunTrace& r) {
                    r.Start(u"HAH_S", {u"ح"});
                    CEdgeShape* end = r.End(u"BEH_E", {u"ى"});
                    end->ToothBeforeTail = 1;
                    end->RehTail = 1;
                  },
                  {u"حى", u"صر"}},
        ShapeCase{"dad pair", 0,
                  [](RunTrace& r) {
                    r.Start(u"FEH_S", {u"ف"});
                    r.End(u"BEH_E", {u"ى"})->ToothBeforeTail = 1;
                  },
                  {u"فى", u"ضى"}},
        // An end holding an alef after hah reads alef maksura outside piece
        // mode; in piece mode (no tooth before the tail) the beh tester adds
        // the end's other readings, though no beh was added.
        ShapeCase{"hah-alef end", 0, [](RunTrace& r) { r.Tooth({u"ل"}); r.End(u"BEH_E", {u"بحا"}); }, {u"لى"}},
        ShapeCase{"hah-alef end piece", 1, [](RunTrace& r) { r.Tooth({u"ل"}); r.End(u"BEH_E", {u"بحا"}); },
                  {u"لبحا", u"ببحا"}},
        // Piece-mode beh end: the beh list, then alef maksura; the same
        // sequence may come twice.
        ShapeCase{"piece beh end", 1, [](RunTrace& r) { r.Tooth({u"ل"}); r.End(u"BEH_E", {u"ب", u"ى"}); },
                  {u"لب", u"لى", u"لى", u"بب", u"بى", u"بى"}},
        ShapeCase{"piece beh pair", 1,
                  [](RunTrace& r) {
                    r.Tooth({u"ل"});
                    r.End(u"BEH_E", {u"ب", u"ى"})->ToothBeforeTail = 1;
                  },
                  {u"لب", u"لى", u"لى", u"لبى", u"بب", u"بى", u"بى", u"ببى"}},
        // A heh is no tooth: the run's letters stop before it.
        ShapeCase{"heh", 0, [](RunTrace& r) { r.Tooth(); r.Heh(); }, {}}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
      std::string name = info.param.Name;
      for (char& ch : name) {
        if (ch == ' ' || ch == '-') ch = '_';
      }
      return name;
    });

// A hah or feh start and a flat end: a sad, or a dad when the start is
// dotted or the end reads noon; both at once give no pair. (An end read noon
// is also a noon letter after the start's own reading.)
TEST(RunExpansionTest, StartAndFlatEndGrid) {
  struct Row {
    int Piece;
    std::u16string Start;
    std::u16string End;
    Texts Expected;
  };
  const std::vector<Row> rows = {
      {0, u"ح", u"ر", {u"حر", u"ص"}},
      {0, u"خ", u"ر", {u"خر", u"ض"}},
      {0, u"ح", u"ن", {u"حن", u"ض"}},
      {0, u"خ", u"ن", {u"خن"}},
      // Piece mode never calls a start dotted; its beh tester gives the
      // end's noon to the start's reading.
      {1, u"خ", u"ن", {u"خن", u"ض"}},
  };
  for (const Row& row : rows) {
    RunTrace run(row.Piece);
    run.Start(u"HAH_S", {row.Start});
    run.End(u"BEH_E", {row.End})->FlatBeforeTail = 1;
    EXPECT_EQ(run.ExpandAll(), row.Expected) << "piece " << row.Piece;
  }
}

TEST(RunExpansionTest, EmptyRestGivesThePrefix) {
  RunTrace run;
  run.Teeth(2);
  Texts out = {u"x"};
  EXPECT_TRUE(run.Scratch.ExpandRun(u"ب", 2, 1, out));
  EXPECT_EQ(out, (Texts{u"x", u"ب"}));
  // The prefix goes before every sequence, after what out held.
  EXPECT_TRUE(run.Scratch.ExpandRun(u"ك", 0, 1, out));
  EXPECT_EQ(out, (Texts{u"x", u"ب", u"كلل"}));
}

TEST(RunExpansionTest, WithoutATraceEveryShapeIsMissing) {
  CNabra scratch;
  Texts out;
  EXPECT_TRUE(scratch.ExpandRun(u"", 0, 2, out));
  EXPECT_TRUE(out.empty());
}

// ---- Caps ----

TEST(RunExpansionTest, PieceModeGivesUpPastTheLevelCap) {
  // Eight teeth give 256 sequences, under the cap.
  RunTrace eight(1);
  eight.Teeth(8, {u"ب", u"ل"});
  bool stopped = true;
  const Texts all = eight.ExpandAll(&stopped);
  EXPECT_FALSE(stopped);
  ASSERT_EQ(all.size(), 256u);
  EXPECT_EQ(all.front(), std::u16string(8, u'ل'));
  EXPECT_EQ(all.back(), std::u16string(8, u'ب'));
  EXPECT_EQ(all[1], u"لللللللب");

  // Nine give 512 at the first level: nothing, and the cap is reported.
  RunTrace nine(1);
  nine.Teeth(9, {u"ب", u"ل"});
  Texts out = {u"kept"};
  EXPECT_FALSE(nine.Scratch.ExpandRun(u"", 0, 8, out));
  EXPECT_EQ(out, (Texts{u"kept"}));

  // Ten: both inner levels give up and add nothing, so the run spells
  // nothing without stopping itself.
  RunTrace ten(1);
  ten.Teeth(10, {u"ب", u"ل"});
  EXPECT_TRUE(ten.ExpandAll(&stopped).empty());
  EXPECT_FALSE(stopped);
}

TEST(RunExpansionTest, LongRunsStopAtTheSafetyCaps) {
  // Runs of real words stay far below the caps: eight undecided teeth spell
  // thirteen sequences in whole-word mode.
  RunTrace eight;
  eight.Teeth(8);
  bool stopped = true;
  EXPECT_EQ(eight.ExpandAll(&stopped).size(), 13u);
  EXPECT_FALSE(stopped);

  // A scribble of forty teeth, or a row one tooth longer than a run may be,
  // stops at once in both modes.
  for (int piece : {0, 1}) {
    for (int teeth : {CNabra::kMaxRunShapes + 1, 40}) {
      RunTrace scribble(piece, 200);
      scribble.Teeth(teeth, {u"ل"});
      Texts out = {u"kept"};
      EXPECT_FALSE(scribble.Scratch.ExpandRun(u"", 0, teeth - 1, out)) << piece << " " << teeth;
      EXPECT_EQ(out, (Texts{u"kept"})) << piece << " " << teeth;
    }
  }

  // Outside piece mode a row at the shape limit is spelled whole.
  RunTrace longest;
  longest.Teeth(CNabra::kMaxRunShapes);
  EXPECT_EQ(longest.ExpandAll(&stopped).size(), 277u);
  EXPECT_FALSE(stopped);

  // Within the shape limit, the walk's budget stops a piece-mode row of
  // twelve teeth: its levels give up at the level cap, but only after
  // walking 2^12 branches.
  RunTrace twelve(1);
  twelve.Teeth(12, {u"ب", u"ل"});
  EXPECT_TRUE(twelve.ExpandAll(&stopped).empty());
  EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace sirwand
