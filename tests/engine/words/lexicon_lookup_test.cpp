#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand {
namespace {

const std::u16string kKataba = u"\u0643\u062A\u0628";                // كتب
const std::u16string kMadrasa = u"\u0645\u062F\u0631\u0633\u0629";   // مدرسة
const std::u16string kMadraseh = u"\u0645\u062F\u0631\u0633\u0647";  // مدرسه
const std::u16string kAlad = u"\u0639\u0644\u062F";                  // علد
const std::u16string kShawish = u"\u0634\u0627\u0648\u064A\u0634";   // شاويش
const std::u16string kReh = u"\u0631";                                // ر
const std::u16string kWawReh = u"\u0648\u0631";                       // ور

// A device folder whose lexicon holds a few words; the lexicon is opened
// through the device paths, as the programs open it.
class LexiconLookup : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root() / "Windows", words);
    lexicon_.OpenDefaultFiles();
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
};

TEST_F(LexiconLookup, WordsAndPiecesOfTheFiles) {
  Write({kKataba, kMadrasa, kAlad});
  EXPECT_TRUE(lexicon_.LookupWord(kKataba));
  EXPECT_TRUE(lexicon_.LookupWord(kMadrasa));
  EXPECT_FALSE(lexicon_.LookupWord(kMadraseh));
  EXPECT_FALSE(lexicon_.LookupWord(u"\u0643\u062A"));
  // Pieces: مدرسة is مد ر سة.
  EXPECT_TRUE(lexicon_.LookupPaw(u"\u0645\u062F"));
  EXPECT_TRUE(lexicon_.LookupPaw(kReh));
  EXPECT_TRUE(lexicon_.LookupPaw(u"\u0633\u0629"));
  EXPECT_FALSE(lexicon_.LookupPaw(kMadrasa));
  // The fixed answers.
  EXPECT_FALSE(lexicon_.LookupWord(kAlad));
  EXPECT_TRUE(BucketHoldsKey(*lexicon_.WordFile, CLexicon::HashWord(kAlad), kWordBuckets, CLexicon::ToKey(kAlad)));
  EXPECT_TRUE(lexicon_.LookupWord(kShawish));
  EXPECT_TRUE(lexicon_.LookupWord(u""));
  // Texts outside the letters: a negative bucket is not found.
  EXPECT_FALSE(lexicon_.LookupWord(u"A\u0628"));
}

TEST_F(LexiconLookup, WithoutFilesOnlyTheFixedAnswers) {
  lexicon_.OpenDefaultFiles();  // an empty device folder
  EXPECT_EQ(lexicon_.WordFile, nullptr);
  EXPECT_TRUE(lexicon_.IsWord(u""));
  EXPECT_TRUE(lexicon_.IsWord(u"."));
  EXPECT_TRUE(lexicon_.IsWord(kShawish));
  EXPECT_FALSE(lexicon_.IsWord(kKataba));
  EXPECT_FALSE(lexicon_.IsPaw(kReh));
  EXPECT_EQ(lexicon_.FindVariant(kMadraseh), u"");
  SkeletonEntry entry;
  EXPECT_FALSE(lexicon_.LookupSkeleton(u"\u0628\u0628\u0628", entry));
  EXPECT_TRUE(lexicon_.LookupSkeleton(u"", entry));
  EXPECT_EQ(lexicon_.GetPaw(0), u"");
}

TEST_F(LexiconLookup, LengthLimitOfTheKey) {
  const std::u16string fortyNine(49, u'\u0628');
  Write({fortyNine});
  EXPECT_TRUE(lexicon_.LookupWord(fortyNine));
  // A 50-letter entry fits the format (entries go up to 55 bytes) but a key of
  // 50 units is never looked up.
  const std::u16string fifty(50, u'\u0628');
  const std::string image = writers::WordFileImage({fifty});
  lexicon_.WordFile = LexiconStream::FromBytes(image.data(), image.size());
  EXPECT_FALSE(lexicon_.LookupWord(fifty));
  EXPECT_TRUE(BucketHoldsKey(*lexicon_.WordFile, CLexicon::HashWord(fifty), kWordBuckets, CLexicon::ToKey(fifty)));
}

TEST_F(LexiconLookup, IsWordRules) {
  Write({kKataba, kReh, u"\u0648\u0631\u062F"});  // كتب ر ورد
  lexicon_.PieceModeFlag = 0;
  EXPECT_TRUE(lexicon_.IsWord(kKataba + u"."));
  EXPECT_TRUE(lexicon_.IsWord(u"\u0648" + kKataba));       // وكتب: once more without the waw
  EXPECT_FALSE(lexicon_.IsWord(u"\u0648\u0648" + kKataba)); // only one waw comes off
  EXPECT_FALSE(lexicon_.IsWord(kWawReh));                  // two letters: not stripped
  EXPECT_FALSE(lexicon_.IsWord(kKataba + u" " + kKataba));
  EXPECT_FALSE(lexicon_.IsWord(u" "));
  // In piece mode the piece file answers: كتب is a piece, ورد is و ر د.
  lexicon_.PieceModeFlag = 1;
  EXPECT_TRUE(lexicon_.IsWord(u"\u062F"));
  EXPECT_FALSE(lexicon_.IsWord(u"\u0648\u0631\u062F"));
}

