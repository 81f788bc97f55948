// What the composer puts between traces: junction repairs at a pen lift
// inside a piece, and an alef or a blank between pieces.

#include <gtest/gtest.h>

#include "engine/core/letter_codes.h"
#include "engine/words/paw_composer.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;

// Two traces, left (0) and right (1), with the flags a case sets.
struct Flags {
  // Set, it keeps rule 1 from turning the left piece's final kaf into a yeh with hamza: بك and م
  // join as بكم instead of بئم.
  int32_t kafOnEnd = 0;
  // Lets rule 4 turn the dal of ببد into a beh, and puts JunctionAinCode in place of an ain that
  // opens the right piece when more letters follow it.
  int32_t pieceMode = 0;
  // With a lam opening the right piece, rule 7 writes a kaf for the left alef and drops the lam:
  // با and لم give بكم.
  int32_t steepTail = 0;
  // Lets rule 10 read a lone alef on the left as a lam. After a joining letter the alef is dropped
  // by rule 11 instead.
  int32_t alefIsolated = 0;
  // Separates a qaf that a rule produced from a written one: rule 12 splits the first into ain and
  // lam and keeps the second.
  int32_t qafFromRule = 0;
  // Makes rule 7 drop the first letter on the right, so با and مس give بكس. When that letter is
  // the whole right piece, an alef takes its place after the kaf.
  int32_t seenTeethRead = 0;  // of the right trace
};

StrokeList TwoTraces(const Flags& flags) {
  StrokeList traces;
  traces.push_back(std::make_unique<CStroke>());
  traces.push_back(std::make_unique<CStroke>());
  CStroke& left = *traces[0];
  left.KafOnEnd = flags.kafOnEnd;
  left.PieceMode = flags.pieceMode;
  left.SteepTail = flags.steepTail;
  left.AlefIsolated = flags.alefIsolated;
  left.QafFromRule = flags.qafFromRule;
  traces[1]->SeenTeethRead = flags.seenTeethRead;
  return traces;
}

