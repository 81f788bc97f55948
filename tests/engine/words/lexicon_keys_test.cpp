#include <gtest/gtest.h>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"

namespace sirwand {
namespace {

TEST(LexiconHash, WorkedExamples) {
  struct Case {
    std::u16string text;
    int32_t word, paw, skeleton;
  };
  const Case cases[] = {
      {u"\u0627", 7, 7, 7},                                    // ا
      {u"\u0628\u0627", 302, 302, 302},                         // با
      {u"\u0643\u062A\u0628", 14567, 14567, 3921},              // كتب
      {u"\u0645\u062F\u0631\u0633\u0629", 13046, 21628, 2078},  // مدرسة
      {u"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLexicon::HashWord(c.text), c.word);
    EXPECT_EQ(CLexicon::HashPaw(c.text), c.paw);
    EXPECT_EQ(CLexicon::HashSkeleton(c.text), c.skeleton);
  }
}

TEST(LexiconHash, UnitsBelowTheLettersGiveNegativeBuckets) {
  // The remainder keeps the dividend's sign: last unit first, 8 * 42 + 0x41 - 0x620.
  EXPECT_EQ(CLexicon::HashWord(u"A\u0628"), 8 * 42 + 0x41 - 0x620);
  EXPECT_EQ(CLexicon::HashWord(u"\u0628A"), ((0x41 - 0x620) * 42 + 8) % 54001);
  EXPECT_EQ(CLexicon::HashSkeleton(u"1"), 0x31 - 0x620);
}

TEST(LexiconSkeleton, PositionTables) {
  struct Case {
    std::u16string text;
    std::u16string skeleton;  // "" = none
  };
  const Case cases[] = {
      {u"\u0628\u064A\u062A", u"\u0628\u0628\u0628"},                        // بيت -> ببب
      {u"\u0633\u0644\u0645", u"\u0628\u0628\u0628\u0644\u0645"},            // سلم -> بببلم
      {u"\u0641\u064A", u"\u0641\u0649"},                                    // في -> فى
      {u"\u063A\u0631\u0628", u""},                                          // غرب: a middle reh
      {u"\u064A", u"\u0649"},                                                // one letter: isolated table
      {u"\u0646", u"\u0628"},                                                // ن alone
      {u"\u0626\u0642\u0646", u"\u0628\u0639\u0628"},                        // ئقن: first, middle, last
      {u"\u0643\u0644\u0643", u"\u0643\u0644\u0643"},                        // kaf and lam stay
      {u"\u063A\u0636\u0638\u0629", u"\u0639\u0635\u0637\u0647"},            // غضظة
      {u"\u0622\u062E", u"\u0627\u062D"},                                    // آخ: first letter by the isolated table
      {u"\u0634\u0634", u"\u0628\u0628\u0628\u0628\u0628\u0628"},            // شش
      {u"\u0628\u0627\u0628", u""},                                          // a middle alef
      {u"\u0628\u063C", u""},                                                // a placeholder code
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(CLexicon::GetSkeleton(text), !c.skeleton.empty());
    if (!c.skeleton.empty()) {
      EXPECT_EQ(text, c.skeleton);
    }
  }
}

TEST(LexiconHelpers, EditDistance) {
  EXPECT_EQ(CLexicon::EditDistance("", "abc"), 3);
  EXPECT_EQ(CLexicon::EditDistance("abc", ""), 3);
  EXPECT_EQ(CLexicon::EditDistance("abc", "abc"), 0);
  EXPECT_EQ(CLexicon::EditDistance("abc", "abd"), 1);
  EXPECT_EQ(CLexicon::EditDistance("kitten", "sitting"), 3);
  EXPECT_EQ(CLexicon::EditDistance(".\xF3-\xF6", "-\xF6.\xF3"), 4);  // the same marks in another order
  // A user can write any number of marks: the distance covers the whole length.
  EXPECT_EQ(CLexicon::EditDistance(std::string(400, '.'), std::string(399, '.') + "-"), 1);
}

TEST(LexiconHelpers, InsertSortedKeepsCodeUnitOrderWithoutDuplicates) {
  std::vector<std::u16string> list;
  CLexicon::InsertSorted(u"\u0628", list);
  EXPECT_EQ(list, std::vector<std::u16string>{u"\u0628"});
  for (const char16_t* text : {u"\u0627", u"\uFFFF", u"", u"\u0628\u0627", u"\u0628", u"\u0627"})
    CLexicon::InsertSorted(text, list);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"", u"\u0627", u"\u0628", u"\u0628\u0627", u"\uFFFF"}));
}

TEST(LexiconHelpers, Cp1256BytesStopAtAZero) {
  EXPECT_EQ(Cp1256BytesToString("\xC8\xC7\xC8", 3), u"\u0628\u0627\u0628");
  EXPECT_EQ(Cp1256BytesToString("\xC8\0\xC8", 3), u"\u0628");
  EXPECT_EQ(Cp1256BytesToString("\xC8", 0), u"");
  EXPECT_TRUE(SameTerminatedBytes(std::string("ab\0c", 4), "ab"));
  EXPECT_FALSE(SameTerminatedBytes("ab", "abc"));
}

}  // namespace
}  // namespace sirwand
