// The composer's parts and combinations, and the upkeep of its result lists.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/letter_codes.h"
#include "engine/words/paw_composer.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeLoop;
using testkit::MakeNabra;
using testkit::SetFinal;

// A part whose readings are the prefix followed by 0, 1, 2, ... with the
// given scores.
CCandidateList Part(const std::u16string& prefix, const std::vector<float>& scores) {
  CCandidateList part;
  // The digit wraps after 9, so readings 1, 11, 21 and 31 share one text. Tests with long parts
  // must tell such readings apart by score or position.
  for (size_t i = 0; i < scores.size(); ++i) part.Append(prefix + std::u16string(1, u'0' + static_cast<char16_t>(i % 10)), scores[i]);
  return part;
}

// Both ways of making a trace, empty or from points, must set up the composer, and two traces must
// not share one, since a composer holds the results of its own trace.
TEST(PawComposer, EveryTraceOwnsAComposer) {
  CStroke trace;
  ASSERT_NE(trace.Composer, nullptr);
  CStroke other({{0, 0}, {1, 1}});
  EXPECT_NE(other.Composer.get(), trace.Composer.get());
}

// A combination's number is r0 + 2 * r1 + 6 * r2 for part sizes 2, 3 and 2, so 5 splits into
// readings 1, 2 and 0. The total of 12 stays below both the scoring limit of 65 and the result
// limit of 32, so nothing is cut.
TEST(PawComposerCompose, MixedRadixWithPartZeroFastest) {
  CPawComposer composer;
  composer.Parts = {Part(u"a", {0.1f, 0.9f}), Part(u"b", {0.1f, 0.2f, 0.7f}), Part(u"c", {0.6f, 0.4f})};
  composer.Compose(nullptr, 0);
  ASSERT_EQ(composer.Results.size(), 12u);
  // The best is combination 5: reading 1 of part 0, 2 of part 1, 0 of part 2.
  EXPECT_EQ(composer.Results[0], u"a1b2c0");
  // A combination's score is the plain product of its readings' scores, here 0.378. Compose does
  // not scale the results to a sum of 1.
  EXPECT_FLOAT_EQ(composer.ResultScores[0], 0.9f * 0.7f * 0.6f);
  // Walking the list backwards must give rising scores, which means the results run from best to
  // worst.
  EXPECT_TRUE(std::is_sorted(composer.ResultScores.rbegin(), composer.ResultScores.rend()));
  std::vector<std::u16string> sorted = composer.Results;
  // std::unique compares neighbours, so the texts are sorted first. It returns end() when it found
  // no repeat.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());  // all twelve combinations
}

// A single part skips the scoring and insertion used for several parts. Its readings are copied in
// their own order up to the limit, so Results[0] need not be the best one here.
TEST(PawComposerCompose, OnePartGivesItsFirst32ReadingsAsTheyStand) {
  CPawComposer composer;
  std::vector<float> scores;
  for (int i = 0; i < 40; ++i) scores.push_back(0.01f * static_cast<float>(i + 1));  // rising: not sorted again
  composer.Parts = {Part(u"x", scores)};
  composer.Compose(nullptr, 0);
  ASSERT_EQ(composer.Results.size(), 32u);
  EXPECT_EQ(composer.Results[31], u"x1");
  EXPECT_EQ(composer.ResultScores[31], scores[31]);
  EXPECT_EQ(composer.ResultScores[0], scores[0]);
}

// The combination number is r0 + 10 * r1, and the numbers 0 to 64 are scored. Combination 64 gives
// 0.9 * 0.8 = 0.72. Combination 74, readings 4 and 7, would give 0.81 but is past the limit.
TEST(PawComposerCompose, OnlyTheFirst65CombinationsAreScored) {
  CPawComposer composer;
  // The low scores are 0.1 and not zero because zero products are dropped. This way the list still
  // fills its 32 places.
  std::vector<float> first(10, 0.1f), second(10, 0.1f);
  first[4] = 0.9f;
  second[6] = 0.8f;  // combination 64 = (4, 6): the last one scored
  second[7] = 0.9f;  // combinations 70 ... 79 would score higher
  composer.Parts = {Part(u"a", first), Part(u"b", second)};
  composer.Compose(nullptr, 0);
  ASSERT_EQ(composer.Results.size(), 32u);
  EXPECT_EQ(composer.Results[0], u"a4b6");
  // Reading 7 of the second part first appears in combination 70, so finding it would mean that
  // scoring ran past the limit.
  for (const std::u16string& result : composer.Results) EXPECT_EQ(result.find(u"b7"), std::u16string::npos);
}

