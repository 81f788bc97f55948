#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <random>
#include <unordered_set>
#include <utility>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/lexicon_text.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand::writers {
namespace {

using Reason = LexiconDropReason;

TEST(LexiconText, Normalize) {
  struct Case {
    std::u16string raw;
    std::u16string word;  // "" = rejected
    WordRejection why;
  };
  const Case cases[] = {
      {u"\u0643\u064E\u062A\u064E\u0628\u064E", u"\u0643\u062A\u0628", WordRejection::kNone},  // harakat
      {u"\u0643\u0640\u062A\u0628", u"\u0643\u062A\u0628", WordRejection::kNone},              // tatweel
      {u"\u0645\u200C\u0646\u200F", u"\u0645\u0646", WordRejection::kNone},                    // ZWNJ, RLM
      {u"\u0647\u0670\u0630\u0627", u"\u0647\u0630\u0627", WordRejection::kNone},              // dagger alef
      {u"\u06A9\u06CC", u"\u0643\u064A", WordRejection::kNone},                                // Persian kaf, yeh
      {u"\u064E\u0651", u"", WordRejection::kEmpty},
      {u"hello", u"", WordRejection::kNotLetters},
      {u"\u0643\u062A\u0628 ", u"", WordRejection::kNotLetters},
      {u"\u0643\u062A\u06280", u"", WordRejection::kNotLetters},
      {u"\u067E\u0627", u"", WordRejection::kNotLetters},  // a Persian letter the engine never reads
      {u"\u063C", u"", WordRejection::kNotLetters},        // an engine placeholder code
      {std::u16string(49, u'\u0628'), std::u16string(49, u'\u0628'), WordRejection::kNone},
      {std::u16string(50, u'\u0628'), u"", WordRejection::kTooLong},
  };
  for (const Case& c : cases) {
    WordRejection why = WordRejection::kNone;
    const std::optional<std::u16string> word = NormalizeLexiconWord(c.raw, &why);
    EXPECT_EQ(word.value_or(u""), c.word);
    EXPECT_EQ(why, c.why);
  }
}

TEST(LexiconText, SplitAfterNonJoiningLetters) {
  using Pieces = std::vector<std::u16string>;
  EXPECT_EQ(SplitIntoPieces(u"\u0645\u062F\u0631\u0633\u0629"),
            (Pieces{u"\u0645\u062F", u"\u0631", u"\u0633\u0629"}));  // مدرسة: مد ر سة
  EXPECT_EQ(SplitIntoPieces(u"\u0643\u062A\u0627\u0628"), (Pieces{u"\u0643\u062A\u0627", u"\u0628"}));  // كتا ب
  EXPECT_EQ(SplitIntoPieces(u"\u0648\u0631\u062F\u0629"),
            (Pieces{u"\u0648", u"\u0631", u"\u062F", u"\u0629"}));
  EXPECT_EQ(SplitIntoPieces(u"\u0633\u0624\u0627\u0644"),
            (Pieces{u"\u0633\u0624", u"\u0627", u"\u0644"}));  // سؤال: سؤ ا ل
  EXPECT_EQ(SplitIntoPieces(u""), Pieces{});
}

// Words of letters ب ... ي (values 1 ... 26 above U+0620) that share one word
// bucket: all letters but the last are drawn, the last is solved for.
std::vector<std::u16string> CollidingWords(size_t count, int32_t bucket) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(1, 26);
  // 42^5 mod M and its inverse, by search (M is prime).
  int64_t power = 1;
  for (int i = 0; i < 5; ++i) power = power * 42 % kWordBuckets;
  int64_t inverse = 1;
  while (inverse * power % kWordBuckets != 1) ++inverse;
  std::vector<std::u16string> words;
  std::unordered_set<std::u16string> seen;
  while (words.size() < count) {
    std::u16string word;
    int64_t partial = 0, weight = 1;
    for (int i = 0; i < 5; ++i) {
      const int value = letter(random);
      word.push_back(static_cast<char16_t>(0x620 + value));
      partial = (partial + value * weight) % kWordBuckets;
      weight = weight * 42 % kWordBuckets;
    }
    const int64_t last = ((bucket - partial) % kWordBuckets + kWordBuckets) % kWordBuckets * inverse % kWordBuckets;
    if (last < 1 || last > 26) continue;
    word.push_back(static_cast<char16_t>(0x620 + last));
    if (seen.insert(word).second) words.push_back(word);
  }
  return words;
}

