// The help viewer as a device program: started through CreateProcess with a
// page of the device folder, it shows the page in a window of the whole
// screen, follows a tapped link within the page, scrolls with the pen, and
// ends when its close box is tapped. Pages that cannot be shown give a
// message instead.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "helpviewer/page_fonts.h"
#include "helpviewer/page_layout.h"
#include "helpviewer/page_source.h"
#include "helpviewer/viewer_window.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/process_start.h"
#include "platform/screen_shot.h"
#include "platform/window.h"
#include "platform/utf.h"
#include "platform/window_geometry.h"
#include "tests/support/window_test_device.h"
#include "tests/support/waiting.h"

namespace sirwand::help {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr char16_t kGuide[] = u"\\Program Files\\Vorelith\\Velmora\\Help\\Sirwand.htm";
// The height of a title bar.
constexpr int32_t kCaptionHeight = 26;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kThumb = RGB(128, 128, 128);

// Waits (up to ten seconds) until `done` holds.
bool WaitFor(const std::function<bool()>& done) { return testing::WaitUntil(done, std::chrono::seconds(10)); }

// The screen as a screenshot file shows it.
class Shot {
 public:
  Shot() {
    const std::string file = (testing::WindowTestDevice() / "shot.png").string();
    EXPECT_TRUE(SaveScreenshot(file));
    picture_ = LoadBitmapFile(file);
    dc_ = CreateCompatibleDC(nullptr);
    if (picture_ != nullptr) before_ = SelectObject(dc_, picture_);
  }
  ~Shot() {
    if (before_ != nullptr) SelectObject(dc_, before_);
    DeleteDC(dc_);
    if (picture_ != nullptr) DeleteObject(picture_);
  }
  COLORREF At(int32_t x, int32_t y) const { return GetPixel(dc_, x, y); }
  // Pixels of the rectangle that are not white.
  int Inked(const RECT& r) const {
    int count = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) count += At(x, y) != kWhite ? 1 : 0;
    }
    return count;
  }

 private:
  HBITMAP picture_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ before_ = nullptr;
};

class ViewerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path device = testing::WindowTestDevice();
    const fs::path built = SIRWAND_DEFAULT_DEVICE_DIR;
    fs::create_directories(device / "Windows");
    fs::copy_file(built / "Windows" / "iexplore.exe", device / "Windows" / "iexplore.exe",
                  fs::copy_options::overwrite_existing);
    const fs::path help = fs::path("Program Files") / "Vorelith" / "Velmora" / "Help";
    fs::create_directories(device / help);
    fs::copy_file(built / help / "Sirwand.htm", device / help / "Sirwand.htm", fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // A viewer a failed test left open.
    if (window_ != 0 && IsWindow(window_)) SendMessage(window_, WM_CLOSE, 0, 0);
  }

  // Starts the viewer and waits for its window to show.
  HWND Start(std::u16string_view commandLine) {
    PROCESS_INFORMATION info;
    EXPECT_TRUE(CreateProcess(u"\\Windows\\iexplore.exe", commandLine, &info));
    pid_ = info.dwProcessId;
    EXPECT_TRUE(WaitFor([] { return FindWindow(std::u16string_view(kViewerClass), std::nullopt) != 0; }));
    window_ = FindWindow(std::u16string_view(kViewerClass), std::nullopt);
    EXPECT_TRUE(WaitFor([this] { return IsWindowVisible(window_); }));
    Settle();
    return window_;
  }

  // Lets the viewer finish what it is doing: what is marked is painted, and
  // a message sent to it returns only once it waits for the next one (a
  // paint under way included).
  void Settle() {
    UpdateWindow(window_);
    SendMessage(window_, WM_NULL, 0, 0);
    UpdateWindow(window_);
  }

  // The first row of the client area where the scroll bar's thumb shows,
  // -1 when none does.
  int32_t ThumbTop() {
    Settle();
    const Shot shot;
    for (int32_t y = kCaptionHeight; y < 320; ++y) {
      if (shot.At(240 - kScrollBarWidth / 2, y) == kThumb) return y - kCaptionHeight;
    }
    return -1;
  }

  // A tap of the pen at a screen point, as the touch panel gives it.
  static void Tap(int32_t x, int32_t y) {
    SubmitTouchSample({x * 4, y * 4, kTouchPenDown});
    SubmitTouchSample({x * 4, y * 4, kTouchPenUp});
  }

  HWND window_ = 0;
  int32_t pid_ = 0;
};