// 65^12 is more than 64 bits can hold, so a full product of the part sizes would wrap. The count
// has to stop at the scoring limit instead.
TEST(PawComposerCompose, ManyPartsNeverOverflowTheCount) {
  CPawComposer composer;
  std::vector<float> falling;
  // The scores fall strictly, so there are no ties and the results keep the order of part 0's
  // readings. With 65 readings, part 0 alone uses up the scored combinations.
  for (int i = 0; i < 65; ++i) falling.push_back(1.0f - 0.001f * static_cast<float>(i));
  for (int k = 0; k < 12; ++k) composer.Parts.push_back(Part(u"", falling));  // 65^12 combinations
  composer.Compose(nullptr, 0);
  ASSERT_EQ(composer.Results.size(), 32u);
  // The 65 scored combinations differ in part 0 alone: result 31 is reading
  // 31 (spelled "1") of part 0 with reading 0 of every other part.
  EXPECT_EQ(composer.Results[0], std::u16string(12, u'0'));
  EXPECT_EQ(composer.Results[31], u"1" + std::u16string(11, u'0'));
}

// The combination number is r0 + 3 * r1. Numbers 1 and 4 use the reading with score 0 and are left
// out, so four results of 0.5 remain.
TEST(PawComposerCompose, EqualScoresGoAfterZeroScoresAreDropped) {
  CPawComposer composer;
  composer.Parts = {Part(u"a", {0.5f, 0.0f, 0.5f}), Part(u"b", {1.0f, 1.0f})};
  composer.Compose(nullptr, 0);
  // Combinations 0, 2, 3 and 5 tie; each goes right after the tie the search
  // meets: 0, then 0 2, then 0 3 2, then 0 3 5 2.
  EXPECT_EQ(composer.Results, (std::vector<std::u16string>{u"a0b0", u"a0b1", u"a2b1", u"a2b0"}));

  struct Case {
    std::vector<float> scores;
    float score;
    // The index at which the new score is inserted; the size of the list means the end.
    size_t at;
  };
  // The scores fall, and the search halves the range until it meets an equal score or runs out.
  // The place it returns keeps the list sorted, but with several equals it need not be behind the
  // last of them, so ties can leave combination order.
  const Case cases[] = {
      {{}, 0.3f, 0},
      {{0.3f}, 0.3f, 1},
      {{0.5f, 0.3f}, 0.3f, 2},
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.3f, 3},  // the search meets index 2 and goes after it
      {{0.5f, 0.3f, 0.1f}, 0.4f, 1},
      {{0.5f, 0.3f, 0.1f}, 0.6f, 0},
      {{0.5f, 0.3f, 0.1f}, 0.05f, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPawComposer::InsertionIndexAfterEqual(c.scores, c.score), c.at) << c.scores.size() << " " << c.score;
}

// The empty product is 1.0 and the empty text is a valid result, so a composer without parts still
// has a Results[0] to read.
TEST(PawComposerCompose, NoPartsComposeToOneEmptyResult) {
  CPawComposer composer;
  composer.Compose(nullptr, 0);
  EXPECT_EQ(composer.Results, std::vector<std::u16string>{u""});
  EXPECT_EQ(composer.ResultScores, std::vector<float>{1.0f});
}

// Shapes become parts in the order start, middle, end. A shape is skipped when it has no readings,
// or when its one reading is empty or the absorbed code, as it would add no letter and no choice.
TEST(PawComposerCompose, CollectShapesSkipsEmptyAndAbsorbedShapes) {
  CStroke trace;
  SetFinal(*AddShape(trace.StartShapes, MakeEdgeShape(u"BEH_S", 0, 0, trace)), {{u"\u0628", 0.6f}, {u"\u062A", 0.4f}});
  SetFinal(*AddShape(trace.MiddleShapes, MakeNabra(1)), {{u"", 1.0f}});
  SetFinal(*AddShape(trace.MiddleShapes, MakeLoop(1, 2)), {{std::u16string(1, AbsorbedShapeCode), 1.0f}});
  AddShape(trace.MiddleShapes, MakeNabra(2));  // no readings
  // An empty reading beside another one keeps the shape as a part, because skipping it would lose
  // the alef.
  SetFinal(*AddShape(trace.EndShapes, MakeEdgeShape(u"ALEF_E", 0, 0, trace)), {{u"", 0.5f}, {u"\u0627", 0.5f}});
  CPawComposer composer;
  composer.CollectShapes(trace);
  EXPECT_EQ(composer.Owner, &trace);
  ASSERT_EQ(composer.GetPartSize(0), 2);
  ASSERT_EQ(composer.GetPartSize(1), 2);
  EXPECT_EQ(composer.GetPartSize(2), 0);
  EXPECT_EQ(composer.GetPartText(1, 1), u"\u0627");
  // The part comes first and the reading second: part 0 has 0.4 for its reading 1, while the
  // reverse order would give 0.5.
  EXPECT_EQ(composer.GetPartScore(0, 1), 0.4f);
  EXPECT_EQ(composer.GetPartText(1, 2), u"");

  // A trace of nothing but such shapes composes to "" with 1.0.
  CStroke bare;
  SetFinal(*AddShape(bare.MiddleShapes, MakeNabra(1)), {{u"", 1.0f}});
  CPawComposer empty;
  empty.CollectShapes(bare);
  empty.Compose(nullptr, 0);
  EXPECT_EQ(empty.Results, std::vector<std::u16string>{u""});
  EXPECT_EQ(empty.ResultScores, std::vector<float>{1.0f});
}

