// The page a command line names, read from the device folder only.

#include "helpviewer/page_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/utf.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::help {
namespace {

// Fills a device folder with pages at the edges of what may be shown, then runs a table of command
// lines through LoadViewerPage. Path and fragment are checked in the refused rows too, since the
// line is split whether or not its page can be read.
TEST(PageSource, CommandLinesAndTheirPages) {
  testing::ScopedDeviceFolder device;
  const std::filesystem::path help = device.root() / "Help";
  // A folder with a page's name: the path exists, yet there is no file to read.
  std::filesystem::create_directories(help / "Folder.htm");
  std::ofstream(help / "Page.htm") << "<title>T</title><p id=x>hi</p>";
  // One byte above the limit is refused, while Edge.htm with exactly kMaxPageBytes is still shown.
  std::ofstream(help / "Big.htm") << std::string(kMaxPageBytes + 1, 'x');
  std::ofstream(help / "Edge.htm") << std::string(kMaxPageBytes, 'x');
  // Beside the device root, so the row that climbs out with ".." names a file that really exists
  // and is not refused merely for being missing.
  std::filesystem::create_directories(device.root().parent_path() / "outside");
  std::ofstream(device.root().parent_path() / "outside" / "x.htm") << "<p>secret</p>";

  const struct {
    std::u16string Line;
    bool Shown;
    std::u16string Path;
    std::u16string Fragment;
  } cases[] = {
      {u"\\Help\\Page.htm", true, u"\\Help\\Page.htm", u""},
      // Quotes and blanks around it, a place to show first, any case.
      {u"  \"\\help\\page.HTM#x\" ", true, u"\\help\\page.HTM", u"x"},
      {u"\\Help\\Edge.htm", true, u"\\Help\\Edge.htm", u""},
      {u"", false, u"", u""},
      {u"#x", false, u"", u"x"},
      {u"\\Help\\Missing.htm", false, u"\\Help\\Missing.htm", u""},
      {u"\\Help\\Folder.htm", false, u"\\Help\\Folder.htm", u""},
      {u"\\Help\\Big.htm", false, u"\\Help\\Big.htm", u""},
      {u"\\..\\outside\\x.htm", false, u"\\..\\outside\\x.htm", u""},
      {u"C:\\outside\\x.htm", false, u"C:\\outside\\x.htm", u""},
  };
  for (const auto& c : cases) {
    const ViewerPage page = LoadViewerPage(c.Line);
    const std::string name = platform::Utf16ToUtf8(c.Line);
    // The messages in both languages are empty exactly when the page is shown.
    EXPECT_EQ(page.Message.empty(), c.Shown) << name;
    EXPECT_EQ(page.ArabicMessage.empty(), c.Shown) << name;
    EXPECT_EQ(page.Path, c.Path) << name;
    EXPECT_EQ(page.Fragment, c.Fragment) << name;
    if (!c.Shown) {
      EXPECT_TRUE(page.Page.Blocks.empty()) << name;
      // The message names the page.
      EXPECT_NE(page.Message.find(c.Path), std::u16string::npos) << name;
    }
  }
  EXPECT_EQ(LoadViewerPage(u"\\Help\\Page.htm").Page.Title, u"T");
}

}  // namespace
}  // namespace sirwand::help
