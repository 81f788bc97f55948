// The composer against a lexicon: whole words from traces, the candidates the
// lexicon knows, spelling variants merged with the written form, and the
// piece check.

#include <gtest/gtest.h>

#include "engine/core/letter_codes.h"
#include "engine/words/lexicon.h"
#include "engine/words/paw_composer.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeNabra;
using testkit::SetFinal;

const std::u16string kKutub = u"\u0643\u062A\u0628";                 // كتب
const std::u16string kMadrasa = u"\u0645\u062F\u0631\u0633\u0629";   // مدرسة
const std::u16string kMadraseh = u"\u0645\u062F\u0631\u0633\u0647";  // مدرسه

class ComposerWithLexicon : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root(), words);
    lexicon_.OpenFolder(device_.root());
    composer_.Lexicon = &lexicon_;
  }
  void SetResults(const std::vector<std::u16string>& texts) {
    composer_.Results = texts;
    composer_.ResultScores.clear();
    for (size_t i = 0; i < texts.size(); ++i) composer_.ResultScores.push_back(1.0f / static_cast<float>(i + 2));
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
  CPawComposer composer_;
};

// A trace whose shapes read the given letters, each shape its own list.
std::unique_ptr<CStroke> Trace(const std::vector<std::vector<testkit::Reading>>& shapes) {
  auto trace = std::make_unique<CStroke>();
  trace->KafOnStart = 1;  // no kaf-to-ain variants
  for (const auto& readings : shapes) SetFinal(*AddShape(trace->MiddleShapes, MakeNabra(0)), readings);
  return trace;
}

TEST_F(ComposerWithLexicon, ComposeWordJoinsTheTracesResults) {
  StrokeList traces;
  traces.push_back(Trace({{{u"\u0628", 0.7f}, {u"\u062A", 0.3f}}, {{u"\u064A", 1.0f}}, {{u"\u0628", 1.0f}}}));
  traces.push_back(Trace({{{u"\u0643", 1.0f}}, {{u"\u062A", 1.0f}}, {{u"\u0628", 1.0f}}}));
  traces[1]->KafOnStart = 0;  // كتب also gives عتب
  Write({u"\u062A\u064A\u0628\u0627\u0639\u062A\u0628"});  // تيباعتب
  CPawComposer whole;
  int count = 0;
  whole.ComposeWord(traces, &lexicon_, 0, count);
  EXPECT_EQ(whole.Lexicon, &lexicon_);
  EXPECT_EQ(whole.JoinMode, 0);
  ASSERT_EQ(count, 4);
  // بيب 0.7 / تيب 0.3 with كتب 1.0 / عتب 0.9 (0.9 times the lowest result).
  EXPECT_EQ(whole.Results, (std::vector<std::u16string>{u"\u0628\u064A\u0628\u0627\u0643\u062A\u0628",
                                                        u"\u0628\u064A\u0628\u0627\u0639\u062A\u0628",
                                                        u"\u062A\u064A\u0628\u0627\u0643\u062A\u0628",
                                                        u"\u062A\u064A\u0628\u0627\u0639\u062A\u0628"}));
  EXPECT_NEAR(whole.ResultScores[0], 0.7f / 1.9f, 1e-6);
  EXPECT_NEAR(whole.ResultScores[3], 0.27f / 1.9f, 1e-6);
  std::u16string text;
  EXPECT_TRUE(whole.ListCandidates(0, text));
  EXPECT_EQ(text, whole.Results[3]);

  // Joined traces: the junction rules instead of a separator. (The driver
  // clears the traces' composers before it composes again.)
  traces[0]->JoinedToNext = 1;
  for (const auto& trace : traces) trace->Composer->ClearResults();
  CPawComposer joined;
  joined.ComposeWord(traces, &lexicon_, 0, count);
  EXPECT_EQ(joined.Results[0], u"\u0628\u064A\u0628\u0643\u062A\u0628");
  EXPECT_FALSE(joined.ListCandidates(0, text));
  EXPECT_EQ(text, joined.Results[0]);  // the best composed reading
}

TEST_F(ComposerWithLexicon, ListCandidatesTakesWordsThenVariants) {
  Write({kKutub, kMadrasa});
  std::u16string text = u"stale";
  SetResults({u"\u0628\u0628", kMadraseh + u".", kKutub});
  EXPECT_TRUE(composer_.ListCandidates(0, text));
  EXPECT_EQ(text, kMadraseh + u".");  // confirmed by مدرسة., kept as written
  EXPECT_TRUE(composer_.ListCandidates(2, text));
  EXPECT_EQ(text, kKutub);
  SetResults({u"\u0628\u0628", u"\u0645\u0645"});
  EXPECT_FALSE(composer_.ListCandidates(0, text));
  EXPECT_EQ(text, u"\u0628\u0628");
  SetResults({});
  EXPECT_FALSE(composer_.ListCandidates(0, text));
  EXPECT_EQ(text, u"");
  // An empty reading is a word: the lexicon always knows "".
  SetResults({u""});
  EXPECT_TRUE(composer_.ListCandidates(0, text));
}

