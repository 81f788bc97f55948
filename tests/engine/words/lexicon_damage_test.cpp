// Damaged lexicon files: every look-up ends with "not found" or "" and never
// reads outside the file.

#include <gtest/gtest.h>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand {
namespace {

const std::u16string kKataba = u"\u0643\u062A\u0628";  // كتب
const std::u16string kBab = u"\u0628\u0627\u0628";     // باب

void SetU32(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

std::unique_ptr<LexiconStream> Stream(const std::string& image) {
  return LexiconStream::FromBytes(image.data(), image.size());
}

TEST(LexiconDamage, WordFileBucket) {
  const std::string sound = writers::WordFileImage({kKataba});
  const size_t record = 4 * static_cast<size_t>(kWordBuckets);  // the one record follows the table
  struct Case {
    const char* what;
    std::string image;
    bool found;
  };
  std::vector<Case> cases;
  cases.push_back({"sound", sound, true});
  auto patched = [&](const char* what, size_t at, char byte) {
    std::string image = sound;
    image[at] = byte;
    cases.push_back({what, image, false});
  };
  patched("count 0", record, 0);
  patched("count -128", record, static_cast<char>(0x80));
  patched("length 0", record + 1, 0);
  patched("length 60", record + 1, 60);
  patched("length -128", record + 1, static_cast<char>(0x80));
  patched("length past the end", record + 1, 4);
  {
    std::string image = sound;
    SetU32(image, 4 * 14567, 0x7FFFFFFF);
    cases.push_back({"offset past the end", image, false});
  }
  cases.push_back({"cut in the entry", sound.substr(0, sound.size() - 1), false});
  cases.push_back({"cut in the table", sound.substr(0, 4 * 14567 + 2), false});
  cases.push_back({"empty", std::string(), false});
  {
    std::string image = sound;
    image[record] = 3;  // two more entries that are not there
    cases.push_back({"count past the end, match first", image, true});
  }
  for (const Case& c : cases) {
    CLexicon lexicon;
    lexicon.WordFile = Stream(c.image);
    EXPECT_EQ(lexicon.LookupWord(kKataba), c.found) << c.what;
  }
}

TEST(LexiconDamage, SkeletonEntries) {
  const std::u16string skeleton = u"\u0643\u0628\u0628";  // كبب
  const std::string sound = writers::SkeletonFileImage({{skeleton, {0, 7}}});
  const size_t record = 4 * static_cast<size_t>(kSkeletonBuckets);
  // record: n, L, 3 bytes, k, two numbers
  struct Case {
    const char* what;
    size_t at;
    char byte;
  };
  const Case cases[] = {
      {"length 0", record + 1, 0},       {"length 50", record + 1, 50},
      {"length -1", record + 1, '\xFF'}, {"count -1", record + 5, '\xFF'},
      {"count past the end", record + 5, 3},
  };
  CLexicon lexicon;
  lexicon.SkeletonFile = Stream(sound);
  SkeletonEntry entry;
  ASSERT_TRUE(lexicon.LookupSkeleton(skeleton, entry));
  EXPECT_EQ(entry.Pieces, (std::vector<int16_t>{0, 7}));
  for (const Case& c : cases) {
    std::string image = sound;
    image[c.at] = c.byte;
    lexicon.SkeletonFile = Stream(image);
    SkeletonEntry untouched;
    untouched.Text = u"x";
    EXPECT_FALSE(lexicon.LookupSkeleton(skeleton, untouched)) << c.what;
    EXPECT_EQ(untouched.Text, u"x") << c.what;
  }
}

TEST(LexiconDamage, PieceList) {
  const std::string sound = writers::PieceListFileImage({kKataba, kBab});
  // bytes 0-3: count; 4-11: two offsets; records from 12: [3 ...][3 ...]
  CLexicon lexicon;
  lexicon.PieceListFile = Stream(sound);
  EXPECT_EQ(lexicon.GetPaw(0), kKataba);
  EXPECT_EQ(lexicon.GetPaw(1), kBab);
  // Number 2's slot holds the first record's bytes, an offset past the end.
  EXPECT_EQ(lexicon.GetPaw(2), u"");
  EXPECT_EQ(lexicon.GetPaw(-1), u"");
  EXPECT_EQ(lexicon.GetPaw(40000), u"");

  struct Case {
    const char* what;
    size_t at;
    uint32_t value;  // written as a byte when below 256 and `byte` is set
    bool byte;
  };
  const Case cases[] = {
      {"offset past the end", 8, 0x7FFFFFFF, false},
      {"offset at the end", 8, static_cast<uint32_t>(sound.size()), false},
      {"length 0", 16, 0, true},
      {"length 50", 16, 50, true},
      {"length -1", 16, 0xFF, true},
      {"length past the end", 16, 4, true},
  };
  for (const Case& c : cases) {
    std::string image = sound;
    if (c.byte) {
      image[c.at] = static_cast<char>(c.value);
    } else {
      SetU32(image, c.at, c.value);
    }
    lexicon.PieceListFile = Stream(image);
    EXPECT_EQ(lexicon.GetPaw(1), u"") << c.what;
    EXPECT_EQ(lexicon.GetPaw(0), kKataba) << c.what;
  }
  lexicon.PieceListFile = Stream(sound.substr(0, 6));
  EXPECT_EQ(lexicon.GetPaw(0), u"");
}

TEST(LexiconDamage, APieceWithoutARecordLeavesTheOthersReadable) {
  // Slots 0-2 at bytes 4-15, records from 16: [2 ك ت][2 ب ب]. Piece 0's
  // record is missing (offset 0, into the free first bytes) or lies in them.
  std::string image(16, '\0');
  image += std::string("\x02\xDF\xCA", 3) + std::string("\x02\xC8\xC8", 3);
  SetU32(image, 8, 16);
  SetU32(image, 12, 19);
  struct Case {
    const char* what;
    std::string first4;  // the free bytes at 0-3
    std::u16string piece0;
  };
  const Case cases[] = {
      {"no record", std::string(4, '\0'), u""},
      {"a record in the free bytes", std::string("\x01\xC7\0\0", 4), u"\u0627"},
  };
  for (const Case& c : cases) {
    std::string file = image;
    file.replace(0, 4, c.first4);
    CLexicon lexicon;
    lexicon.PieceListFile = Stream(file);
    EXPECT_EQ(lexicon.GetPaw(0), c.piece0) << c.what;
    EXPECT_EQ(lexicon.GetPaw(1), u"\u0643\u062A") << c.what;
    EXPECT_EQ(lexicon.GetPaw(2), u"\u0628\u0628") << c.what;
    // Number 3's slot is the first record's bytes: an offset past the end.
    EXPECT_EQ(lexicon.GetPaw(3), u"") << c.what;
  }
}

}  // namespace
}  // namespace sirwand
