// sirwand-lexicon build, then sirwand-model lookup and dump over its files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"

namespace sirwand {
namespace {

using testing::RunTool;

class LexiconCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = device_.root() / "words.txt";
    // كتب, مدرسة (مد ر سة), كَتَبَ again with its vowels, a Latin word.
    std::ofstream(list_) << "كتب\nمدرسة\nكَتَبَ\nhello\n";
    windows_ = device_.root() / "Windows";
    const testing::ToolResult built = RunTool(
        "sirwand-lexicon",
        {"build", "--out", windows_.string(), "--dropped", (device_.root() / "d.txt").string(), list_.string()});
    ASSERT_EQ(built.ExitStatus, 0) << built.Out << built.Err;
  }
  testing::ScopedDeviceFolder device_;
  std::filesystem::path list_, windows_;
};

TEST_F(LexiconCommands, LookupIsRawMembership) {
  const std::vector<std::string> texts = {"كتب", "مدرسة", "مد", "ر", "سة", "مدرسه", "", "x", "كتب ", "علد"};
  const std::string expected =
      "كتب\tword,piece\nمدرسة\tword\nمد\tpiece\nر\tpiece\nسة\tpiece\nمدرسه\t-\n\t-\nx\t-\nكتب \t-\nعلد\t-\n";
  // The folder of the files, or a device root whose Windows folder holds them.
  for (const std::filesystem::path& dir : {windows_, device_.root()}) {
    std::vector<std::string> args = {"lookup", dir.string()};
    args.insert(args.end(), texts.begin(), texts.end());
    const testing::ToolResult result = RunTool("sirwand-model", args);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, expected) << dir;
  }
  std::filesystem::remove(windows_ / "VlmrRcgnLex.bin");
  EXPECT_EQ(RunTool("sirwand-model", {"lookup", windows_.string(), "كتب"}).Out, "كتب\tpiece\n");
  std::filesystem::remove(windows_ / "VlmrRcgnPawLex.bin");
  EXPECT_EQ(RunTool("sirwand-model", {"lookup", windows_.string(), "كتب"}).ExitStatus, 1);
}

TEST_F(LexiconCommands, DumpsAndDroppedWords) {
  const testing::ToolResult words = RunTool("sirwand-model", {"dump", "--kind", "word", (windows_ / "VlmrRcgnLex.bin").string()});
  EXPECT_EQ(words.ExitStatus, 0);
  EXPECT_EQ(words.Out, "# word file: 2 entries; bucket, text\n13046\tمدرسة\n14567\tكتب\n");
  const testing::ToolResult pieces =
      RunTool("sirwand-model", {"dump", "--kind", "piece", (windows_ / "VlmrRcgnPawLex.bin").string()});
  EXPECT_NE(pieces.Out.find("\tسة\n"), std::string::npos);
  const testing::ToolResult list =
      RunTool("sirwand-model", {"dump", "--kind", "piecelist", (windows_ / "VlmrRcgnPaws.bin").string()});
  EXPECT_EQ(list.Out, "# piece-list file: 4 piece numbers; number, text\n0\tكتب\n1\tمد\n2\tر\n3\tسة\n");
  const testing::ToolResult skeletons =
      RunTool("sirwand-model", {"dump", "--kind", "skeleton", (windows_ / "VlmrRcgnDFPaws.bin").string()});
  EXPECT_NE(skeletons.Out.find("\tكبب\t0\n"), std::string::npos) << skeletons.Out;
  EXPECT_EQ(RunTool("sirwand-model", {"dump", "--kind", "word", (windows_ / "missing.bin").string()}).ExitStatus, 1);
  EXPECT_EQ(RunTool("sirwand-model", {"dump", "--kind", "dictionary", "x"}).ExitStatus, 2);

  std::ifstream dropped(device_.root() / "d.txt");
  std::string text((std::istreambuf_iterator<char>(dropped)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not-letters\thello\n");
}

}  // namespace
}  // namespace sirwand
