/*
 * Checks the readme viewer from bytes to screen: decoding plain text into paragraphs, reading a
 * file, showing and scrolling the result, and running the viewer as a separate process. The first
 * viewer test drives a window of this process with sent messages and pumps posted ones itself. The
 * last one starts another program, so it can follow that window just through the shared desktop
 * screen: by class and title, by dark pixels, and by whether the handle still exists. The
 * documents are written to a folder under the desktop test folder before they are read.
 */
#include "setupwizard/document_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/messages.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/wizard_controls.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;
namespace fs = std::filesystem;

std::vector<std::u16string> Lines(const RtfDocument& document) {
  std::vector<std::u16string> lines;
  for (const auto& paragraph : document.paragraphs) lines.push_back(paragraph.Text());
  return lines;
}

// Dark pixels of the screen inside a window.
int InkIn(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  HDC screen = GetDC(0);
  int dark = 0;
  // The title bar and a two-pixel rim are left out, so that a dark caption or frame does not count
  // as text.
  for (int32_t y = rect.top + kCaptionHeight; y < rect.bottom - 2; ++y) {
    for (int32_t x = rect.left + 2; x < rect.right - 2; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++dark;
    }
  }
  ReleaseDC(0, screen);
  return dark;
}

fs::path Folder() {
  const fs::path folder = testing::DesktopTestFolder() / "documents";
  fs::create_directories(folder);
  return folder;
}

TEST(PlainTextDocument, ReadsTheReadmesEncodingsAndLineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t code_page;
    std::vector<std::u16string> lines;
    std::vector<bool> right_to_left;
  };
  const Case cases[] = {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFHello\r\nWorld\r\n", 1252, {u"Hello", u"World"}, {false, false}},
      {"UTF-8 Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\n(1) \xD8\xA7\n", 1252,
       {u"\u0645\u0631\u062D\u0628\u0627", u"(1) \u0627"}, {true, true}},
      {"code page 1256", "\xE3\xD1\xCD\xC8\xC7\rSirwand", 1256, {u"\u0645\u0631\u062D\u0628\u0627", u"Sirwand"},
       {true, false}},
      {"code page 1252", "caf\xE9\n\nend", 1252, {u"caf\u00E9", u"", u"end"}, {false, false, false}},
      {"control characters as spaces", std::string("a\tb\x01" "c", 5), 1252, {u"a b c"}, {false}},
      {"empty", "", 1252, {u""}, {false}},
      {"a digit before Latin", "1 Setup \xD8\xA7", 1252, {u"1 Setup \u0627"}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RtfDocument document = PlainTextDocument(c.bytes, c.code_page);
    EXPECT_EQ(Lines(document), c.lines);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(document.paragraphs.size(), c.right_to_left.size());
    for (size_t i = 0; i < c.right_to_left.size(); ++i) {
      EXPECT_EQ(document.paragraphs[i].right_to_left, c.right_to_left[i]);
      EXPECT_EQ(document.paragraphs[i].align, c.right_to_left[i] ? RtfAlign::kRight : RtfAlign::kLeft);
    }
  }
}

TEST(DocumentViewer, ShowsTheFirstLineScrollsAndCloses) {
  const fs::path file = Folder() / "ReadmeEn.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << "Sirwand readme\n";
    for (int i = 0; i < 60; ++i) out << "line " << i << "\n";
  }
  std::u16string error;
  auto document = ReadPlainDocument(file, 1252, &error);
  ASSERT_TRUE(document.has_value());
  DocumentViewer viewer(u"ReadmeEn.txt", std::move(*document));
  ASSERT_TRUE(viewer.Create());
  testing::PumpPosted();
  EXPECT_EQ(GetWindowText(viewer.window()), u"ReadmeEn.txt");
  ASSERT_FALSE(RichTextParagraphs(viewer.view()).empty());
  EXPECT_EQ(RichTextParagraphs(viewer.view()).front(), u"Sirwand readme");
  EXPECT_EQ(ViewTop(viewer.view()), 0u);
  EXPECT_GT(InkIn(viewer.window()), 100);

  // The strip's lower half pages down, its upper half back up.
  RECT client{};
  GetClientRect(viewer.view(), &client);
  // SendMessage returns after the click is handled, so the new top can be read without pumping.
  SendMessage(viewer.view(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, client.bottom - 4));
  EXPECT_GT(ViewTop(viewer.view()), 0u);
  // Even at one line a click, a hundred clicks would pass the end, so this tests the limit and not
  // the page size.
  for (int i = 0; i < 100; ++i) {
    SendMessage(viewer.view(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, client.bottom - 4));
  }
  EXPECT_EQ(ViewTop(viewer.view()), 60u);  // the last line stays in view
  SendMessage(viewer.view(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, 4));
  EXPECT_LT(ViewTop(viewer.view()), 60u);

  // The close box at the title bar's right end.
  RECT window{};
  GetWindowRect(viewer.window(), &window);
  // Mouse positions count from the client area, and the title bar lies above it, hence the
  // negative y.
  SendMessage(viewer.window(), WM_LBUTTONDOWN, MK_LBUTTON,
              MAKELPARAM(window.right - window.left - 10, -kCaptionHeight / 2));
  testing::PumpPosted();
  EXPECT_TRUE(viewer.closed());
}

TEST(DocumentViewer, AFileThatCannotBeReadGivesAMessage) {
  // The second path is a directory, which Linux lets a program open for reading and refuses at the
  // first read.
  for (const fs::path& file : {Folder() / "ReadmeAr.txt.missing", Folder()}) {
    SCOPED_TRACE(file.string());
    std::u16string error;
    EXPECT_FALSE(ReadPlainDocument(file, 1256, &error).has_value());
    EXPECT_NE(error.find(Utf8ToUtf16(file.filename().string())), std::u16string::npos);
    EXPECT_NE(error.find(u"Cannot open"), std::u16string::npos);
  }
}

// The viewer runs as a program of its own: it is there (on the same
// desktop screen) while the process that started it goes on or ends.
TEST(DocumentViewer, StartsAsAProgramOfItsOwn) {
  const fs::path file = Folder() / "ReadmeStarted.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // viewer starts.
  std::ofstream(file, std::ios::binary) << "First line of the readme\nsecond\n";
  ASSERT_TRUE(StartDocumentViewer(fs::path(SIRWAND_PROGRAMS_DIR) / "sirwand-setup", file));
  HWND shown = 0;
  // Sleeps of 1 ms make this a wait of at least 20 seconds before giving up.
  for (int round = 0; round < 20000 && shown == 0; ++round) {
    shown = FindWindow(u"DocumentViewer", u"ReadmeStarted.txt");
    if (shown == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(shown, 0u);
  int ink = 0;
  // A window can be found before it has painted, so its ink is awaited separately.
  for (int round = 0; round < 20000 && ink == 0; ++round) {
    ink = InkIn(shown);
    if (ink == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(ink, 0);
  // Posted, not sent: the window belongs to another process, and the loop below watches it go.
  PostMessage(shown, WM_CLOSE, 0, 0);
  bool gone = false;
  for (int round = 0; round < 20000 && !gone; ++round) {
    gone = !IsWindow(shown);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(gone);
  EXPECT_FALSE(StartDocumentViewer(Folder() / "no-such-program", file));
}

}  // namespace
}  // namespace sirwand::setupwizard
