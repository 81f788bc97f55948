// The shape tests of the teeth runs: which shapes stand in a row of teeth,
// the pairs that open and close one, and the sheen tests.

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

// The count and character constructor gives a string of one character, so the code can stand in a
// reading list beside ordinary letters. Braces would pick the initializer list and give two
// characters.
const std::u16string kSeenCode(1, SeenStartCode);
const std::u16string kSheenCode(1, SheenStartCode);

// ---- One shape by itself ----

struct ToothCase {
  // Becomes part of the GoogleTest name once its spaces are turned to underscores, so it must be
  // unique in the table and hold only letters, digits and spaces.
  const char* Name;
  // Goes to the RunTrace constructor, so it is set before Build makes a shape.
  int Piece;
  // Written to the trace's JoinedToNext ahead of Build; rows that differ only here show what a
  // join changes.
  int Joined;
  // Must add exactly one shape, because the test also expects index 1 to lie past the end.
  std::function<void(RunTrace&)> Build;  // makes shape 0
  bool Tooth;                            // CheckToothLetters
  // Compared only when Tooth is true; the empty string in the other rows is filler.
  std::u16string Reading;                // the reading it gives
  // Kept apart from Tooth because a shape can carry tooth letters and still not count in a run:
  // the start read noon is true for Tooth and false here. No row has it the other way round.
  bool RunTooth;                         // IsRunTooth
};

class RunToothTest : public testing::TestWithParam<ToothCase> {};

// Asks both tooth tests about the same single shape, then tries an index on each side of the valid
// range.
TEST_P(RunToothTest, ToothLettersAndRunTooth) {
  const ToothCase& c = GetParam();
  RunTrace run(c.Piece);
  run.Trace->JoinedToNext = c.Joined;
  c.Build(run);
  // The marker tells an empty reading from an untouched one: the start without readings expects an
  // empty string, which fails if nothing is written.
  std::u16string reading = u"unset";
  EXPECT_EQ(run.Trace->CheckToothLetters(0, &reading), c.Tooth);
  // What a refused shape leaves in the reading is not pinned down here.
  if (c.Tooth) {
    EXPECT_EQ(reading, c.Reading);
  }
  EXPECT_EQ(run.Scratch.IsRunTooth(0), c.RunTooth);
  // A shape past the trace's shapes is never a tooth.
  EXPECT_FALSE(run.Trace->CheckToothLetters(1, &reading));
  EXPECT_FALSE(run.Scratch.IsRunTooth(-1));
}