TEST_F(LexiconLookup, IsPawRules) {
  Write({kReh, u"\u0643\u062A\u0628\u0627"});  // ر كتبا: pieces ر and كتبا
  EXPECT_TRUE(lexicon_.IsPaw(u"\u0631\u0627"));       // را looks up ر
  EXPECT_TRUE(lexicon_.IsPaw(kReh + u"."));           // ر.
  EXPECT_FALSE(lexicon_.IsPaw(u"\u0648\u0631\u0627"));// ورا looks up ور only
  EXPECT_TRUE(lexicon_.IsPaw(u"\u0643\u062A\u0628\u0627"));
  EXPECT_TRUE(lexicon_.IsPaw(u"\u0648\u0643\u062A\u0628\u0627"));  // the waw rule
  EXPECT_TRUE(lexicon_.IsPaw(u""));
}

TEST_F(LexiconLookup, FindVariantTriesStartThenEndPairs) {
  const std::u16string akl = u"\u0627\u0643\u0644";  // اكل
  Write({kMadrasa, u"\u0625\u0643\u0644\u0629"});     // مدرسة إكلة
  EXPECT_EQ(lexicon_.FindVariant(akl), u"");
  EXPECT_EQ(lexicon_.VariantWork,
            (std::vector<std::u16string>{akl, u"\u0623\u0643\u0644", u"\u0625\u0643\u0644"}));  // اكل أكل إكل

  // اكله: أكله, إكله, then the end pairs on all three: اكلة, أكلة, إكلة.
  EXPECT_EQ(lexicon_.FindVariant(u"\u0627\u0643\u0644\u0647"), u"\u0625\u0643\u0644\u0629");
  EXPECT_EQ(lexicon_.VariantWork,
            (std::vector<std::u16string>{u"\u0627\u0643\u0644\u0647", u"\u0623\u0643\u0644\u0647",
                                         u"\u0625\u0643\u0644\u0647", u"\u0627\u0643\u0644\u0629",
                                         u"\u0623\u0643\u0644\u0629"}));

  EXPECT_EQ(lexicon_.FindVariant(kMadraseh + u"."), kMadrasa + u".");
  EXPECT_TRUE(lexicon_.IsWordOrVariant(kMadraseh));
  EXPECT_FALSE(lexicon_.IsWordOrVariant(u"\u0645\u062F\u0631"));
  EXPECT_EQ(lexicon_.FindVariant(kMadraseh + u" "), u"");
  lexicon_.PieceModeFlag = 1;  // variants then come from the piece file
  EXPECT_EQ(lexicon_.FindVariant(u"\u0633\u0647"), u"\u0633\u0629");  // سه -> سة, a piece of مدرسة
}

TEST_F(LexiconLookup, SkeletonsLeadToPieces) {
  // بيت, تبن, س and نبت have the skeleton ببب; كتب has كبب.
  Write({u"\u0628\u064A\u062A", u"\u062A\u0628\u0646", u"\u0633", u"\u0643\u062A\u0628", u"\u0646\u0628\u062A"});
  SkeletonEntry entry;
  ASSERT_TRUE(lexicon_.LookupSkeleton(u"\u0628\u0628\u0628", entry));
  EXPECT_EQ(entry.Text, u"\u0628\u0628\u0628");
  std::vector<std::u16string> texts;
  lexicon_.GetPawTexts(entry.Pieces, texts);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\u0628\u064A\u062A", u"\u062A\u0628\u0646", u"\u0633",
                                                u"\u0646\u0628\u062A"}));
  ASSERT_TRUE(lexicon_.LookupSkeleton(u"\u0643\u0628\u0628", entry));
  ASSERT_EQ(entry.Pieces.size(), 1u);
  EXPECT_EQ(lexicon_.GetPaw(entry.Pieces[0]), u"\u0643\u062A\u0628");
  EXPECT_FALSE(lexicon_.LookupSkeleton(u"\u0628\u0628", entry));
  EXPECT_EQ(lexicon_.GetPaw(5), u"");   // past the last piece
  EXPECT_EQ(lexicon_.GetPaw(-1), u"");
}

TEST_F(LexiconLookup, SpecialFilesInPlaceOfLexiconFilesAreNotOpened) {
  Write({kKataba});
  // A FIFO with no writer would block an ordinary open for good; a folder
  // opens but does not read.
  const auto windows = device_.root() / "Windows";
  std::filesystem::remove(windows / std::string(kWordFileName));
  ASSERT_EQ(mkfifo((windows / std::string(kWordFileName)).c_str(), 0600), 0);
  std::filesystem::remove(windows / std::string(kPieceListFileName));
  std::filesystem::create_directory(windows / std::string(kPieceListFileName));
  CLexicon lexicon;
  lexicon.OpenDefaultFiles();
  EXPECT_EQ(lexicon.WordFile, nullptr);
  EXPECT_EQ(lexicon.PieceListFile, nullptr);
  EXPECT_NE(lexicon.PawFile, nullptr);
  EXPECT_TRUE(lexicon.IsPaw(kKataba));
  EXPECT_FALSE(lexicon.LookupWord(kKataba));
}

}  // namespace
}  // namespace sirwand
