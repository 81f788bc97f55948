// Windows on the screen within one process: places, frames, z-order, hit
// tests, painting and what it is clipped to.

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/pen_input.h"
#include "platform/screen_types.h"
#include "tests/platform/screen_support.h"

namespace sirwand::platform {
namespace {

using testing::MakeSolid;
using testing::Pump;
using testing::ScreenPixel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Counts the WM_PAINT of windows of the class "Counted" and what they were
// asked to paint.
int g_paints = 0;
RECT g_painted;
std::vector<UINT> g_mouse;
std::vector<LPARAM> g_mouse_points;

LRESULT CountedProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    ++g_paints;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    g_painted = paint.rcPaint;
    HBRUSH brush = CreateSolidBrush(kBlue);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    g_mouse.push_back(message);
    g_mouse_points.push_back(lparam);
  }
  return DefWindowProc(window, message, wparam, lparam);
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterSolidClass();
    WNDCLASS counted;
    counted.lpfnWndProc = &CountedProc;
    counted.lpszClassName = u"Counted";
    RegisterClass(counted);
    g_paints = 0;
    g_mouse.clear();
    g_mouse_points.clear();
  }
  void TearDown() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) DestroyWindow(*it);
    Pump();
  }
  HWND Solid(COLORREF colour, uint32_t style, RECT place, HWND parent = 0, uint32_t ex_style = 0) {
    const HWND window = MakeSolid(colour, style, place, parent, ex_style);
    EXPECT_NE(window, 0u);
    made_.push_back(window);
    return window;
  }
  HWND Counted(uint32_t style, RECT place) {
    const HWND window = CreateWindow(u"Counted", u"counted", style, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, 0, 0, nullptr, 0);
    EXPECT_NE(window, 0u);
    made_.push_back(window);
    return window;
  }

  std::vector<HWND> made_;
};

TEST_F(ScreenTest, FramesClientAreasAndCoordinates) {
  const HWND frame = Solid(kRed, WS_POPUP | WS_VISIBLE | WS_CAPTION, {10, 20, 110, 140});
  const HWND child = Solid(kGreen, WS_CHILD | WS_VISIBLE, {5, 6, 25, 36}, frame);
  const HWND owned = Solid(kBlue, WS_POPUP, {0, 0, 10, 10}, frame);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(frame, &rect));
  EXPECT_EQ(rect, (RECT{10, 20, 110, 140}));
  ASSERT_TRUE(GetClientRect(frame, &rect));
  EXPECT_EQ(rect, (RECT{0, 0, 100, 120 - 26}));
  // A child lies in its parent's client area, below the title bar.
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect, (RECT{15, 20 + 26 + 6, 35, 20 + 26 + 36}));
  POINT point{1, 2};
  ASSERT_TRUE(ClientToScreen(child, &point));
  EXPECT_EQ(point, (POINT{16, 54}));
  ASSERT_TRUE(ScreenToClient(frame, &point));
  EXPECT_EQ(point, (POINT{6, 8}));
  EXPECT_EQ(GetParent(child), frame);
  EXPECT_EQ(GetParent(owned), frame);  // the owner of a pop-up
  EXPECT_TRUE(IsChild(frame, child));
  EXPECT_FALSE(IsChild(frame, owned));
  // A window moved within its parent keeps its parent's offset.
  ASSERT_TRUE(MoveWindow(child, 0, 0, 4, 4, true));
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect, (RECT{10, 46, 14, 50}));
  // The painted title bar, the parent's client area, the child.
  Pump();
  EXPECT_EQ(ScreenPixel(60, 100), kRed);
  EXPECT_EQ(ScreenPixel(11, 47), kGreen);
  EXPECT_NE(ScreenPixel(100, 21), kRed);
  DestroyWindow(owned);
  EXPECT_FALSE(GetWindowRect(owned, &rect));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A title bar with WS_SYSMENU shows a close box at its right end; a pen-down
