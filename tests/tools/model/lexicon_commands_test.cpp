// sirwand-lexicon build, then sirwand-model lookup and dump over its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand {
namespace {

using testing::RunTool;

// Starts each test from a small lexicon built by the real sirwand-lexicon tool, so the tests cover
// the builder's files and sirwand-model's reading of them together.
class LexiconCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The vowelled form folds into the first word, leaving two words. Letters that do not join to
    // the next one split a word into pieces: the second word breaks after its dal and its reh into
    // three, while the first stays whole, which makes four pieces in all.
    list_ = device_.root() / "words.txt";
    // كتب, مدرسة (مد ر سة), كَتَبَ again with its vowels, a Latin word.
    std::ofstream(list_) << "كتب\nمدرسة\nكَتَبَ\nhello\n";
    windows_ = device_.root() / "Windows";
    const testing::ToolResult built = RunTool(
        "sirwand-lexicon",
        {"build", "--out", windows_.string(), "--dropped", (device_.root() / "d.txt").string(), list_.string()});
    // A fatal failure in SetUp keeps the test body from running, so a failed build is reported
    // once, with the tool's own messages.
    ASSERT_EQ(built.ExitStatus, 0) << built.Out << built.Err;
  }
  testing::ScopedDeviceFolder device_;
  std::filesystem::path list_, windows_;
};

TEST_F(LexiconCommands, LookupIsRawMembership) {
  // No text is normalised before the look-up: a final heh in place of teh marbuta, or a trailing
  // space, is enough to miss. The empty text is looked up too and gets its own line.
  const std::vector<std::string> texts = {"كتب", "مدرسة", "مد", "ر", "سة", "مدرسه", "", "x", "كتب ", "علد"};
  const std::string expected =
      "كتب\tword,piece\nمدرسة\tword\nمد\tpiece\nر\tpiece\nسة\tpiece\nمدرسه\t-\n\t-\nx\t-\nكتب \t-\nعلد\t-\n";
  // The folder of the files, or a device root whose Windows folder holds them.
  for (const std::filesystem::path& dir : {windows_, device_.root()}) {
    std::vector<std::string> args = {"lookup", dir.string()};
    args.insert(args.end(), texts.begin(), texts.end());
    const testing::ToolResult result = RunTool("sirwand-model", args);
    // Texts that are not found print a dash and do not make the command fail.
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, expected) << dir;
  }
  // Each of the two files is optional by itself: without the word file the answer shrinks to
  // "piece". Once the piece file is gone as well the command fails, although the builder's other
  // files are still in the folder.
  std::filesystem::remove(windows_ / "VlmrRcgnLex.bin");
  EXPECT_EQ(RunTool("sirwand-model", {"lookup", windows_.string(), "كتب"}).Out, "كتب\tpiece\n");
  std::filesystem::remove(windows_ / "VlmrRcgnPawLex.bin");
  EXPECT_EQ(RunTool("sirwand-model", {"lookup", windows_.string(), "كتب"}).ExitStatus, 1);
}

TEST_F(LexiconCommands, DumpsAndDroppedWords) {
  const testing::ToolResult words = RunTool("sirwand-model", {"dump", "--kind", "word", (windows_ / "VlmrRcgnLex.bin").string()});
  EXPECT_EQ(words.ExitStatus, 0);
  // Entries come in rising bucket order, not list order, so the word listed second is printed
  // first.
  EXPECT_EQ(words.Out, "# word file: 2 entries; bucket, text\n13046\tمدرسة\n14567\tكتب\n");
  const testing::ToolResult pieces =
      RunTool("sirwand-model", {"dump", "--kind", "piece", (windows_ / "VlmrRcgnPawLex.bin").string()});
  EXPECT_NE(pieces.Out.find("\tسة\n"), std::string::npos);
  const testing::ToolResult list =
      RunTool("sirwand-model", {"dump", "--kind", "piecelist", (windows_ / "VlmrRcgnPaws.bin").string()});
  // Pieces are numbered from 0 in the order in which the word list first uses them.
  EXPECT_EQ(list.Out, "# piece-list file: 4 piece numbers; number, text\n0\tكتب\n1\tمد\n2\tر\n3\tسة\n");
  const testing::ToolResult skeletons =
      RunTool("sirwand-model", {"dump", "--kind", "skeleton", (windows_ / "VlmrRcgnDFPaws.bin").string()});
  // The skeleton writes the teh of the first word as a beh, and the 0 after it is that word's
  // number in the piece list above.
  EXPECT_NE(skeletons.Out.find("\tكبب\t0\n"), std::string::npos) << skeletons.Out;
  EXPECT_EQ(RunTool("sirwand-model", {"dump", "--kind", "word", (windows_ / "missing.bin").string()}).ExitStatus, 1);
  EXPECT_EQ(RunTool("sirwand-model", {"dump", "--kind", "dictionary", "x"}).ExitStatus, 2);

  std::ifstream dropped(device_.root() / "d.txt");
  std::string text((std::istreambuf_iterator<char>(dropped)), std::istreambuf_iterator<char>());
  // Only the Latin word is reported as dropped. The vowelled duplicate is merged without an entry
  // here.
  EXPECT_EQ(text, "not-letters\thello\n");
}