// Read the rows in groups that change one thing. The end read theh reh is refused with Joined 0
// and accepted with Joined 1, and the end read beh reh turns the same way on Piece. Noon reh under
// a join gives its reading but is no run tooth. The reading is not simply the first in the list:
// the theh loop holds meem, then theh, and gives theh. The decided tooth is refused although lam
// is among its readings.
INSTANTIATE_TEST_SUITE_P(
    Table, RunToothTest,
    testing::Values(
        ToothCase{"start without readings", 0, 0, [](RunTrace& r) { r.Start(u"BEH_S", {}); }, true, u"", true},
        ToothCase{"start read noon", 0, 0, [](RunTrace& r) { r.Start(u"BEH_S", {u"ن", u"ل"}); }, true, u"ن", false},
        ToothCase{"seen start", 0, 0, [](RunTrace& r) { r.Start(u"BEH_S", {kSeenCode}); }, true, kSeenCode, true},
        // Piece mode leaves a seen-like start to the start rules.
        ToothCase{"seen start piece", 1, 0, [](RunTrace& r) { r.Start(u"BEH_S", {kSeenCode}); }, true, kSeenCode,
                  false},
        ToothCase{"end without readings", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {}); }, false, u"", false},
        ToothCase{"end after hah alef", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"بحا"}); }, true, u"بحا", true},
        ToothCase{"end lam reh", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"لر"}); }, true, u"لر", true},
        ToothCase{"end theh reh", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"ثر"}); }, false, u"", false},
        ToothCase{"end theh reh joined", 0, 1, [](RunTrace& r) { r.End(u"BEH_E", {u"ثر"}); }, true, u"ثر", true},
        ToothCase{"end noon reh joined", 0, 1, [](RunTrace& r) { r.End(u"BEH_E", {u"نر"}); }, true, u"نر", false},
        ToothCase{"end beh reh", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"بر"}); }, false, u"", false},
        ToothCase{"end beh reh piece", 1, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"بر"}); }, true, u"بر", true},
        ToothCase{"end meem", 0, 0, [](RunTrace& r) { r.End(u"BEH_E", {u"م"}); }, false, u"", false},
        ToothCase{"reh end", 0, 0, [](RunTrace& r) { r.End(u"REH_E", {u"ر"}); }, false, u"", false},
        ToothCase{"undecided tooth", 0, 0, [](RunTrace& r) { r.Tooth({u"ل"}); }, true, u"ل", true},
        ToothCase{"dotted tooth", 0, 0, [](RunTrace& r) { r.Tooth({u"ب"}); }, true, u"ب", false},
        ToothCase{"dotted tooth piece", 1, 0, [](RunTrace& r) { r.Tooth({u"ب", u"ل"}); }, true, u"ب", true},
        ToothCase{"decided tooth", 0, 0, [](RunTrace& r) { r.Tooth({u"", u"ل"})->Decided = 1; }, false, u"", false},
        ToothCase{"turned loop", 0, 0, [](RunTrace& r) { r.Loop({u"ع", u"ف"}); }, true, u"ع", true},
        // A loop with a tooth reading brings theh when it holds one.
        ToothCase{"theh loop", 0, 0, [](RunTrace& r) { r.Loop({u"م", u"ث"}, 0)->ThirdWeight = 0.4f; }, true, u"ث",
                  true},
        ToothCase{"meem loop", 0, 0, [](RunTrace& r) { r.Loop({u"م"}, 0); }, false, u"", false},
        ToothCase{"hah zigzag", 0, 0, [](RunTrace& r) { r.Zigzag({u"ح"}); }, false, u"", false},
        ToothCase{"tooth zigzag", 0, 0, [](RunTrace& r) { r.Zigzag({u"ح", u"ن"}, 0.5f); }, true, u"ح", true},
        ToothCase{"heh", 0, 0, [](RunTrace& r) { r.Heh(); }, false, u"", false}),
    [](const testing::TestParamInfo<ToothCase>& info) {
      // GoogleTest takes only ASCII letters, digits and underscores in a parameter name and aborts
      // on a bad or repeated one. Here "end lam reh" becomes "end_lam_reh".
      std::string name = info.param.Name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(RunShapeTest, LastShapeIndexNeedsAnEndShape) {
  RunTrace run;
  EXPECT_EQ(run.Trace->GetLastShapeIndex(), -1);
  run.Start(u"BEH_S", {});
  run.Teeth(2);
  // Three shapes stand in the trace by now, yet the answer is still -1: having shapes is not
  // enough, an end must close them.
  EXPECT_EQ(run.Trace->GetLastShapeIndex(), -1);
  run.End(u"BEH_E", {u"ى"});
  // The start is 0, the two teeth are 1 and 2, and the end is 3, so this is an index and not the
  // count of 4.
  EXPECT_EQ(run.Trace->GetLastShapeIndex(), 3);
}

TEST(RunShapeTest, RunBreaks) {
  RunTrace run;
  run.Start(u"BEH_S", {});
  run.Heh();
  run.End(u"ALEF_I", {u"ا"});
  EXPECT_FALSE(run.Scratch.IsRunBreak(0));
  EXPECT_FALSE(run.Scratch.IsRunBreak(1));  // a heh breaks a run by failing the tooth tests
  // The ALEF_I end is a break by its own shape, unlike the heh before it.
  EXPECT_TRUE(run.Scratch.IsRunBreak(2));
  // With three shapes, 3 is the first index past the end. It and -1 both count as breaks, so a
  // step off either side of the trace reads as the end of a run.
  EXPECT_TRUE(run.Scratch.IsRunBreak(3));
  EXPECT_TRUE(run.Scratch.IsRunBreak(-1));
}

// ---- Openers and pairs ----

struct PairCase {
  const char* Name;
  int Piece;
  std::function<void(RunTrace&)> Build;  // shapes 0 and 1 (and maybe more)
  // The three answers are asked of the same two shapes, and no row expects more than one of them
  // to be true.
  bool HahPairTooth;
  bool HahPairEnd;
  bool SadPair;
  // Checked only when SadPair is true; otherwise the test expects its own marker back.
  std::u16string SadReading;
};

class RunPairTest : public testing::TestWithParam<PairCase> {};

// Every question is asked at index 0, the opener; the shape after it decides which kind of pair,
// if any, the two make.
TEST_P(RunPairTest, PairsOfAStartAndTheShapeAfterIt) {
  const PairCase& c = GetParam();
  RunTrace run(c.Piece);
  c.Build(run);
  EXPECT_EQ(run.Scratch.IsHahPairTooth(0), c.HahPairTooth);
  EXPECT_EQ(run.Scratch.IsHahPairEnd(0), c.HahPairEnd);
  std::u16string r = u"unset";
  EXPECT_EQ(run.Scratch.IsSadPair(0, &r), c.SadPair);
  // Stricter than the tooth test above: a refused pair must leave the caller's string as it was.
  EXPECT_EQ(r, c.SadPair ? c.SadReading : u"unset");
}

// Makes a BEH_E end with one reading and a flat stretch before its tail. The flag is set after the
// shape is made, and the pointer is returned so that a row can set more on it.
CEdgeShape* FlatEnd(RunTrace& r, const std::u16string& reading) {
  CEdgeShape* end = r.End(u"BEH_E", {reading});
  end->FlatBeforeTail = 1;
  return end;
}

// Neighbouring rows isolate one condition. Hah with an end read lam makes no pair until
// FlatBeforeTail is set, and then it is a pair end. Khah with a noon tooth is refused with Piece 0
// and taken with Piece 1. Some rows stop at a tooth with no end after it; that tooth still counts,
// just as GetLastShapeIndex gives -1 for a trace without an end.
INSTANTIATE_TEST_SUITE_P(
    Table, RunPairTest,
    testing::Values(
        PairCase{"hah and tooth", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ح"}); r.Tooth(); r.End(u"BEH_E", {u"ى"}); },
                 true, false, false, u""},
        // Undotted openers take a noon tooth, dotted ones do not.
        PairCase{"hah and noon tooth", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ح"}); r.Tooth({u"ن"}); }, true,
                 false, false, u""},
        PairCase{"khah and noon tooth", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"خ"}); r.Tooth({u"ن"}); }, false,
                 false, false, u""},
        PairCase{"khah and noon tooth piece", 1, [](RunTrace& r) { r.Start(u"HAH_S", {u"خ"}); r.Tooth({u"ن"}); },
                 true, false, false, u""},
        // The trace's last shape is no pair tooth.
        PairCase{"hah and lam end", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ح"}); r.End(u"BEH_E", {u"ل"}); },
                 false, false, false, u""},
        PairCase{"hah and flat lam end", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ح"}); FlatEnd(r, u"ل"); }, false,
                 true, false, u""},
        PairCase{"hah and flat noon end", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ح"}); FlatEnd(r, u"ن"); }, false,
                 true, false, u""},
        PairCase{"khah and flat noon end", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"خ"}); FlatEnd(r, u"ن"); }, false,
                 false, false, u""},
        PairCase{"joined noon reh end", 0,
                 [](RunTrace& r) {
                   // PairCase has no join column, so the row sets the flag itself. The end here is
                   // not flat, so the join is what sets it apart from the refused plain end.
                   r.Trace->JoinedToNext = 1;
                   r.Start(u"HAH_S", {u"ح"});
                   r.End(u"BEH_E", {u"نر"});
                 },
                 false, true, false, u""},
        // Pair ends need a tooth before the tail; the reh tail picks reh.
        PairCase{"sad pair", 0,
                 [](RunTrace& r) {
                   r.Start(u"HAH_S", {u"ع"});
                   // The row "pair end without tooth" builds the same two shapes without this flag
                   // and expects no pair.
                   r.End(u"BEH_E", {u"ى"})->ToothBeforeTail = 1;
                 },
                 false, false, true, u"صى"},
        PairCase{"dad pair with reh", 0,
                 [](RunTrace& r) {
                   // An opener read noon gives dad where the one read ain gives sad.
                   r.Start(u"FEH_S", {u"ن"});
                   CEdgeShape* end = r.End(u"BEH_E", {u"ر"});
                   end->ToothBeforeTail = 1;
                   // Picks the second letter of the pair's reading: with the flag the row expects
                   // reh, while the sad rows without it expect yeh.
                   end->RehTail = 1;
                 },
                 false, false, true, u"ضر"},
        PairCase{"loop opener", 0,
                 [](RunTrace& r) {
                   // The opener may be a loop as well as a start. The end is read hah alef, yet
                   // the pair reads sad yeh, so the end's own letters are not copied into the
                   // answer.
                   r.Loop({u"ل"});
                   r.End(u"BEH_E", {u"حا"})->ToothBeforeTail = 1;
                 },
                 false, false, true, u"صى"},
        PairCase{"pair end without tooth", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"ع"}); r.End(u"BEH_E", {u"ى"}); },
                 false, false, false, u""},
        // A meem start opens nothing; nor does a start read meem.
        PairCase{"meem start", 0, [](RunTrace& r) { r.Start(u"MEEM_S", {u"م"}); r.Tooth(); }, false, false, false, u""},
        PairCase{"hah start read meem", 0, [](RunTrace& r) { r.Start(u"HAH_S", {u"م"}); r.Tooth(); }, false, false,
                 false, u""},
        PairCase{"beh opener piece", 1, [](RunTrace& r) { r.Start(u"HAH_S", {u"ب"}); r.Tooth({u"ب"}); }, true, false,
                 false, u""}),
    [](const testing::TestParamInfo<PairCase>& info) {
      // The same name rule as for the tooth table: "sad pair" becomes "sad_pair".
      std::string name = info.param.Name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// ---- The sheen tests ----

struct SheenCase {
  const char* Name;
  // Makes all three shapes, and sets JoinedToNext itself where a row needs a join.
  std::function<void(RunTrace&)> Build;  // shapes 0, 1, 2
  // Mind the crossing when adding rows: this column belongs to CheckTeethRunEnd, and EndTest to
  // CheckTeethRunStart.
  bool TeethTest;                         // CheckTeethRunEnd
  bool EndTest;                           // CheckTeethRunStart
  // The test starts it at 0, and each row that fails the end test expects 0 still; the one row
  // expecting 1 sets RehTail on its end.
  int RehTail;                            // rehTail after the end test
};

class SheenTest : public testing::TestWithParam<SheenCase> {};

TEST_P(SheenTest, TeethAndEndTests) {
  const SheenCase& c = GetParam();
  RunTrace run;
  c.Build(run);
  EXPECT_EQ(run.Trace->CheckTeethRunEnd(0), c.TeethTest);
  int rehTail = 0;
  EXPECT_EQ(run.Trace->CheckTeethRunStart(0, &rehTail), c.EndTest);
  EXPECT_EQ(rehTail, c.RehTail);
}

// The counterpart of FlatEnd for a tooth before the tail. Rows use the returned pointer to add
// RehTail or FlatBeforeTail to the same end.
CEdgeShape* ToothEnd(RunTrace& r, const std::u16string& reading) {
  CEdgeShape* end = r.End(u"BEH_E", {reading});
  end->ToothBeforeTail = 1;
  return end;
}

// Dots must fall on one shape of the three: theh, lam and an unread tooth pass the teeth test,
// while theh twice or no theh at all fails. The end rows then part the two tests. A yeh end
// without a tooth before its tail passes only the teeth test, and with the tooth it passes both.
INSTANTIATE_TEST_SUITE_P(
    Table, SheenTest,
    testing::Values(
        // (D0 and P1 and W), (P0 and D1 and W), (P0 and P1 and A).
        SheenCase{"dots on the first", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth({u"ل"}); r.Tooth(); }, true,
                  false, 0},
        SheenCase{"dots on the second", [](RunTrace& r) { r.Tooth({u"ل"}); r.Tooth({u"ث"}); r.Tooth(); }, true,
                  false, 0},
        SheenCase{"dots on the third", [](RunTrace& r) { r.Tooth(); r.Tooth({u"ع"}); r.Tooth({u"ث"}); }, true,
                  false, 0},
        SheenCase{"no dots", [](RunTrace& r) { r.Teeth(3, {u"ل"}); }, false, false, 0},
        SheenCase{"dots twice", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth({u"ث"}); r.Tooth(); }, false, false, 0},
        SheenCase{"noon third", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); r.Tooth({u"ن"}); }, false, false, 0},
        SheenCase{"sheen start", [](RunTrace& r) { r.Start(u"BEH_S", {u"ش"}); r.Tooth(); r.Tooth(); }, true, false,
                  0},
        // Only the teeth test takes a seen-like start as a plain tooth.
        SheenCase{"seen start", [](RunTrace& r) { r.Start(u"BEH_S", {kSeenCode}); r.Tooth({u"ث"}); r.Tooth(); }, true,
                  false, 0},
        SheenCase{"a heh third", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); r.Heh(); }, false, false, 0},
        // An end as the third shape: the teeth test takes one read as a
        // tooth letter, or another over a flat tail or a join; the end test
        // one read as a tooth letter with a tooth before its tail.
        SheenCase{"flat hah-alef end", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); FlatEnd(r, u"حا"); }, true, false,
                  0},
        SheenCase{"hah-alef end", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); r.End(u"BEH_E", {u"حا"}); }, false,
                  false, 0},
        SheenCase{"yeh end", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); r.End(u"BEH_E", {u"ى"}); }, true, false,
                  0},
        SheenCase{"tooth end", [](RunTrace& r) { r.Tooth({u"ث"}); r.Tooth(); ToothEnd(r, u"ى"); }, true, true, 0},
        SheenCase{"tooth end lam reh",
                  [](RunTrace& r) {
                    r.Tooth();
                    r.Tooth({u"ث"});
                    // Lam reh over a tail that is neither flat nor joined fails the teeth test,
                    // but the tooth before the tail passes the end test, which then reports the
                    // reh tail as 1.
                    ToothEnd(r, u"لر")->RehTail = 1;
                  },
                  false, true, 1},
        SheenCase{"tooth end theh", [](RunTrace& r) { r.Tooth(); r.Tooth(); ToothEnd(r, u"ث"); }, true, true, 0},
        SheenCase{"joined theh reh end",
                  [](RunTrace& r) {
                    // The join lets theh reh count as the dotted third shape after two plain
                    // teeth. The end test still fails, since no tooth stands before the tail.
                    r.Trace->JoinedToNext = 1;
                    r.Tooth();
                    r.Tooth();
                    r.End(u"BEH_E", {u"ثر"});
                  },
                  true, false, 0},
        SheenCase{"flat tooth end",
                  [](RunTrace& r) {
                    r.Tooth({u"ث"});
                    r.Tooth();
                    // Both flags on one end satisfy both tests at once: the first tooth brings the
                    // dots and the end read lam serves as the third tooth.
                    ToothEnd(r, u"ل")->FlatBeforeTail = 1;
                  },
                  true, true, 0}),
    [](const testing::TestParamInfo<SheenCase>& info) {
      std::string name = info.param.Name;
      for (char& ch : name) {
        // Hyphens are replaced too, because this table has names such as "flat hah-alef end",
        // which becomes "flat_hah_alef_end".
        if (ch == ' ' || ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace sirwand