// ApplyJunctionRules edits the left text in place and appends the right text, itself changed by
// some rules, so each row compares the whole joined piece. The number opening a label is the rule
// under test. A number at the end of a label names the rule that takes over when the first one's
// condition fails.
TEST(JunctionRules, Table) {
  struct Case {
    const char* rule;
    std::u16string left, right;
    Flags flags;
    std::u16string joined;
  };
  // The order of the rules matters because one text can fit several. In piece mode ببد is taken by
  // rule 4 and ends in a beh; outside it the same text falls to rule 9, which makes the dal a lam.
  const Case cases[] = {
      {"1 kaf", u"\u0628\u0643", u"\u0645", {}, u"\u0628\u0626\u0645"},                      // بك م -> بئم
      {"1 kaf bar at the end", u"\u0628\u0643", u"\u0645", {.kafOnEnd = 1}, u"\u0628\u0643\u0645"},
      {"2 beh reh", u"\u0628\u0631", u"\u0645", {}, u"\u0628\u0645"},                         // بر م -> بم
      {"2 heh alef", u"\u0647\u0627", u"\u0645", {}, u"\u0647\u0645"},                        // ها م -> هم
      {"2 meem alef maksura", u"\u0645\u0649", u"\u0628", {}, u"\u0645\u0628"},
      {"3 zain", u"\u0628\u0632", u"\u0645", {}, u"\u0628\u0646\u0645"},                      // بز -> بن
      {"4 teeth dal in pieces", u"\u0628\u0628\u062F", u"\u0645", {.pieceMode = 1}, u"\u0628\u0628\u0628\u0645"},
      {"4 not in pieces: 9", u"\u0628\u0628\u062F", u"\u0645", {}, u"\u0628\u0628\u0644\u0645"},
      {"5 waw after a joining letter", u"\u0644\u0648", u"\u0645", {}, u"\u0644\u0639\u0645"},  // لو -> لع
      {"5 waw alone", u"\u0648", u"\u0645", {}, u"\u062D\u0645"},
      {"5 waw after dal", u"\u062F\u0648", u"\u0645", {}, u"\u062F\u062D\u0645"},
      {"6 ain alef alone", u"\u0639\u0627", u"\u0645", {}, u"\u0639\u0645"},
      {"6 kaf alef after dal", u"\u062F\u0643\u0627", u"\u0645", {}, u"\u062F\u0643\u0645"},
      {"6 after a joining letter: 7", u"\u0628\u0643\u0627", u"\u0644\u0645", {}, u"\u0628\u0643\u0644\u0645"},
      {"7 lam with a steep tail", u"\u0628\u0627", u"\u0644\u0645", {.steepTail = 1}, u"\u0628\u0643\u0645"},
      {"7 right alef becomes kaf alef", u"\u0628\u0627", u"\u0627", {}, u"\u0628\u0643\u0627"},
      {"7 teeth read on the right", u"\u0628\u0627", u"\u0645\u0633", {.seenTeethRead = 1}, u"\u0628\u0643\u0633"},
      {"7 one letter on the right", u"\u0628\u0627", u"\u0645", {.seenTeethRead = 1}, u"\u0628\u0643\u0627"},
      {"8 reh on the right", u"\u0628\u0627", u"\u0631", {}, u"\u0628\u0643\u0631"},
      {"9 dal", u"\u0628\u062F", u"\u0645", {}, u"\u0628\u0644\u0645"},
      {"10 reh alone", u"\u0631", u"\u0645", {}, u"\u0644\u0645"},
      {"10 reh after alef", u"\u0627\u0631", u"\u0645", {}, u"\u0627\u0644\u0645"},
      {"10 isolated alef", u"\u0627", u"\u0645", {.alefIsolated = 1}, u"\u0644\u0645"},
      {"10 alef after a joining letter: 11", u"\u0628\u0645\u0627", u"\u0646", {.alefIsolated = 1},
       u"\u0628\u0645\u0646"},
      {"11 meem alef", u"\u0645\u0627", u"\u0646", {}, u"\u0645\u0646"},
      {"12 qaf from a rule", u"\u0628\u0642", u"\u0645", {.qafFromRule = 1}, u"\u0628\u0639\u0644\u0645"},
      {"12 a written qaf", u"\u0628\u0642", u"\u0645", {}, u"\u0628\u0642\u0645"},
      {"none", u"\u0628\u0633", u"\u0645", {}, u"\u0628\u0633\u0645"},
      {"ain at the junction in pieces", u"\u0628", u"\u0639\u0645", {.pieceMode = 1},
       std::u16string(u"\u0628") + JunctionAinCode + u"\u0645"},
      {"a lone ain stays", u"\u0628", u"\u0639", {.pieceMode = 1}, u"\u0628\u0639"},
  };
  // One composer serves all the rows, so a row must not depend on anything an earlier call left in
  // it.
  CPawComposer composer;
  for (const Case& c : cases) {
    const StrokeList traces = TwoTraces(c.flags);
    std::u16string left = c.left;
    // The index names the right trace, and the left one is the trace before it. That is how
    // KafOnEnd of trace 0 reaches rule 1 with index 1.
    composer.ApplyJunctionRules(left, c.right, &traces, 1);
    EXPECT_EQ(left, c.joined) << c.rule;
  }
}

// A missing trace counts as one with all flags zero, so the texts alone decide and rule 1 still
// acts.
TEST(JunctionRules, MissingTracesHaveNoFlags) {
  CPawComposer composer;
  std::u16string left = u"\u0628\u0643";
  composer.ApplyJunctionRules(left, u"\u0645", nullptr, 1);
  EXPECT_EQ(left, u"\u0628\u0626\u0645");
  // The flag is set on purpose: if index 7 were clamped to a real trace, the kaf would be kept and
  // the check would fail.
  const StrokeList traces = TwoTraces({.kafOnEnd = 1});
  left = u"\u0628\u0643";
  composer.ApplyJunctionRules(left, u"\u0645", &traces, 7);  // both indices outside
  EXPECT_EQ(left, u"\u0628\u0626\u0645");
}