TEST_F(LexiconCommands, AListThatDoesNotReadWritesNothing) {
  // Kept so that the failed build into the existing folder can be shown to leave the old word file
  // byte for byte as it was.
  const std::string before = testing::ReadTextFile(windows_ / "VlmrRcgnLex.bin");
  // A folder opens but does not read.
  const std::filesystem::path folder = device_.root() / "folder";
  std::filesystem::create_directories(folder);
  const std::filesystem::path fresh = device_.root() / "fresh";
  for (const std::filesystem::path& out : {windows_, fresh}) {
    const testing::ToolResult built =
        RunTool("sirwand-lexicon", {"build", "--out", out.string(), list_.string(), folder.string()});
    // The readable list comes first, so the builder has good words in hand when the second one
    // fails. It must still write nothing, and not even create the output folder.
    EXPECT_EQ(built.ExitStatus, 1) << built.Out;
    EXPECT_EQ(built.Out, "");
    EXPECT_NE(built.Err.find("cannot read " + folder.string()), std::string::npos) << built.Err;
  }
  EXPECT_EQ(testing::ReadTextFile(windows_ / "VlmrRcgnLex.bin"), before);
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

// Lexicon files laid out by hand, damaged where a look-up would go wrong.
class LexiconFileDump : public ::testing::Test {
 protected:
  testing::ToolResult Dump(const char* kind, const std::string& image) {
    const std::filesystem::path file = device_.root() / kind;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the tool starts. A second call with the same kind overwrites the first image.
    std::ofstream(file, std::ios::binary) << image;
    return RunTool("sirwand-model", {"dump", "--kind", kind, file.string()});
  }
  testing::ScopedDeviceFolder device_;
};

// Writes the value low byte first, as the lexicon files store it. The image must already reach at
// + 4 bytes, since nothing is extended here.
void SetU32(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

const std::u16string kKataba = u"\u0643\u062A\u0628";  // كتب, bucket 14567 of the word file

TEST_F(LexiconFileDump, EntriesMustLieInTheirOwnBucket) {
  const std::string sound = writers::WordFileImage({kKataba});
  // The file starts with one 4-byte offset per bucket and the records follow, so the only record
  // lies right behind the table.
  const uint32_t record = 4 * static_cast<uint32_t>(kWordBuckets);
  struct Case {
    const char* what;
    std::vector<int32_t> buckets;  // the table entries that lead to the record
    const char* fault;
  };
  const Case cases[] = {
      {"moved to bucket 5", {5}, "bucket 5: entry 1 belongs to bucket 14567"},
      {"every bucket", {}, "bucket 0: entry 1 belongs to bucket 14567"},
  };
  for (const Case& c : cases) {
    std::string image = sound;
    // An entry of 0 marks an empty bucket. Clearing the record's own bucket leaves bucket 5 as the
    // only way to it in the first case.
    SetU32(image, 4 * 14567, 0);
    // An empty bucket list stands for every bucket. The record's own bucket then leads to it
    // again, but the walk starts at bucket 0 and must report the fault there.
    for (int32_t b = 0; b < kWordBuckets; ++b)
      if (c.buckets.empty() || b == c.buckets[0]) SetU32(image, 4 * static_cast<size_t>(b), record);
    const testing::ToolResult result = Dump("word", image);
    EXPECT_EQ(result.ExitStatus, 1) << c.what;
    EXPECT_EQ(result.Out, "") << c.what;
    EXPECT_NE(result.Err.find(c.fault), std::string::npos) << c.what << ": " << result.Err;
  }
}

TEST_F(LexiconFileDump, BytesOfEntriesAreEscaped) {
  // A line feed, a tab and a backslash inside entries that hash where they lie.
  const std::u16string odd[] = {u"\u0643\n\u062A\u0628", u"\t\\\u0643\u062A\u0628"};
  // A negative hash would mean the text has no bucket, and the dump below would then test nothing
  // about escaping.
  for (const std::u16string& text : odd) ASSERT_GE(CLexicon::HashPaw(text), 0);
  const testing::ToolResult result = Dump("piece", writers::PawFileImage({odd[0], odd[1]}));
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_NE(result.Out.find("\t\u0643\\x0A\u062A\u0628\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("\t\\x09\\x5C\u0643\u062A\u0628\n"), std::string::npos) << result.Out;
  // One header line and two entries: a line feed that got through unescaped would raise the count
  // to 4.
  EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 3);
}

TEST_F(LexiconFileDump, SkeletonPieceNumbersMustBeInRange) {
  const std::u16string skeleton = u"\u0643\u0628\u0628";  // كبب
  std::string image = writers::SkeletonFileImage({{skeleton, {0, 7}}});
  testing::ToolResult result = Dump("skeleton", image);
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_NE(result.Out.find("\t\u0643\u0628\u0628\t0 7\n"), std::string::npos) << result.Out;
  // The last byte is the high byte of the second piece number, a signed 16-bit value: 0x0007
  // becomes 0x8007, which is 32775 - 65536 = -32761.
  image[image.size() - 1] = static_cast<char>(0x80);  // piece 7 becomes -32761
  result = Dump("skeleton", image);
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Err.find("entry 1 lists piece number -32761"), std::string::npos) << result.Err;
}

TEST_F(LexiconFileDump, EveryReadablePieceIsListed) {
  // Slots 0-2 at bytes 4-15, records from 16: [2 ك ت][2 ب ب]. Slot 0 holds
  // no piece (0), which does not hide the others.
  std::string image(16, '\0');
  image += std::string("\x02\xDF\xCA\x02\xC8\xC8", 6);
  SetU32(image, 8, 16);
  // The first record takes 3 bytes, one for the length and two for the letters, so the second
  // starts at 16 + 3 = 19.
  SetU32(image, 12, 19);
  testing::ToolResult result = Dump("piecelist", image);
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, "# piece-list file: 3 piece numbers; number, text\n0\t-\n1\t\u0643\u062A\n2\t\u0628\u0628\n");
  // A slot that leads to no record is damage.
  SetU32(image, 4, 21);
  result = Dump("piecelist", image);
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Err.find("piece 0: the record at offset 21 is damaged"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace sirwand
