/*
 * Checks the steps that turn a Hunspell dictionary into a word list: parsing the affix and stem
 * files, rewriting them as input for the unmunch program, and the complete expansion through
 * sirwand-lexicon. The three tests share one small dictionary, so an expectation in one can be
 * followed into the next. Unmunch input is split in two: the first part applies suffixes to the
 * stems, the second puts prefixes on the resulting forms whose suffix allows it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"
#include "tools/model_writers/hunspell_affixes.h"

namespace sirwand::writers {
namespace {

// A dictionary in the shape of the Arabic one: long flags, flag aliases,
// tab-separated class headers, second-level flags on suffixes, morphological
// fields after a tab in the stem lines.
constexpr std::string_view kAff =
    "SET UTF-8\n"
    "FLAG long\n"
    "AF 2\n"
    "AF AxHA # 1\n"
    "AF mr # 2\n"
    "PFX\tmr\tY\t2\n"
    "PFX mr 0 \xD8\xA7\xD9\x84 .\n"                  // ال
    "PFX mr 0 \xD9\x88\xD8\xA7\xD9\x84 .\n"          // وال
    "SFX Ax Y 1\n"
    "SFX Ax 0 \xD8\xA7 .\n"                          // ا
    "SFX HA Y 2\n"
    "SFX HA 0 \xD8\xA7\xD8\xAA/2 [^\xD8\xA9]\n"      // ات/2 after anything but ة
    "SFX HA \xD8\xA9 \xD8\xA7\xD8\xAA/2 \xD8\xA9\n"  // ة -> ات/2
    "SFX Hb Y 1\n"
    "SFX Hb 0 \xD9\x86\xD9\x8A .\n";                 // ني

// The first stem names its flags through alias 1, which stands for AxHA, while the second spells
// out three two-character flags. The field after the tab is not part of the stem.
constexpr std::string_view kDic =
    "3\n"
    "\xD9\x83\xD8\xAA\xD8\xA8/1\t1\n"                          // كتب/1
    "\xD9\x85\xD8\xAF\xD8\xB1\xD8\xB3\xD8\xA9/AxHAHb\n"       // مدرسة/AxHAHb
    "\xD9\x82\xD9\x84\xD9\x85\n";                              // قلم

// The pattern accepts flags whose second character is x or a capital, so Ax and HA pass and Hb
// does not. The list names the prefix texts to keep: the article is taken from class mr, its
// longer form with waw is not.
AffixSelection Selection() { return {std::regex("^.[xA-Z]$"), {"\xD8\xA7\xD9\x84"}}; }

TEST(HunspellAffixes, ParsesLongFlagsAliasesAndContinuations) {
  HunspellDictionary dictionary;
  std::string error;
  ASSERT_TRUE(dictionary.Parse(kAff, kDic, error)) << error;
  ASSERT_EQ(dictionary.Classes().size(), 4u);
  // Classes keep the order of their headers, mr, Ax, HA, Hb, so HA is at index 2.
  const AffixClass& ha = dictionary.Classes()[2];
  EXPECT_EQ(ha.Flag, "HA");
  ASSERT_EQ(ha.Entries.size(), 2u);
  EXPECT_EQ(ha.Entries[1].Strip, "\xD8\xA9");
  EXPECT_EQ(ha.Entries[1].Continuation, std::vector<std::string>{"mr"});
  ASSERT_EQ(dictionary.Stems().size(), 3u);
  EXPECT_EQ(dictionary.Stems()[0].Flags, (std::vector<std::string>{"Ax", "HA"}));
  EXPECT_EQ(dictionary.Stems()[1].Flags, (std::vector<std::string>{"Ax", "HA", "Hb"}));
  EXPECT_TRUE(dictionary.Stems()[2].Flags.empty());

  // The header promises two entries and only one follows, which must fail the parse.
  EXPECT_FALSE(dictionary.Parse("SFX Ax Y 2\nSFX Ax 0 a .\n", "0\n", error));
}

TEST(HunspellAffixes, UnmunchInputHasByteFlagsAndSingleByteText) {
  HunspellDictionary dictionary;
  std::string error;
  ASSERT_TRUE(dictionary.Parse(kAff, kDic, error)) << error;
  UnmunchInput input;
  ASSERT_TRUE(MakeUnmunchInput(dictionary, Selection(), input, error)) << error;
  EXPECT_EQ(input.Classes, 3u);  // mr ('!'), Ax ('"'), HA ('#'); Hb is not selected
  EXPECT_EQ(input.FirstAff,
            "SFX \" Y 1\nSFX \" 0 \xC7 .\n"
            "SFX # Y 2\nSFX # 0 \xC7\xCA/! [^\xC9]\nSFX # \xC9 \xC7\xCA/! \xC9\n");
  // Of the two entries of mr only the article was selected, so the count in the header drops from
  // 2 to 1 to match.
  EXPECT_EQ(input.SecondAff, "PFX ! Y 1\nPFX ! 0 \xC7\xE1 .\n");
  EXPECT_EQ(input.FirstDic, "3\n\xDF\xCA\xC8/\"#\n\xE3\xCF\xD1\xD3\xC9/\"#\n\xDE\xE1\xE3\n");
  // The word ends at the slash. The flag, the bar and the carriage return are cut off, and the
  // single-byte letters come back as UTF-8.
  EXPECT_EQ(UnmunchLineWord("\xDF\xCA\xC8\xC7\xCA/!|\r"), "\xD9\x83\xD8\xAA\xD8\xA8\xD8\xA7\xD8\xAA");
}

TEST(HunspellAffixes, ExpansionThroughUnmunch) {
  // The expansion runs an external program, so the test is skipped where that program is not
  // installed.
  if (!std::filesystem::exists("/usr/bin/unmunch")) GTEST_SKIP() << "unmunch (hunspell-tools) is not installed";
  testing::ScopedDeviceFolder folder;
  const std::filesystem::path dic = folder.root() / "t.dic", aff = folder.root() / "t.aff";
  std::ofstream(dic, std::ios::binary) << kDic;
  std::ofstream(aff, std::ios::binary) << kAff;
  const std::filesystem::path out = folder.root() / "words.txt";
  const testing::ToolResult result = testing::RunTool(
      "sirwand-lexicon", {"expand-hunspell", "--dic", dic.string(), "--aff", aff.string(), "--work",
                          (folder.root() / "work").string(), "--out", out.string(), "--prefix", "\xD8\xA7\xD9\x84"});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  std::ifstream in(out);
  std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stems, then the suffixed forms, then the article on the forms whose suffix allows it.
  EXPECT_EQ(words,
            "كتب\nمدرسة\nقلم\n"
            "كتبا\nكتبات\nمدرسةا\nمدرسات\n"
            "الكتبات\nالمدرسات\n");
}

}  // namespace
}  // namespace sirwand::writers