// The images laid out by hand from the file formats, not from the writer's
// own helpers: a writer and a reader that agreed with each other but not with
// the formats (byte order, bucket numbers, record layout) would fail here.
std::string HandTable(int32_t buckets, std::initializer_list<std::pair<int32_t, uint32_t>> offsets) {
  std::string image(4 * static_cast<size_t>(buckets), '\0');
  for (const auto& [bucket, offset] : offsets) {
    const size_t at = 4 * static_cast<size_t>(bucket);
    for (size_t i = 0; i < 4; ++i) image[at + i] = static_cast<char>(offset >> (8 * i));
  }
  return image;
}

TEST(LexiconWriter, TheImagesFollowTheByteLayout) {
  const std::u16string alef = u"\u0627";                  // ا: bucket 7 in every file
  const std::u16string behAlef = u"\u0628\u0627";         // با: bucket 302 in every file
  const std::u16string kataba = u"\u0643\u062A\u0628";   // كتب: 14567 (words, pieces), 3921 (skeletons)

  // Word file: table, then per bucket a count and [length, cp1256 bytes] entries.
  std::string words = HandTable(kWordBuckets, {{7, 4 * 54001}, {302, 4 * 54001 + 3}, {14567, 4 * 54001 + 7}});
  words += std::string("\x01\x01\xC7", 3) + std::string("\x01\x02\xC8\xC7", 4) + std::string("\x01\x03\xDF\xCA\xC8", 5);
  EXPECT_EQ(WordFileImage({kataba, alef, behAlef}), words);

  std::string pieces = HandTable(kPawBuckets, {{302, 4 * 25741}});
  pieces += std::string("\x01\x02\xC8\xC7", 4);
  EXPECT_EQ(PawFileImage({behAlef}), pieces);

  // Skeleton file: the entry adds a piece count and little-endian 16-bit numbers.
  std::string skeletons = HandTable(kSkeletonBuckets, {{3921, 4 * 5323}});
  skeletons += std::string("\x01\x03\xDF\xCA\xC8\x02\x03\x00\x2C\x01", 10);
  EXPECT_EQ(SkeletonFileImage({{kataba, {3, 300}}}), skeletons);

  // Piece list: four free bytes, the offset of piece i at 4 * (i + 1), the records.
  const std::string list = PieceListFileImage({kataba, behAlef});
  ASSERT_EQ(list.size(), 19u);
  EXPECT_EQ(list.substr(4), std::string("\x0C\x00\x00\x00\x10\x00\x00\x00\x03\xDF\xCA\xC8\x02\xC8\xC7", 15));

  // The reader finds what the formats put there, whatever the entry order.
  CLexicon lexicon;
  std::string twoEntries = HandTable(kWordBuckets, {{14567, 4 * 54001}});
  twoEntries += std::string("\x02\x02\xC8\xC7\x03\xDF\xCA\xC8", 8);
  lexicon.WordFile = LexiconStream::FromBytes(twoEntries.data(), twoEntries.size());
  EXPECT_TRUE(lexicon.LookupWord(kataba));
  EXPECT_FALSE(lexicon.LookupWord(behAlef));  // in the file, but not in its own bucket
  lexicon.SkeletonFile = LexiconStream::FromBytes(skeletons.data(), skeletons.size());
  SkeletonEntry entry;
  ASSERT_TRUE(lexicon.LookupSkeleton(kataba, entry));
  EXPECT_EQ(entry.Pieces, (std::vector<int16_t>{3, 300}));
  std::string listWithOtherFirstBytes = list;
  listWithOtherFirstBytes.replace(0, 4, "\xFF\xFF\xFF\xFF");
  lexicon.PieceListFile = LexiconStream::FromBytes(listWithOtherFirstBytes.data(), listWithOtherFirstBytes.size());
  EXPECT_EQ(lexicon.GetPaw(1), behAlef);
}

