// The practice words: what counts as a right answer, the seed and the
// 15-bit generator, and the random choice of the next word.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "practice/practice_words.h"

namespace sirwand::practice {
namespace {

TEST(PracticeWordsTest, TableHoldsTheWordsSamplesAndExclusions) {
  const auto words = PracticeWords();
  ASSERT_EQ(words.size(), 32u);
  EXPECT_EQ(ExcludedWordCount(), 8u);
  int samples = 0;
  for (const PracticeWord& w : words) samples += w.Samples;
  EXPECT_EQ(samples, 33);
  EXPECT_EQ(words[6].Samples, 2);  // the seventh word
  EXPECT_EQ(words[2].Text, u"حكومه");
  EXPECT_TRUE(IsExcludedWord(u"فى"));
  EXPECT_FALSE(IsExcludedWord(u"شكرا"));
}

TEST(PracticeWordsTest, AcceptsTheWordOrItsKnownReadingsAfterTrimmingTrailingBlanks) {
  struct Case {
    std::u16string_view word;
    std::u16string_view result;
    bool right;
  };
  const Case cases[] = {
      {u"شكرا", u"شكرا", true},
      {u"شكرا", u"شكرا ", true},
      {u"شكرا", u"شكرا\t \r\n", true},
      {u"شكرا", u" شكرا", false},  // only trailing blanks go
      {u"شكرا", u"شط", true},
      {u"شكرا", u"ثلتلا", true},
      {u"شك", u"شط", false},
      {u"شك", u"لنلك\t", true},
      {u"عهد", u"عسر", true},
      {u"حق", u"مكا", true},
      {u"مسرح", u"مللت", true},
      {u"سعيد", u"سعبد", true},
      {u"مسرح", u"عسر", false},
      {u"ملك", u"", false},
      {u"ملك", u"ملكا", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptedResult(c.word, c.result), c.right)
        << "case " << (&c - cases);
  }
}

TEST(PracticeWordsTest, SeedSpansTheThirtyTwoBitRange) {
  EXPECT_EQ(PracticeSeed(0, 30, 12), 0u);
  EXPECT_EQ(PracticeSeed(1, 1, 1), 53644u);  // 2^32 / 80064, truncated
  const uint32_t top = PracticeSeed(59, 59, 23);
  EXPECT_GT(top, 0xFFFFFFFFu - 53645u);  // the largest product stays below 2^32
  EXPECT_LT(PracticeSeed(58, 59, 23), top);
}

TEST(PracticeWordsTest, GeneratorStaysWithinFifteenBits) {
  Random15 random;
  random.Seed(1);
  // The C standard's example generator from seed 1.
  EXPECT_EQ(random.Next(), 16838);
  EXPECT_EQ(random.Next(), 5758);
  EXPECT_EQ(random.Next(), 10113);
  for (uint32_t seed : {0u, 0xFFFFFFFFu, PracticeSeed(59, 59, 23)}) {
    random.Seed(seed);
    for (int i = 0; i < 10000; ++i) {
      const int32_t r = random.Next();
      ASSERT_GE(r, 0);
      ASSERT_LE(r, Random15::kMax);
    }
  }
}

TEST(PracticeWordsTest, PicksNeverRepeatTheShownOrAnExcludedWordAndRefillAfterTwentyFour) {
  struct Time {
    int32_t s, m, h;
  };
  // The same time again and again (the same seed each pick), no product,
  // the largest product.
  for (const Time t : {Time{17, 42, 9}, Time{0, 0, 0}, Time{59, 59, 23}}) {
    WordPicker picker;
    std::set<std::u16string> drawn;
    std::u16string before;
    for (int pick = 1; pick <= 24; ++pick) {
      const std::u16string word = picker.PickNext(t.s, t.m, t.h);
      EXPECT_FALSE(IsExcludedWord(word)) << pick;
      EXPECT_NE(word, before) << pick;
      EXPECT_TRUE(drawn.insert(word).second) << "drawn twice before the refill, pick " << pick;
      before = word;
      // The working list loses the word until only the excluded are left.
      EXPECT_EQ(picker.Working().size(), pick < 24 ? 32u - pick : 32u) << pick;
    }
    // After the refill the word just shown is still never drawn next.
    EXPECT_NE(picker.PickNext(t.s, t.m, t.h), before);
    EXPECT_EQ(picker.Working().size(), 31u);
  }
}

}  // namespace
}  // namespace sirwand::practice