// The separator depends on the last letter of the left piece and the first of the right. After a
// non-joining letter such as reh nothing is added; otherwise NeedsAlef chooses between an alef and
// a blank. A hamza or a dot opening the right piece, or an empty side, also means no separator.
TEST(Separators, AlefBlankOrNothingBetweenPieces) {
  struct Case {
    std::u16string left, right, joined;
  };
  const std::u16string kutub = u"\u0643\u062A\u0628";  // كتب
  const Case cases[] = {
      {u"\u0628\u064A\u0628", kutub, u"\u0628\u064A\u0628\u0627" + kutub},  // بيب كتب -> بيباكتب
      {u"\u0633\u0644\u0645", kutub, u"\u0633\u0644\u0645 " + kutub},       // after meem a blank
      {u"\u0628\u0631", kutub, u"\u0628\u0631" + kutub},                    // after reh nothing
      {u"\u0628\u0633", kutub, u"\u0628\u0633\u0627" + kutub},              // seen: alef
      {u"\u0628\u0628", u"\u0621\u0628", u"\u0628\u0628\u0621\u0628"},      // hamza on the right
      {u"\u0628\u0628", u".", u"\u0628\u0628."},
      {u"", kutub, kutub},
      {kutub, u"", kutub},
  };
  for (const Case& c : cases) {
    // JoinedFlags stays empty, so the gap takes the separator path and not the junction rules,
    // although JoinMode is 1.
    CPawComposer composer;
    composer.JoinMode = 1;
    // One reading of score 1.0 on each side leaves a single combination, so Results[0] is the
    // joined text itself.
    composer.Parts = {CCandidateList({c.left}, {1.0f}), CCandidateList({c.right}, {1.0f})};
    composer.Compose(nullptr, 0);
    ASSERT_EQ(composer.Results.size(), 1u);
    EXPECT_EQ(composer.Results[0], c.joined);
  }
}

TEST(Separators, ASeenOverAnIsolatedYehTakesABlank) {
  StrokeList traces;
  traces.push_back(std::make_unique<CStroke>());
  AddShape(traces[0]->EndShapes, MakeEdgeShape(u"YEH_I", 0, 0, *traces[0]));
  EXPECT_FALSE(CPawComposer::NeedsAlef(u"\u0628\u0633", &traces, 0));
  EXPECT_TRUE(CPawComposer::NeedsAlef(u"\u0628\u0633", &traces, 1));  // no such trace
  EXPECT_TRUE(CPawComposer::NeedsAlef(u"\u0628\u0633", nullptr, 0));
  // Dad keeps its alef over the same trace, so the isolated yeh matters for the seen and not for
  // this letter.
  EXPECT_TRUE(CPawComposer::NeedsAlef(u"\u0628\u0636", &traces, 0));
  EXPECT_FALSE(CPawComposer::NeedsAlef(u"", &traces, 0));

  EXPECT_TRUE(CPawComposer::IsNonJoining(u"\u0629"));
  EXPECT_FALSE(CPawComposer::IsNonJoining(u"\u0627\u0627"));  // a letter, not a string of them
  EXPECT_FALSE(CPawComposer::IsNonJoining(u""));
}

// The single entry of JoinedFlags describes the gap between the two parts. With 1 the gap goes
// through the junction rules, where rule 9 turns the dal into a lam; with 0 it goes through the
// separators, which leave the dal as it is.
TEST(Separators, JoinedTracesGoThroughTheJunctionRules) {
  StrokeList traces = TwoTraces({});
  CPawComposer composer;
  composer.JoinMode = 1;
  composer.Parts = {CCandidateList({u"\u0628\u062F"}, {1.0f}), CCandidateList({u"\u0645"}, {1.0f})};
  composer.JoinedFlags = {1};
  composer.Compose(&traces, 0);
  EXPECT_EQ(composer.Results[0], u"\u0628\u0644\u0645");  // بد|م -> بلم
  composer.JoinedFlags = {0};
  // Parts survive the first Compose, but its results are replaced: a leftover بلم of equal score
  // would otherwise still stand in front.
  composer.Compose(&traces, 0);
  EXPECT_EQ(composer.Results[0], u"\u0628\u062F\u0645");  // after dal no separator
}

}  // namespace
}  // namespace sirwand
