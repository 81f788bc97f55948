// The word search over piece ranges: dot-free readings corrected into
// lexicon pieces, the written marks checked against where each corrected
// text expects them, and the accepted texts ordered by weighted score.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/diacretic.h"
#include "engine/words/lexicon.h"
#include "engine/words/paw_composer.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/mark_builder.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeMark;
using testkit::MakeNabra;

const std::u16string kDotAbove = u".\u064E";
const std::u16string kDotBelow = u".\u0650";
const std::u16string kDashAbove = u"-\u064E";
const std::u16string kCaretAbove = u"^\u064E";

const std::u16string kBt = u"\u0628\u062A";          // بت
const std::u16string kBehBeh = u"\u0628\u0628";      // بب, its skeleton
const std::u16string kBifb = u"\u0628\u0641\u0628";  // بفب
const std::u16string kBighb = u"\u0628\u063A\u0628"; // بغب: the same skeleton بعب

TEST(WordSearchParts, MarkAllowanceFollowsTheNeighbouringEntries) {
  // Profile entries run right to left; entry 1 lies 12 left of entry 0 and
  // 30 right of entry 2.
  const std::vector<int32_t> profile{112, 100, 70};
  struct Case {
    int x, p, spacing;
    bool accepted;
    int offset;
  };
  const Case cases[] = {
      {116, 1, 10, true, 16},   // right of it: the spacing to the previous entry, 12 x 1.55 = 18.6
      {119, 1, 10, false, 19},
      {54, 1, 10, true, 46},    // left of it: the spacing to the next entry, 30 x 1.55 = 46.5
      {53, 1, 10, false, 47},
      {100, 1, 10, true, 0},
      {60, 2, 10, true, 10},    // the last entry looks back to the previous one
      {23, 2, 10, false, 47},   // 30 x 1.55 = 46.5
      {130, 0, 10, true, 18},   // the first entry looks forward: 12 x 1.55
      {131, 0, 10, false, 19},
      {80, 1, 40, true, 20},    // a wider mean spacing wins over the neighbours
  };
  for (const Case& c : cases) {
    int offset = -1;
    const bool accepted = CPawComposer::IsMarkPositionAccepted(c.x, c.p, c.spacing, profile, offset);
    EXPECT_EQ(accepted, c.accepted) << c.x << " at " << c.p;
    EXPECT_EQ(offset, c.offset) << c.x << " at " << c.p;
  }
  // A profile of one entry: the mean spacing alone.
  int offset = 0;
  EXPECT_TRUE(CPawComposer::IsMarkPositionAccepted(115, 0, 10, {100}, offset));
  EXPECT_FALSE(CPawComposer::IsMarkPositionAccepted(116, 0, 10, {100}, offset));
}

TEST(WordSearchParts, FinalAlefSpacingAndProfile) {
  struct Split {
    std::u16string text, rest, suffix;
  };
  const Split splits[] = {
      {u"\u0628\u0631\u0627", u"\u0628\u0631", u"\u0627"},  // برا
      {u"\u0631\u0627", u"\u0631", u"\u0627"},              // را: two letters are enough
      {u"\u0648\u0627", u"\u0648", u"\u0627"},              // وا
      {u"\u0627", u"\u0627", u""},
      {u"\u0628\u0627", u"\u0628\u0627", u""},              // با keeps its alef
  };
  for (const Split& s : splits) {
    std::u16string text = s.text;
    EXPECT_EQ(CPawComposer::SplitFinalAlef(text), s.suffix);
    EXPECT_EQ(text, s.rest);
  }

  EXPECT_EQ(CPawComposer::MeanSpacing({}), -1);
  EXPECT_EQ(CPawComposer::MeanSpacing({5}), -1);
  EXPECT_EQ(CPawComposer::MeanSpacing({100, 90, 75}), 12);  // 25 / 2, rounded down
  EXPECT_EQ(CPawComposer::MeanSpacing({100, 110, 100}), 10);  // distances, not signed steps

  StrokeList traces;
  for (int i = 0; i < 2; ++i) traces.push_back(std::make_unique<CStroke>());
  traces[0]->ProfileX = {200, 190};
  traces[1]->ProfileX = {100, 80};
  traces[1]->ProfileXWithEnds = {100, 84, 76};
  traces[1]->LastShapeTwoRefs = 1;
  EXPECT_EQ(CPawComposer::GetMarkProfile(4, &traces, 0, 1), (std::vector<int32_t>{200, 190, 100, 80}));
  EXPECT_EQ(CPawComposer::GetMarkProfile(5, &traces, 0, 1), (std::vector<int32_t>{200, 190, 100, 84, 76}));
  // The two end references count only for the range's last trace.
  EXPECT_EQ(CPawComposer::GetMarkProfile(3, &traces, 1, 1), (std::vector<int32_t>{100, 84, 76}));
  EXPECT_EQ(CPawComposer::GetMarkProfile(3, &traces, 0, 0), (std::vector<int32_t>{200, 190}));
  // A range reaching past the traces reads what exists.
  EXPECT_EQ(CPawComposer::GetMarkProfile(2, &traces, 1, 7), (std::vector<int32_t>{100, 80}));
}