TEST(LexiconWriter, AFullWordBucketKeepsTheEarlierWords) {
  const std::vector<std::u16string> words = CollidingWords(130, 1234);
  for (const std::u16string& word : words) ASSERT_EQ(CLexicon::HashWord(word), 1234);
  LexiconWriter writer;
  for (const std::u16string& word : words) writer.AddWord(word);
  const LexiconContent content = writer.Choose();
  EXPECT_EQ(content.Words, std::vector<std::u16string>(words.begin(), words.begin() + 127));
  ASSERT_EQ(writer.Report().Count(Reason::kWordBucketFull), 3u);
  EXPECT_EQ(writer.Report().Drops.back().Text, words[129]);
}

TEST(LexiconWriter, WawFormsOfListedWordsAreLeftToTheWordTest) {
  const std::u16string kataba = u"\u0643\u062A\u0628", wakataba = u"\u0648\u0643\u062A\u0628";
  const std::u16string warad = u"\u0648\u0631\u062F", wa = u"\u0648\u0631", reh = u"\u0631";
  LexiconWriter writer;
  for (const std::u16string& word : {wakataba, kataba, warad, wa, reh}) writer.AddWord(word);
  const LexiconContent content = writer.Choose();
  // ورد stays (رد is not listed); ور stays (two letters: the word test keeps its waw).
  EXPECT_EQ(content.Words, (std::vector<std::u16string>{kataba, warad, wa, reh}));
  ASSERT_EQ(writer.Report().Count(Reason::kWawCovered), 1u);
  EXPECT_EQ(writer.Report().Drops[0].Text, wakataba);
}

TEST(LexiconWriter, NormalisingAndDuplicatesAreReported) {
  LexiconWriter writer;
  writer.AddUtf8Lines("\xEF\xBB\xBF\xD9\x83\xD8\xAA\xD8\xA8\r\n  \n\xD9\x83\xD9\x8E\xD8\xAA\xD8\xA8\nhello\n");
  const LexiconContent content = writer.Choose();
  EXPECT_EQ(content.Words, std::vector<std::u16string>{u"\u0643\u062A\u0628"});
  const LexiconReport& report = writer.Report();
  EXPECT_EQ(report.Lines, 3u);
  EXPECT_EQ(report.Duplicates, 1u);
  ASSERT_EQ(report.Count(Reason::kNotLetters), 1u);
  EXPECT_EQ(report.Drops[0].Text, u"hello");
}

