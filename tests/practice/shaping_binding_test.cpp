// Finding and binding the shaping library: the wildcard search, the first
// library that loads and has both entry points, counts that a library
// reports beyond its buffer, and no binding at all where the system shows
// Arabic itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "practice/file_finder.h"
#include "practice/shaping_binding.h"
#include "system/shaping/shaping.h"
#include "tests/support/window_test_device.h"

namespace sirwand::practice {
namespace {

namespace fs = std::filesystem;

TEST(FileFinderTest, MatchesWildcardsWithoutRegardToCase) {
  struct Case {
    std::u16string_view name;
    std::u16string_view pattern;
    bool match;
  };
  const Case cases[] = {
      {u"VrBidi01.dll", u"VrBidi??.dll", true},  {u"vrbidi7x.DLL", u"VrBidi??.dll", true},
      {u"VrBidi1.dll", u"VrBidi??.dll", false},  {u"VrBidi001.dll", u"VrBidi??.dll", false},
      {u"VrBidi01.dll.txt", u"VrBidi??.dll", false}, {u"anything", u"*", true},
      {u"a.b.c", u"*.c", true},                  {u"a.b.c", u"*.b", false},
      {u"", u"*", true},                         {u"", u"?", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << "case " << (&c - cases);
  // Many stars against a long name end quickly.
  EXPECT_FALSE(MatchesPattern(std::u16string(4000, u'a'), u"*a*a*a*a*a*b"));
}

class ShapingBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = testing::WindowTestDevice() / "Windows";
    fs::create_directories(windows_);
    RemoveCandidates();
  }
  void TearDown() override { RemoveCandidates(); }

  void RemoveCandidates() {
    for (const auto& entry : fs::directory_iterator(windows_)) {
      if (entry.path().filename().string().rfind("VrBidi", 0) == 0) fs::remove_all(entry.path());
    }
    fs::remove_all(windows_ / "sub");
  }
  void Place(const char* from, const std::string& name) { fs::copy_file(from, windows_ / name); }

  fs::path windows_;
};

TEST_F(ShapingBindingTest, FinderListsMatchesOfTheFolderInNameOrder) {
  std::ofstream(windows_ / "VrBidi02.dll") << "x";
  std::ofstream(windows_ / "VrBidi01.dll") << "x";
  std::ofstream(windows_ / "VrBidi1.dll") << "x";
  fs::create_directories(windows_ / "VrBidi03.dll");  // a folder is no file
  CFileFinder finder;
  std::vector<std::u16string> seen;
  bool more = finder.FindFile(kShapingLibraryPattern);
  while (more) {
    more = finder.FindNextFile();
    seen.push_back(finder.GetFilePath());
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"\\Windows\\VrBidi01.dll", u"\\Windows\\VrBidi02.dll"}));
  EXPECT_FALSE(finder.FindFile(u"\\Windows\\Nothing??.dll"));
  EXPECT_FALSE(finder.FindFile(u"\\..\\..\\*"));
}

TEST_F(ShapingBindingTest, BindsTheFirstLibraryThatLoadsWithBothEntryPoints) {
  std::ofstream(windows_ / "VrBidi00.dll") << "not a library";
  Place(SIRWAND_FAKE_NO_ENTRY_POINTS, "VrBidi01.dll");
  Place(SIRWAND_SHAPING_LIBRARY, "VrBidi02.dll");
  Place(SIRWAND_FAKE_OVERLONG_SHAPER, "VrBidi03.dll");
  ShapingLibrary library(false);
  ASSERT_TRUE(library.Loaded());
  EXPECT_TRUE(library.Usable());
  EXPECT_EQ(library.Path(), u"\\Windows\\VrBidi02.dll");
  EXPECT_EQ(library.Shape(nullptr, u"شكرا"), shaping::ShapeLine(u"شكرا", true));
  library.Free();
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.Shape(nullptr, u"شكرا"), u"شكرا");
}

TEST_F(ShapingBindingTest, ACountBeyondTheBufferIsCutToIt) {
  Place(SIRWAND_FAKE_OVERLONG_SHAPER, "VrBidi05.dll");
  ShapingLibrary library(false);
  ASSERT_TRUE(library.Loaded());
  // The stand-in writes the text backwards and claims twice its length and
  // more; the wrapping one fills the whole buffer and claims more still.
  EXPECT_EQ(library.Shape(nullptr, u"abc"), u"cba");
  EXPECT_EQ(library.ShapeAndWrap(nullptr, u"abc", 100), std::u16string(6, u'w'));
  EXPECT_EQ(library.Shape(nullptr, u""), u"");
}

TEST_F(ShapingBindingTest, NothingIsLoadedWithArabicSupportAndNothingUsableWithoutALibrary) {
  Place(SIRWAND_SHAPING_LIBRARY, "VrBidi01.dll");
  {
    ShapingLibrary library(true);
    EXPECT_FALSE(library.Loaded());
    EXPECT_TRUE(library.Usable());
    EXPECT_EQ(library.Shape(nullptr, u"شكرا"), u"شكرا");
  }
  RemoveCandidates();
  // A library outside "\Windows" or of another name is never tried.
  fs::create_directories(windows_ / "sub");
  Place(SIRWAND_SHAPING_LIBRARY, "sub/VrBidi01.dll");
  Place(SIRWAND_SHAPING_LIBRARY, "VrBidi001.dll");
  ShapingLibrary library(false);
  EXPECT_FALSE(library.Loaded());
  EXPECT_FALSE(library.Usable());
}

}  // namespace
}  // namespace sirwand::practice