// One range of traces with its marks, a lexicon and a composer holding the
// dot-free readings to search.
class WordSearch : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root(), words);
    lexicon_.OpenFolder(device_.root());
    composer_.Lexicon = &lexicon_;
  }
  // A trace of `shapes` teeth (and an end shape when one is named), its
  // profile and the written mark string.
  CStroke& AddTrace(int shapes, std::vector<int32_t> profile, const std::u16string& marks,
                    const std::u16string& endName = u"") {
    traces_.push_back(std::make_unique<CStroke>());
    CStroke& trace = *traces_.back();
    for (int i = 0; i < shapes; ++i) AddShape(trace.MiddleShapes, MakeNabra(i));
    if (!endName.empty()) AddShape(trace.EndShapes, MakeEdgeShape(endName, 0, 0, trace));
    trace.ProfileX = std::move(profile);
    trace.PieceMarkString = marks;
    return trace;
  }
  // A mark of this symbol centred at x, claimed by trace t.
  void AddMark(const std::u16string& symbol, int x, int t = 0) {
    auto mark = MakeMark({{x - 2, 10}, {x + 2, 12}}, symbol);
    mark->Symbol = symbol;
    marks_.push_back(std::move(mark));
    CStroke& trace = *traces_[static_cast<size_t>(t)];
    const int j = static_cast<int>(marks_.size()) - 1;
    if (trace.FirstMarkIndex == -1) trace.FirstMarkIndex = j;
    trace.LastMarkIndex = j;
  }
  bool Search(const std::u16string& reading, float score = 0.5f) {
    composer_.Results = {reading};
    composer_.ResultScores = {score};
    const int last = static_cast<int>(traces_.size()) - 1;
    return composer_.CheckWords(1, 0, &traces_, 0, last, &marks_);
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
  CPawComposer composer_;
  StrokeList traces_;
  MarkList marks_;
};

TEST_F(WordSearch, MarksOverTheirLettersWeightTheScore) {
  Write({kBt});
  AddTrace(2, {100, 90}, kDotBelow + kDashAbove);
  AddMark(u".", 100);
  AddMark(u"-", 84);  // 6 left of where the teh's dashes belong
  ASSERT_TRUE(Search(kBehBeh));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{kBt});
  EXPECT_NEAR(composer_.AcceptedScores[0], 0.5f * 0.8187f, 1e-4f);  // e^(6 / -30)
  EXPECT_EQ(lexicon_.RangeTraces, &traces_);
}

TEST_F(WordSearch, AMarkTooFarFromItsLetterDropsTheCandidate) {
  Write({kBt});
  AddTrace(2, {100, 90}, kDotBelow + kDashAbove);
  AddMark(u".", 100);
  AddMark(u"-", 74);  // 16 left: allowance 10 x 1.55
  EXPECT_FALSE(Search(kBehBeh));
  EXPECT_TRUE(composer_.Accepted.empty());
}

TEST_F(WordSearch, TheSameMarksOverAnIsolatedYehAreAccepted) {
  const std::u16string yeh = u"\u064A";  // ي, read as its skeleton ى
  Write({yeh});
  AddTrace(0, {100, 90}, u"-\u0650", u"YEH_I");
  AddMark(u"-", 40);
  ASSERT_TRUE(Search(u"\u0649"));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{yeh});
  // An isolated piece is not weighted by its mark offsets.
  EXPECT_EQ(composer_.AcceptedScores[0], 0.5f);
}

TEST_F(WordSearch, SkipsAlefMarksAndAHamzaOverAFinalKaf) {
  Write({kBt});
  AddTrace(2, {100, 90}, kDotBelow + kDashAbove);
  AddMark(u"\u0627", 10);  // an alef stroke far away is not compared
  AddMark(u".", 100);
  AddMark(u"-", 90);
  ASSERT_TRUE(Search(kBehBeh));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{kBt});
  EXPECT_EQ(composer_.AcceptedScores[0], 0.5f);  // every offset 0

  // A hamza written last over a word ending in kaf is not compared; written
  // first it is, and it lies far from the beh's dot.
  const std::u16string bitk = u"\u0628\u062A\u0643";  // بتك
  Write({bitk});
  for (bool hamzaLast : {true, false}) {
    traces_.clear();
    marks_.clear();
    composer_.ClearResults();
    AddTrace(3, {100, 90, 80}, kDotBelow + kDashAbove);
    if (!hamzaLast) AddMark(u"\u0621", 10);
    AddMark(u".", 100);
    if (hamzaLast) AddMark(u"\u0621", 10);
    EXPECT_EQ(Search(u"\u0628\u0628\u0643"), hamzaLast);
  }
}