// The 144 three-letter pieces of tooth letters (6 first × 6 middle × 4 last)
// all have the skeleton ببب, more than one entry may list.
TEST(LexiconWriter, ASkeletonListsItsMostFrequentPieces) {
  const std::u16string firsts = u"\u0628\u062A\u062B\u0646\u064A\u0626", lasts = u"\u0628\u062A\u062B\u0646";
  std::vector<std::u16string> pieces;
  for (char16_t a : firsts)
    for (char16_t b : firsts)
      for (char16_t c : lasts) pieces.push_back({a, b, c});
  ASSERT_EQ(pieces.size(), 144u);
  LexiconWriter writer;
  for (const std::u16string& piece : pieces) writer.AddWord(piece);
  // The last three pieces also end words after an alef: they occur twice.
  for (size_t i = 141; i < 144; ++i) writer.AddWord(u"\u0627" + pieces[i]);
  const LexiconContent content = writer.Choose();
  const LexiconReport& report = writer.Report();
  EXPECT_EQ(report.Count(Reason::kSkeletonGroupFull), 17u);
  ASSERT_EQ(content.Skeletons.size(), 2u);  // ا (the most frequent piece) and ببب
  const LexiconContent::Skeleton& teeth = content.Skeletons[1];
  EXPECT_EQ(teeth.Text, u"\u0628\u0628\u0628");
  ASSERT_EQ(teeth.Pieces.size(), 127u);
  // Ranked by frequency, then by the first word: the three twice-seen pieces, then pieces 0 ... 123.
  std::vector<std::u16string> expected(pieces.begin() + 141, pieces.end());
  expected.insert(expected.end(), pieces.begin(), pieces.begin() + 124);
  std::vector<std::u16string> listed;
  for (int16_t number : teeth.Pieces) listed.push_back(content.PieceList[static_cast<size_t>(number)]);
  EXPECT_EQ(listed, expected);
  // Every piece stays in the piece file.
  EXPECT_EQ(content.Pieces.size(), 145u);
}

TEST(LexiconWriter, ThePieceListHoldsAtMost32768Pieces) {
  // Distinct pieces of joining letters: every one has a skeleton.
  const std::u16string letters = u"\u0628\u062C\u0633\u0635\u0637\u0639\u0641\u0643\u0644\u0645\u0647";
  std::vector<std::u16string> words;
  for (char16_t a : letters)
    for (char16_t b : letters)
      for (char16_t c : letters)
        for (char16_t d : letters)
          for (char16_t e : {u'\u0628', u'\u0645', u'\u0644'}) words.push_back({a, b, c, d, e});
  ASSERT_GT(words.size(), 32768u);
  testing::ScopedDeviceFolder device;
  const LexiconReport report = testing::WriteLexicon(device.root(), words);
  EXPECT_EQ(report.CheckFailures, 0u);
  EXPECT_EQ(report.ListedPieces, 32768u);
  EXPECT_EQ(report.Count(Reason::kPieceListFull) + report.Count(Reason::kSkeletonGroupFull) +
                report.Count(Reason::kSkeletonBucketFull) + report.ListedPieces,
            words.size());
  CLexicon lexicon;
  lexicon.OpenFolder(device.root());
  EXPECT_FALSE(lexicon.GetPaw(32767).empty());
  EXPECT_EQ(lexicon.GetPaw(32768), u"");
}

TEST(LexiconWriter, TheReReadingFindsDamage) {
  testing::ScopedDeviceFolder device;
  LexiconWriter writer;
  for (const char16_t* word : {u"\u0643\u062A\u0628", u"\u0645\u062F\u0631\u0633\u0629", u"\u0628\u064A\u062A"})
    writer.AddWord(word);
  std::string error;
  ASSERT_TRUE(writer.Write(device.root(), error)) << error;
  EXPECT_EQ(writer.Report().CheckFailures, 0u);
  EXPECT_EQ(std::filesystem::file_size(device.root() / kPieceMarkFileName), 0u);
  const LexiconContent content = writer.Choose();
  EXPECT_EQ(CheckLexiconFiles(device.root(), content), 0u);

  // A letter of the word file changed: كتب is no longer in its bucket.
  const std::filesystem::path wordFile = device.root() / kWordFileName;
  std::string image = WordFileImage(content.Words);
  image[image.find("\xDF\xCA\xC8")] = '\xE1';
  std::ofstream(wordFile, std::ios::binary | std::ios::trunc) << image;
  EXPECT_GT(CheckLexiconFiles(device.root(), content), 0u);
  std::filesystem::remove(device.root() / kSkeletonFileName);
  EXPECT_GT(CheckLexiconFiles(device.root(), content), 0u);
}

}  // namespace
}  // namespace sirwand::writers