TEST_F(ComposerWithLexicon, ListCandidatesReadsAJunctionAinAsAnAin) {
  const std::u16string written = u"\u0628\u0627\u0639\u062B";  // باعث
  std::u16string atJunction = written;
  atJunction[2] = JunctionAinCode;
  Write({written});
  std::u16string text;
  SetResults({u"\u0628\u0628", atJunction});
  EXPECT_TRUE(composer_.ListCandidates(0, text));
  EXPECT_EQ(text, written);
  // Not a word either way: the best reading is typed with an ain, never the code.
  SetResults({atJunction + u"\u0628"});
  EXPECT_FALSE(composer_.ListCandidates(0, text));
  EXPECT_EQ(text, written + u"\u0628");
  // The word builder keeps the lexicon's words among its composed readings.
  SetResults({atJunction + u"\u0628", atJunction});
  composer_.KeepLexiconWords();
  EXPECT_EQ(composer_.Results, std::vector<std::u16string>{written});
}

TEST(MergeVariant, KeepsTheWrittenFirstAndLastLetter) {
  struct Case {
    std::u16string written, variant, merged;
  };
  const Case cases[] = {
      {u"\u0627\u0643\u0644", u"\u0623\u0643\u0644", u"\u0627\u0643\u0644"},  // اكل / أكل -> اكل
      {u"\u0627\u0643\u0644", u"\u0625\u0643\u0644", u"\u0627\u0643\u0644"},
      {u"\u0623\u0643\u0644", u"\u0627\u0643\u0644", u"\u0623\u0643\u0644"},
      {u"\u0625\u0643\u0644", u"\u0627\u0643\u0644", u"\u0625\u0643\u0644"},
      {kMadraseh, kMadrasa, kMadraseh},
      {kMadrasa, kMadraseh, kMadrasa},
      {u"\u0641\u064A", u"\u0641\u0649", u"\u0641\u064A"},
      {u"\u0641\u0649", u"\u0641\u064A", u"\u0641\u0649"},
      {kMadraseh + u".", kMadrasa + u".", kMadraseh + u"."},
      {u"\u0627\u0643\u0644\u0647", u"\u0625\u0643\u0644\u0629", u"\u0627\u0643\u0644\u0647"},
      // Other letters come from the lexicon.
      {u"\u0623\u0643\u0644", u"\u0625\u0643\u0644", u"\u0625\u0643\u0644"},
      {kKutub, u"\u0643\u062A\u0628\u0629", u"\u0643\u062A\u0628\u0629"},
      {u".", u"", u"."},
  };
  for (const Case& c : cases) EXPECT_EQ(CPawComposer::MergeVariant(c.written, c.variant), c.merged);
}

TEST_F(ComposerWithLexicon, CheckPawsLooksInThePieceFile) {
  Write({kMadrasa, kKutub});  // pieces مد ر سة كتب
  composer_.Accepted = {u"earlier"};
  composer_.AcceptedScores = {0.9f};
  SetResults({u"\u0645\u062F", u"\u0633\u0647", u"\u0645\u0645", u"\u0631\u0627"});  // مد سه مم را
  EXPECT_TRUE(composer_.CheckPaws());
  EXPECT_EQ(composer_.Accepted,
            (std::vector<std::u16string>{u"earlier", u"\u0645\u062F", u"\u0633\u0647", u"\u0631\u0627"}));
  EXPECT_EQ(composer_.AcceptedScores, (std::vector<float>{0.9f, 1.0f / 2, 1.0f / 3, 1.0f / 5}));
  EXPECT_EQ(lexicon_.PieceModeFlag, 0);

  CPawComposer without;  // no lexicon: nothing is accepted
  without.Results = {kKutub};
  without.ResultScores = {1.0f};
  EXPECT_FALSE(without.CheckPaws());
}

TEST_F(ComposerWithLexicon, KeepLexiconWordsAndFirstLexiconWord) {
  Write({kKutub, kMadrasa});
  SetResults({kKutub, u"\u0645\u0645", kMadraseh});
  composer_.KeepLexiconWords();
  EXPECT_EQ(composer_.Results, (std::vector<std::u16string>{kKutub, kMadraseh}));
  EXPECT_EQ(composer_.ResultScores, (std::vector<float>{1.0f / 2, 1.0f / 4}));

  composer_.Accepted = {u"\u0645\u0645", kMadraseh, kKutub};
  EXPECT_EQ(composer_.FirstLexiconWord(), kMadraseh);  // by its variant, not merged
  composer_.Accepted = {u"\u0645\u0645"};
  EXPECT_EQ(composer_.FirstLexiconWord(), u"");
}

TEST_F(ComposerWithLexicon, CheckWordsPiecesOrTheWordSearch) {
  Write({kKutub});
  SetResults({kKutub});
  // The word search wants dot-free readings; a dotted one has no skeleton.
  EXPECT_FALSE(composer_.CheckWords(1, 0, nullptr, 0, 0, nullptr));
  EXPECT_TRUE(composer_.Accepted.empty());
  EXPECT_TRUE(composer_.CheckWords(0, 0, nullptr, 0, 0, nullptr));
  EXPECT_EQ(composer_.Accepted, std::vector<std::u16string>{kKutub});
}

}  // namespace
}  // namespace sirwand