TEST_F(WordSearch, AFinalAlefAfterRehIsPutBack) {
  const std::u16string bara = u"\u0628\u0631\u0627";  // برا: pieces بر and ا
  Write({bara});
  AddTrace(2, {100, 80}, kDotBelow);
  AddMark(u".", 100);
  ASSERT_TRUE(Search(bara));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{bara});
}

TEST_F(WordSearch, SheenKeepsItsScoreSeenIsWeighted) {
  const std::u16string sheenBeh = u"\u0634\u0628";  // شب: skeleton بببب, caret on the middle tooth
  const std::u16string seenBeh = u"\u0633\u0628";   // سب
  Write({sheenBeh, seenBeh});
  AddTrace(4, {130, 120, 110, 100}, kCaretAbove + kDotBelow);
  AddMark(u"^", 126);
  AddMark(u".", 100);
  ASSERT_TRUE(Search(u"\u0628\u0628\u0628\u0628"));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{sheenBeh});
  EXPECT_EQ(composer_.AcceptedScores[0], 0.5f);

  traces_.clear();
  marks_.clear();
  composer_.ClearResults();
  AddTrace(4, {130, 120, 110, 100}, kDotBelow);
  AddMark(u".", 106);
  ASSERT_TRUE(Search(u"\u0628\u0628\u0628\u0628"));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{seenBeh});
  EXPECT_NEAR(composer_.AcceptedScores[0], 0.5f * 0.8187f, 1e-4f);
}

TEST_F(WordSearch, AFehWithAGhainTwinIsAcceptedTwice) {
  Write({kBifb, kBighb});
  AddTrace(3, {120, 110, 100}, kDotBelow + kDotAbove + kDotBelow);
  AddMark(u".", 120);
  AddMark(u".", 110);
  AddMark(u".", 100);
  ASSERT_TRUE(Search(u"\u0628\u0639\u0628"));
  // The ghain costs one in the mark sum, so the feh is the best candidate.
  EXPECT_EQ(composer_.Accepted, (std::vector<std::u16string>{kBifb, kBighb}));
  EXPECT_EQ(composer_.AcceptedScores[0], 0.5f);
  EXPECT_EQ(composer_.AcceptedScores[1], 0.5f * 0.98f);
}

TEST_F(WordSearch, UnknownSkeletonsAndMissingFilesFindNothing) {
  Write({kBt});
  AddTrace(2, {100, 90}, u"");
  EXPECT_FALSE(Search(u"\u0645\u0645"));  // no skeleton entry
  EXPECT_FALSE(Search(kBehBeh));          // بت needs marks that were not written
  CLexicon empty;
  composer_.Lexicon = &empty;
  EXPECT_FALSE(Search(kBehBeh));
  EXPECT_TRUE(composer_.Accepted.empty());
}

TEST(WordSearchOrder, EqualScoresAreOrderedByMarkSum) {
  CPawComposer composer;
  const std::u16string plain = u"\u0628\u0628\u0628";
  // Without marks every sum is 0, and 1 for a text with ghain.
  composer.Accepted = {kBighb};
  composer.AcceptedScores = {0.5f};
  composer.InsertAccepted(kBifb, u"", 0.5f, nullptr, 0, 0, nullptr);
  EXPECT_EQ(composer.Accepted, (std::vector<std::u16string>{kBifb, kBighb}));
  composer.InsertAccepted(plain, u"", 0.5f, nullptr, 0, 0, nullptr);  // sum 0 against 0: after
  EXPECT_EQ(composer.Accepted, (std::vector<std::u16string>{kBifb, plain, kBighb}));

  // A run of equal scores: the comparison is with the first of the run.
  composer.Accepted = {u"a", kBighb, u"c", u"d"};
  composer.AcceptedScores = {0.9f, 0.5f, 0.5f, 0.1f};
  composer.InsertAccepted(kBifb, u"", 0.5f, nullptr, 0, 0, nullptr);
  EXPECT_EQ(composer.Accepted, (std::vector<std::u16string>{u"a", kBifb, kBighb, u"c", u"d"}));
  // Unequal scores go by the search; a score of 0 adds nothing.
  composer.InsertAccepted(u"e", u"\u0627", 0.3f, nullptr, 0, 0, nullptr);
  composer.InsertAccepted(u"z", u"", 0.0f, nullptr, 0, 0, nullptr);
  EXPECT_EQ(composer.Accepted, (std::vector<std::u16string>{u"a", kBifb, kBighb, u"c", u"e\u0627", u"d"}));
  EXPECT_EQ(composer.AcceptedScores, (std::vector<float>{0.9f, 0.5f, 0.5f, 0.5f, 0.3f, 0.1f}));
}

}  // namespace
}  // namespace sirwand