TEST_F(ViewerProgramTest, ShowsTheGuideFollowsALinkScrollsAndCloses) {
  const HWND window = Start(kGuide);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(GetWindowText(window), u"Sirwand");
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));
  EXPECT_EQ(rect, (RECT{0, 0, 240, 320}));
  {
    const Shot shot;
    // Text on the page, and the title bar's close box.
    EXPECT_GT(shot.Inked({0, kCaptionHeight, 240 - kScrollBarWidth, 320}), 2000);
    EXPECT_EQ(shot.At(240 - kCaptionCloseWidth + 3, 12), kWhite);
  }
  EXPECT_EQ(ThumbTop(), 0);

  // The page as the viewer lays it out, measured in the same fonts.
  const ViewerPage page = LoadViewerPage(kGuide);
  ASSERT_TRUE(page.Message.empty());
  const PageFonts fonts;
  HDC screen = GetDC(0);
  const PageLayout layout = LayoutPage(page.Page, 240 - kScrollBarWidth, fonts.Measure(screen));
  ReleaseDC(0, screen);
  const int32_t view = 320 - kCaptionHeight;
  const int32_t max = layout.Height - view;
  ASSERT_GT(max, 0);
  const int32_t thumb = std::max<int32_t>(16, view * view / layout.Height);
  const auto thumbAt = [&](int32_t scroll) { return static_cast<int32_t>(int64_t{scroll} * (view - thumb) / max); };

  // The link to the English part, tapped: the page scrolls to its heading.
  const LayoutItem* link = nullptr;
  for (const LayoutItem& item : layout.Items) {
    if (item.Link == u"en") link = &item;
  }
  ASSERT_NE(link, nullptr);
  ASSERT_LT(link->Bottom, view);
  const auto english = layout.AnchorTop(u"en");
  ASSERT_TRUE(english);
  Tap((link->Left + link->Right) / 2, kCaptionHeight + (link->Top + link->Bottom) / 2);
  const int32_t jumped = thumbAt(*english - kPageMargin);
  ASSERT_GT(jumped, 0);
  EXPECT_TRUE(WaitFor([&] { return ThumbTop() == jumped; })) << ThumbTop() << " " << jumped;

  // A drag down the page by 60 pixels brings the page back by as much.
  SubmitTouchSample({120 * 4, 100 * 4, kTouchPenDown});
  SubmitTouchSample({120 * 4, 130 * 4, kTouchPenMove});
  SubmitTouchSample({120 * 4, 160 * 4, kTouchPenMove});
  SubmitTouchSample({120 * 4, 160 * 4, kTouchPenUp});
  const int32_t dragged = thumbAt(*english - kPageMargin - 60);
  EXPECT_TRUE(WaitFor([&] { return ThumbTop() == dragged; })) << ThumbTop() << " " << dragged;

  // A tap on the scroll bar below the thumb turns a page.
  Tap(240 - kScrollBarWidth / 2, 318);
  const int32_t turned = thumbAt(std::min(max, *english - kPageMargin - 60 + view - LineHeight(TextStyle{})));
  EXPECT_TRUE(WaitFor([&] { return ThumbTop() == turned; })) << ThumbTop() << " " << turned;

  // The thumb dragged up past the top of the bar: the page's top.
  const int32_t x = 240 - kScrollBarWidth / 2;
  SubmitTouchSample({x * 4, (kCaptionHeight + turned + 2) * 4, kTouchPenDown});
  SubmitTouchSample({x * 4, (kCaptionHeight + 1) * 4, kTouchPenMove});
  SubmitTouchSample({x * 4, (kCaptionHeight + 1) * 4, kTouchPenUp});
  EXPECT_TRUE(WaitFor([&] { return ThumbTop() == 0; })) << ThumbTop();

  // The close box ends the program.
  Tap(240 - kCaptionCloseWidth / 2, kCaptionHeight / 2);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
  EXPECT_TRUE(WaitFor([&] { return kill(pid_, 0) != 0; }));
}

TEST_F(ViewerProgramTest, PagesThatCannotBeShownGiveAMessage) {
  for (const char16_t* path : {u"\\Help\\Missing.htm", u"\\..\\outside.htm"}) {
    const HWND window = Start(path);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(GetWindowText(window), u"Help");
    EXPECT_GT(Shot().Inked({0, kCaptionHeight, 240, 320}), 200) << platform::Utf16ToUtf8(path);
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(WaitFor([&] { return kill(pid_, 0) != 0; }));
  }
}

}  // namespace
}  // namespace sirwand::help