// there closes the window through DefWindowProc, a pen-down anywhere else
// does not, and a title bar without WS_SYSMENU has no close box.
TEST_F(ScreenTest, TheCloseBoxOfATitleBarClosesTheWindow) {
  constexpr uint32_t kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  const HWND plain = Solid(kRed, kStyle, {0, 0, 100, 80});
  const HWND closable = Solid(kRed, kStyle | WS_SYSMENU, {120, 0, 220, 80});
  Pump();
  // The box's frame is drawn in the caption's text colour (white) 3 pixels
  // inside the bar's right end less the box width; the plain bar has none.
  EXPECT_EQ(ScreenPixel(220 - kCaptionCloseWidth + 3, 12), RGB(255, 255, 255));
  EXPECT_NE(ScreenPixel(100 - kCaptionCloseWidth + 3, 12), RGB(255, 255, 255));

  struct Case {
    HWND window;
    int32_t x, y;  // client coordinates of the pen-down
    bool closes;
  };
  const Case cases[] = {
      {plain, 90, -10, false},                          // no close box
      {closable, 100 - kCaptionCloseWidth - 1, -10, false},  // the title, left of the box
      {closable, 90, 5, false},                         // the client area below it
      {closable, 90, -10, true},
  };
  for (const Case& c : cases) {
    SendMessage(c.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(IsWindow(c.window), !c.closes) << c.x << "," << c.y;
  }
  // WM_CLOSE itself destroys a window by default.
  SendMessage(plain, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(plain));
}

TEST_F(ScreenTest, WindowFromPointFollowsZOrderVisibilityAndChildren) {
  const HWND low = Solid(kRed, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  const HWND high = Solid(kGreen, WS_POPUP | WS_VISIBLE, {50, 50, 150, 150});
  const HWND child = Solid(kBlue, WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, low);
  const HWND hidden = Solid(kBlue, WS_POPUP, {0, 0, 240, 320});
  const HWND pinned = Solid(kBlue, WS_POPUP | WS_VISIBLE, {200, 0, 240, 40}, 0, WS_EX_TOPMOST);
  struct Case {
    POINT point;
    HWND expected;
  };
  const Case cases[] = {
      {{5, 5}, low}, {{60, 60}, high}, {{15, 15}, child}, {{20, 20}, low}, {{99, 99}, high},
      {{200, 200}, 0}, {{210, 10}, pinned}, {{-1, 5}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(ChildWindowFromPoint(low, {15, 15}), child);
  EXPECT_EQ(ChildWindowFromPoint(low, {30, 30}), low);
  EXPECT_EQ(ChildWindowFromPoint(low, {130, 30}), 0u);
  // Brought to the front, the low window covers the other; a window that
  // is not topmost never goes above a topmost one.
  ASSERT_TRUE(SetForegroundWindow(low));
  EXPECT_EQ(GetForegroundWindow(), low);
  EXPECT_EQ(WindowFromPoint({60, 60}), low);
  ASSERT_TRUE(SetWindowPos(high, HWND_TOP, 150, 0, 90, 90, 0));
  EXPECT_EQ(WindowFromPoint({210, 10}), pinned);
  ASSERT_TRUE(SetWindowPos(pinned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  ASSERT_TRUE(SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(WindowFromPoint({210, 10}), high);
  ASSERT_TRUE(SetWindowPos(high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(WindowFromPoint({210, 10}), pinned);
  EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
  EXPECT_EQ(WindowFromPoint({200, 200}), hidden);
  EXPECT_TRUE(ShowWindow(hidden, SW_HIDE));
  EXPECT_EQ(WindowFromPoint({200, 200}), 0u);
}

TEST_F(ScreenTest, InvalidationsMergeIntoOnePaintThatUpdateWindowRunsAtOnce) {
  const HWND window = Counted(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  g_paints = 0;
  const RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  ASSERT_TRUE(InvalidateRect(window, &a, false));
  ASSERT_TRUE(InvalidateRect(window, &b, false));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(window, &update, false));
  EXPECT_EQ(update, (RECT{10, 5, 40, 20}));
  ASSERT_TRUE(UpdateWindow(window));
  EXPECT_EQ(g_paints, 1);
  EXPECT_EQ(g_painted, (RECT{10, 5, 40, 20}));
  EXPECT_FALSE(GetUpdateRect(window, &update, false));
  // The WM_PAINT queued by the invalidation finds nothing left to do, and
  // an UpdateWindow with nothing marked paints nothing.
  Pump();
  ASSERT_TRUE(UpdateWindow(window));
  EXPECT_EQ(g_paints, 1);
  // A painting is clipped to the marked part: outside it the screen keeps
  // what was there.
  HDC screen = GetDC(0);
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(screen, {0, 0, 100, 100}, red);
  const RECT c{50, 50, 60, 60};
  InvalidateRect(window, &c, false);
  UpdateWindow(window);
  EXPECT_EQ(ScreenPixel(55, 55), kBlue);
  EXPECT_EQ(ScreenPixel(45, 55), kRed);
  DeleteObject(red);
  ReleaseDC(0, screen);
}

TEST_F(ScreenTest, PaintingIsClippedToTheVisiblePart) {
  const HWND below = Counted(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Solid(kGreen, WS_POPUP | WS_VISIBLE, {50, 0, 150, 50});
  InvalidateRect(below, nullptr, true);
  UpdateWindow(below);
  EXPECT_EQ(ScreenPixel(10, 10), kBlue);
  EXPECT_EQ(ScreenPixel(60, 10), kGreen);
  EXPECT_EQ(ScreenPixel(60, 60), kBlue);
  // A device context of the window is clipped the same way.
  HDC dc = GetDC(below);
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, {0, 0, 100, 100}, red);
  ReleaseDC(below, dc);
  DeleteObject(red);
  EXPECT_EQ(ScreenPixel(10, 10), kRed);
  EXPECT_EQ(ScreenPixel(60, 10), kGreen);
}

TEST_F(ScreenTest, HidingOrMovingAWindowRepaintsWhatItUncovers) {
  Solid(kRed, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  const HWND top = Solid(kGreen, WS_POPUP | WS_VISIBLE, {20, 20, 80, 80});
  EXPECT_EQ(ScreenPixel(50, 50), kGreen);
  ShowWindow(top, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), kRed);
  ShowWindow(top, SW_SHOW);
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), kGreen);
  MoveWindow(top, 120, 120, 60, 60, true);
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), kRed);
  EXPECT_EQ(ScreenPixel(150, 150), kGreen);
  // Where no window remains, the desktop shows.
  DestroyWindow(top);
  Pump();
  EXPECT_NE(ScreenPixel(150, 150), kGreen);
}

TEST_F(ScreenTest, PenSamplesBecomeMouseMessagesOfTheWindowUnderThePenOrTheCapture) {
  const HWND window = Counted(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  Solid(kRed, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  EXPECT_EQ(SubmitTouchSample({4 * 110, 4 * 120, kTouchPenDown}), window);
  EXPECT_EQ(SubmitTouchSample({4 * 111 + 3, 4 * 121, kTouchPenMove}), window);
  // Outside of it with no capture, the move goes to whatever lies there.
  EXPECT_EQ(SubmitTouchSample({4 * 230, 4 * 300, kTouchPenMove}), 0u);
  EXPECT_EQ(SetCapture(window), 0u);
  EXPECT_EQ(SubmitTouchSample({4 * 10, 4 * 10, kTouchPenUp}), window);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), 0u);
  // Samples that are not valid, not calibrated or of a pen that stays up
  // give nothing.
  EXPECT_EQ(SubmitTouchSample({4 * 110, 4 * 120, kTouchDown | kTouchCalibrated}), 0u);
  EXPECT_EQ(SubmitTouchSample({4 * 110, 4 * 120, kTouchValid | kTouchDown}), 0u);
  EXPECT_EQ(SubmitTouchSample({4 * 110, 4 * 120, kTouchValid | kTouchCalibrated}), 0u);
  Pump();
  EXPECT_EQ(g_mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
  auto point = [](LPARAM lparam) {
    return POINT{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
  };
  ASSERT_EQ(g_mouse_points.size(), 3u);
  EXPECT_EQ(point(g_mouse_points[0]), (POINT{10, 20}));
  EXPECT_EQ(point(g_mouse_points[1]), (POINT{11, 21}));
  EXPECT_EQ(point(g_mouse_points[2]), (POINT{-90, -90}));  // client coordinates of the capture
}

TEST_F(ScreenTest, StaleHandlesFailCleanly) {
  const HWND window = Solid(kRed, WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  DestroyWindow(window);
  made_.clear();
  EXPECT_EQ(GetDC(window), nullptr);
  EXPECT_FALSE(InvalidateRect(window, nullptr, true));
  EXPECT_FALSE(UpdateWindow(window));
  EXPECT_FALSE(MoveWindow(window, 0, 0, 1, 1, true));
  EXPECT_EQ(SetFocus(window), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  PAINTSTRUCT paint;
  EXPECT_EQ(BeginPaint(window, &paint), nullptr);
  EXPECT_EQ(WindowFromPoint({5, 5}), 0u);
}

TEST_F(ScreenTest, FocusMovesWithItsMessages) {
  const HWND a = Solid(kRed, WS_POPUP, {0, 0, 10, 10});
  const HWND b = Solid(kRed, WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SetFocus(a), 0u);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), 0u);
}

}  // namespace
}  // namespace sirwand::platform
