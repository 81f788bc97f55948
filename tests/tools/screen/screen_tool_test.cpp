// sirwand-screen run as a program of the device: its taps and writings reach
// the window under the pen, its screenshot is the screen, and it lists the
// windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/child_process.h"
#include "tests/support/tool_run.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

// Runs sirwand-screen as another process against a window owned by this one, both using the same
// device folder. Pen input waits in this thread's queue, so a test lets the tool finish, pumps the
// queue, and then reads what the window procedure recorded. The dialog test is the exception: the
// dialog runs its own message loop, so the tool is started from inside the dialog procedure and
// its exit is collected afterwards. The pad's corner is at (40,100), which is subtracted from
// screen positions to get the expected ones.
struct Mouse {
  UINT message;
  int32_t x;
  int32_t y;
};
// A window procedure is a plain function without access to the fixture, so the record is global
// and SetUp empties it for each test.
std::vector<Mouse> g_mouse;

LRESULT PadProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    // The low half of lparam is x and the high half y. The 16-bit signed casts keep positions left
    // of or above the window negative: 0xFFFF reads as -1, not 65535.
    g_mouse.push_back({message, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)});
  }
  return DefWindowProc(window, message, wparam, lparam);
}

class ScreenToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::WindowTestDevice().string();
    WNDCLASS pad;
    pad.lpfnWndProc = &PadProc;
    pad.lpszClassName = u"Pad";
    pad.hbrBackground = GetStockObject(WHITE_BRUSH);
    // The class is not unregistered between tests, so a later registration may find it already
    // there. The result is not checked; the window creation below is what must succeed.
    RegisterClass(pad);
    // A popup without caption or border has its client area start at the window's corner, which
    // keeps the coordinate sums in the tests simple.
    window_ = CreateWindow(u"Pad", u"writing pad", WS_POPUP | WS_VISIBLE, 40, 100, 160, 120, 0, 0, nullptr, 0);
    ASSERT_NE(window_, 0u);
    // Paints at once, so the white background is on the screen before a test draws or takes a
    // shot.
    UpdateWindow(window_);
    g_mouse.clear();
  }
  void TearDown() override { DestroyWindow(window_); }

  testing::ToolResult Screen(std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", device_});
    return testing::RunTool("sirwand-screen", args);
  }
  // Returns as soon as the queue is empty instead of waiting for input, so it must be called after
  // the tool has ended.
  void Pump() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(message);
  }

  std::string device_;
  HWND window_ = 0;
};

TEST_F(ScreenToolTest, TapReachesTheWindowUnderThePen) {
  ASSERT_EQ(Screen({"tap", "50", "110"}).ExitStatus, 0);
  ASSERT_EQ(Screen({"tap", "5", "5"}).ExitStatus, 0);  // the desktop: nothing
  Pump();
  // Exactly one press and one release: the tap at (5,5) must add nothing. The first lands at
  // 50-40=10 and 110-100=10.
  ASSERT_EQ(g_mouse.size(), 2u);
  EXPECT_EQ(g_mouse[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(g_mouse[1].message, WM_LBUTTONUP);
  EXPECT_EQ(g_mouse[0].x, 10);
  EXPECT_EQ(g_mouse[0].y, 10);
}

TEST_F(ScreenToolTest, PenWritesAnInkFileTraceByTrace) {
  const auto ink = std::filesystem::path(device_) / "word.ink";
  std::ofstream(ink) << "# two traces\n1000 1020 50,110 60,112 70,115\n1040 1050 80,120 81,121\n";
  ASSERT_EQ(Screen({"pen", ink.string()}).ExitStatus, 0);
  Pump();
  std::vector<UINT> messages;
  for (const auto& m : g_mouse) messages.push_back(m.message);
  // A trace's first point is the press, later points are moves, and a release closes it: three
  // points give four messages and two points give three, seven in all.
  EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                         WM_MOUSEMOVE, WM_LBUTTONUP}));
  ASSERT_EQ(g_mouse.size(), 7u);
  EXPECT_EQ(g_mouse[2].x, 30);
  EXPECT_EQ(g_mouse[2].y, 15);
  // The release comes at the trace's last point, 81-40=41.
  EXPECT_EQ(g_mouse[6].x, 41);
}