// These methods edit Results in place. A dropped text must take its score with it, because the two
// lists are matched by index.
TEST(PawComposerLists, LamAlefEndsLeadingHamzaAndNormalising) {
  CPawComposer composer;
  composer.Results = {u"\u0645\u0644\u0627", u"\u0643\u062A\u0628", u"\u0628\u0644\u0627"};  // ملا كتب بلا
  composer.ResultScores = {0.5f, 0.3f, 0.2f};
  composer.DropLamAlefEnds();
  EXPECT_EQ(composer.Results, std::vector<std::u16string>{u"\u0643\u062A\u0628"});
  EXPECT_EQ(composer.ResultScores, std::vector<float>{0.3f});
  // Both texts end in lam alef, so dropping each of them would leave no result. The one in front
  // survives.
  composer.Results = {u"\u0628\u0644\u0627", u"\u0645\u0644\u0627"};
  composer.ResultScores = {0.5f, 0.5f};
  composer.DropLamAlefEnds();  // the last one left stays
  EXPECT_EQ(composer.Results, std::vector<std::u16string>{u"\u0628\u0644\u0627"});

  composer.Results = {u"\u0627\u0621\u0645\u0646", u"\u0627\u0621", u"\u0628\u0627\u0621", u"\u0627"};  // اءمن اء باء ا
  // An alef and a hamza at the start become the single letter أ, which shortens the text by one.
  // In باء the pair is not at the start, and a lone alef has no hamza after it, so both stay.
  composer.FixLeadingHamza();
  EXPECT_EQ(composer.Results, (std::vector<std::u16string>{u"\u0623\u0645\u0646", u"\u0623", u"\u0628\u0627\u0621",
                                                           u"\u0627"}));

  composer.ResultScores = {0.3f, 0.1f};
  // Each score is divided by the sum, 0.4 here, giving 0.75 and 0.25. With a sum of zero the
  // division would have no usable result.
  composer.NormalizeScores();
  EXPECT_EQ(composer.ResultScores, (std::vector<float>{0.75f, 0.25f}));
  composer.ResultScores = {0.0f};
  composer.NormalizeScores();  // a zero sum is left alone
  EXPECT_EQ(composer.ResultScores, std::vector<float>{0.0f});
}

TEST(PawComposerLists, SwapAndClear) {
  CPawComposer composer;
  composer.Results = {u"a"};
  composer.ResultScores = {1.0f};
  composer.Accepted = {u"b"};
  composer.AcceptedScores = {0.5f};
  // The parts and flags are filled so that the later ClearResults has something to empty.
  composer.Parts = {Part(u"p", {1.0f})};
  composer.JoinedFlags = {1};
  // Swapping exchanges the current and previous lists. The previous ones were empty, so Results is
  // empty afterwards.
  composer.SwapBuffers();
  EXPECT_TRUE(composer.Results.empty());
  EXPECT_EQ(composer.PrevResults, std::vector<std::u16string>{u"a"});
  EXPECT_EQ(composer.PrevAcceptedScores, std::vector<float>{0.5f});
  composer.Results = {u"c"};
  composer.ClearResults();
  EXPECT_TRUE(composer.Results.empty() && composer.Parts.empty() && composer.JoinedFlags.empty());
  EXPECT_EQ(composer.PrevAccepted, std::vector<std::u16string>{u"b"});  // the previous buffers stay
  // The second swap brings back the results set aside by the first, which shows that clearing in
  // between did not touch them.
  composer.SwapBuffers();
  EXPECT_EQ(composer.Results, std::vector<std::u16string>{u"a"});
}

}  // namespace
}  // namespace sirwand
