// The word builder: links between pieces in gap order, the ranges grown
// around them, word spans, and whole writings of hand-read pieces grouped
// into words with a small lexicon.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/heh.h"
#include "engine/core/nabra.h"
#include "engine/words/lexicon.h"
#include "engine/words/word_builder.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeNabra;
using testkit::SetFinal;

std::vector<int> PiecesOf(const CWordBuilder& builder) {
  std::vector<int> pieces;
  for (const WordLink& link : builder.Links) pieces.push_back(link.Piece);
  return pieces;
}

TEST(WordBuilderLinks, AscendingGapsAndTheRangesAroundThem) {
  CWordBuilder builder;
  builder.InsertLink(0, 8);
  builder.InsertLink(1, -3);
  EXPECT_EQ(PiecesOf(builder), (std::vector<int>{1, 0}));
  int first = 0;
  int last = 0;
  builder.LinkRange(0, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 2));
  builder.LinkRange(1, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 2));

  // An equal gap goes right after the equal link the search meets, which is
  // not always the last of them.
  struct Case {
    std::vector<int> gaps;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{5, 5}, {0, 1}},
      {{5, 5, 5}, {0, 2, 1}},
      {{9, 1, 5, 5}, {1, 2, 3, 0}},
      {{3, 7, 1, 7, 0}, {4, 2, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    CWordBuilder ordered;
    for (size_t i = 0; i < c.gaps.size(); ++i) ordered.InsertLink(static_cast<int>(i), c.gaps[i]);
    EXPECT_EQ(PiecesOf(ordered), c.order);
    EXPECT_TRUE(ordered.CheckLinkOrder());
  }
}

TEST(WordBuilderLinks, ShrinkDropsTheUnitByTheWiderGap) {
  CWordBuilder builder;
  builder.Links = {{0, 2}, {1, 5}, {2, 9}};  // pieces 0..3
  int first = 0;
  int last = 3;
  ASSERT_TRUE(builder.ShrinkRange(0, first, last));  // gap 9 before the last piece
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 2));
  ASSERT_TRUE(builder.ShrinkRange(0, first, last));
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 1));
  EXPECT_FALSE(builder.ShrinkRange(0, first, last));  // link 0 must stay inside

  // A unit at either end of the writing has no gap beyond it: no shrink.
  builder.Spans = {{0, 3, u"x"}};
  first = 0;
  last = 3;
  EXPECT_FALSE(builder.ShrinkRange(0, first, last));
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 3));
}

TEST(WordBuilderSpans, ANewSpanReplacesTheSpansInsideIt) {
  CWordBuilder builder;
  builder.Spans = {{0, 0, u"a"}, {1, 1, u"b"}, {3, 3, u"c"}};
  builder.AddWordSpan(u"ab", 0, 1);
  builder.AddWordSpan(u"d", 2, 2);
  ASSERT_EQ(builder.Spans.size(), 3u);
  EXPECT_EQ(builder.Spans[0].Word, u"ab");
  EXPECT_EQ(builder.Spans[1].Word, u"d");
  EXPECT_EQ(builder.Spans[2].Word, u"c");
  builder.AddWordSpan(u"e", 4, 5);  // after every span
  EXPECT_EQ(builder.Spans.back().Word, u"e");
}

const std::u16string kBw = u"\u0628\u0648";            // بو: one piece
const std::u16string kBwbw = u"\u0628\u0648\u0628\u0648";  // بوبو: two of them
const std::u16string kHeh = u"\u0647";                 // ه

// Writings of traces whose shapes carry their readings already, as the
// letter pass leaves them.
class WordBuilderWriting : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root(), words);
    lexicon_.OpenFolder(device_.root());
  }
  // A trace over x from right to left at height 100.
  CStroke& AddTrace(int right, int left) {
    traces_.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{right, 100}, {(right + left) / 2, 110}, {left, 100}}));
    traces_.back()->KafOnStart = 1;  // no kaf-to-ain variants
    return *traces_.back();
  }
  // A trace reading beh then waw, in whole-word mode.
  void AddBehWaw(int right, int left) {
    CStroke& trace = AddTrace(right, left);
    SetFinal(*AddShape(trace.MiddleShapes, MakeNabra(1)), {{u"\u0628", 1.0f}});
    SetFinal(*AddShape(trace.MiddleShapes, MakeNabra(1)), {{u"\u0648", 1.0f}});
  }
  std::u16string Build() {
    CWordBuilder builder;
    builder.LexiconMode = 1;
    builder.BuildWords(traces_, starts_, &lexicon_, marks_, static_cast<int>(traces_.size()));
    return builder.Text;
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
  StrokeList traces_;
  MarkList marks_;
  std::vector<int32_t> starts_;
};

TEST_F(WordBuilderWriting, PiecesThatAreWordsOfTheirOwnJoinIntoALongerWord) {
  Write({kBw});
  AddBehWaw(300, 250);
  AddBehWaw(240, 190);
  EXPECT_EQ(Build(), kBw + u" " + kBw + u" ");  // each piece a word of its own
  EXPECT_EQ(starts_, (std::vector<int32_t>{0, 1}));

  Write({kBw, kBwbw});
  traces_.clear();
  AddBehWaw(300, 250);
  AddBehWaw(240, 190);
  EXPECT_EQ(Build(), kBwbw + u" ");
  EXPECT_EQ(starts_, (std::vector<int32_t>{0}));
}

TEST_F(WordBuilderWriting, AOneLetterPieceFoundInPieceModeKeepsItsLetter) {
  // The letter is known as a piece, which is not enough to make a word of
  // it, so it is composed as a left-over word after its readings are made
  // again in whole-word mode.
  Write({kHeh});
  CStroke& trace = AddTrace(300, 250);
  AddShape(trace.MiddleShapes, std::make_unique<CHeh>(0, 2))->PutCandidate(kHeh, 1.0f);
  trace.PieceMode = 1;
  EXPECT_EQ(Build(), kHeh + u" ");
  EXPECT_EQ(trace.PieceMode, 0);
}

TEST_F(WordBuilderWriting, NoReadingNoWord) {
  Write({kBw});
  AddTrace(300, 250);  // no shape reads anything
  EXPECT_EQ(Build(), u"");
  EXPECT_TRUE(starts_.empty());
}

}  // namespace
}  // namespace sirwand