TEST_F(ScreenToolTest, ShotSavesTheScreenAndWindowsListsThem) {
  HDC dc = GetDC(window_);
  SetPixel(dc, 3, 4, RGB(0, 0, 255));
  ReleaseDC(window_, dc);
  const auto shot = (std::filesystem::path(device_) / "shot.png").string();
  ASSERT_EQ(Screen({"shot", shot}).ExitStatus, 0);
  HBITMAP picture = LoadBitmapFile(shot);
  ASSERT_NE(picture, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ before = SelectObject(memory, picture);
  // Pixel (3,4) of the pad is (43,104) on the screen. Its right neighbour must still be white,
  // which would catch a shifted or scaled picture.
  EXPECT_EQ(GetPixel(memory, 43, 104), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(memory, 44, 104), RGB(255, 255, 255));
  // A bitmap must not be deleted while selected into a device context, so the earlier object goes
  // back first.
  SelectObject(memory, before);
  DeleteObject(picture);
  DeleteDC(memory);

  // A child window is listed with its control id, by which a program's
  // controls are found from outside it.
  ASSERT_NE(CreateWindow(u"Pad", u"key", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, window_, 77, nullptr, 0), 0u);
  const auto listed = Screen({"windows"});
  ASSERT_EQ(listed.ExitStatus, 0);
  // The windows belong to the test process, so its pid is expected, not that of the tool listing
  // them.
  const std::string pid = std::to_string(getpid());
  EXPECT_NE(listed.Out.find("Pad \"writing pad\" (40,100)-(200,220) visible pid " + pid + " id 0\n"),
            std::string::npos)
      << listed.Out;
  // The child's (10,10) is relative to the pad, and the listing uses screen positions: 40+10=50
  // and 100+10=110, with 20 added for the far corner.
  EXPECT_NE(listed.Out.find("Pad \"key\" (50,110)-(70,130) visible pid " + pid + " id 77\n"), std::string::npos)
      << listed.Out;
}

// The modal dialog's procedure: once shown, it has sirwand-screen tap its OK
// button from another process.
constexpr UINT kShown = WM_USER + 20;
std::unique_ptr<testing::ChildProcess> g_tapper;
std::string g_device;

intptr_t TappedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // WM_INITDIALOG arrives before the dialog is displayed. Posting defers the tap until the
    // dialog's message loop is running.
    PostMessage(dialog, kShown, 0, 0);
    return 1;
  }
  if (message == kShown) {
    RECT ok;
    // The rectangle is in screen coordinates, as the tap command expects, and the middle of the
    // button is the target.
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    // The child is not waited for here: this thread must return to the dialog's loop to receive
    // the tap.
    g_tapper = std::make_unique<testing::ChildProcess>(
        std::string(SIRWAND_TOOLS_DIR) + "/sirwand-screen",
        std::vector<std::string>{"--device", g_device, "tap", std::to_string((ok.left + ok.right) / 2),
                                 std::to_string((ok.top + ok.bottom) / 2)});
    return 1;
  }
  // The whole wparam is compared, control id and notification together, so the other button does
  // not end the dialog with IDOK.
  if (message == WM_COMMAND && wparam == MAKEWPARAM(IDOK, BN_CLICKED)) {
    EndDialog(dialog, IDOK);
    return 1;
  }
  return 0;
}

TEST_F(ScreenToolTest, AModalDialogIsAnsweredByATap) {
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate("dialog 100 60\ncaption \"Question\"\n"
                                  "static 10 5 5 90 20 center \"Go on?\"\n"
                                  "button 1 5 35 40 14 \"Yes\"\nbutton 2 55 35 40 14 \"No\"\n",
                                  &dialog, &error))
      << error;
  // Must be set before the dialog opens, because its procedure starts the tool with this folder.
  g_device = device_;
  // Blocks until EndDialog. The template's button 1 has the id IDOK, so this result shows that the
  // tap pressed it.
  EXPECT_EQ(DialogBoxIndirectParam(dialog, 0, &TappedProc, 0), IDOK);
  ASSERT_NE(g_tapper, nullptr);
  EXPECT_EQ(g_tapper->Wait(), 0);
  g_tapper.reset();
}

TEST_F(ScreenToolTest, BadArgumentsAndFilesFail) {
  // Status 2 marks missing or unreadable arguments; status 1 marks a well-formed command whose
  // file cannot be read or written.
  EXPECT_EQ(Screen({}).ExitStatus, 2);
  EXPECT_EQ(Screen({"tap", "1"}).ExitStatus, 2);
  EXPECT_EQ(Screen({"tap", "x", "1"}).ExitStatus, 2);
  EXPECT_EQ(Screen({"pen", device_ + "/missing.ink"}).ExitStatus, 1);
  EXPECT_EQ(Screen({"shot", device_ + "/no/such/folder/shot.png"}).ExitStatus, 1);
}

}  // namespace
}  // namespace sirwand::platform
