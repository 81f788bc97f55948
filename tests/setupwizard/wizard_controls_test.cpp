/*
 * Checks the wizard's own controls by what they leave on the screen. The fixture puts a white
 * holder window on the test desktop, each test creates a control in it, lets the posted messages
 * run and then counts pixels of the screen. The counts are compared with loose bounds, so fonts
 * and borders may vary a little without failing a test.
 */
#include "setupwizard/wizard_controls.h"

#include <gtest/gtest.h>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/paint.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

LRESULT Plain(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(window, message, wparam, lparam);
}

class WizardControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any window call: it makes the PC folder and selects the desktop screen
    // the windows live on.
    testing::DesktopTestFolder();
    WNDCLASS window_class;
    window_class.lpfnWndProc = &Plain;
    window_class.lpszClassName = u"Holder";
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    RegisterClass(window_class);
    holder_ = CreateWindow(u"Holder", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, nullptr, 0);
    UpdateWindow(holder_);
  }
  void TearDown() override { DestroyWindow(holder_); }

  // Dark pixels inside a window's client area: something was drawn there.
  int InkIn(HWND window) {
    // Painting may still be waiting in the queue; without this the count could see the screen as
    // it was before.
    testing::PumpPosted();
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC screen = GetDC(0);
    int dark = 0;
    // GetWindowRect gives screen coordinates, which fit the screen's DC as they are. Two pixels on
    // each side are left out so that a dark frame does not count as ink.
    for (int32_t y = rect.top + 2; y < rect.bottom - 2; ++y) {
      for (int32_t x = rect.left + 2; x < rect.right - 2; ++x) {
        const COLORREF c = GetPixel(screen, x, y);
        if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++dark;
      }
    }
    ReleaseDC(0, screen);
    return dark;
  }
  HWND holder_ = 0;
};

TEST_F(WizardControlsTest, TextBoxShowsItsText) {
  const HWND box = CreateTextBox(holder_, 5, {10, 10, 300, 120}, false, true);
  // The empty box must count zero, otherwise the ink found below would not prove that the text was
  // drawn.
  EXPECT_EQ(InkIn(box), 0);
  SetTextBoxText(box, u"First line\r\n\r\nA longer paragraph that wraps inside the box.");
  EXPECT_GT(InkIn(box), 50);
}

// The bar grows from the side the page is read from.
TEST_F(WizardControlsTest, ProgressBarFillsFromTheReadingSide) {
  for (const bool rtl : {false, true}) {
    const HWND bar = CreateProgressBar(holder_, 6, {10, 150, 210, 168}, rtl);
    ProgressSetPosition(bar, 50);
    testing::PumpPosted();
    RECT rect{};
    GetWindowRect(bar, &rect);
    const int32_t middle = (rect.left + rect.right) / 2;
    HDC screen = GetDC(0);
    int left = 0, right = 0;
    for (int32_t x = rect.left; x < rect.right; ++x) {
      // Samples one row at half height and counts only the exact fill colour, each hit going to
      // the half it lies in.
      if (GetPixel(screen, x, (rect.top + rect.bottom) / 2) == RGB(0, 120, 60)) ++(x < middle ? left : right);
    }
    ReleaseDC(0, screen);
    // At position 50 the fill should cover about the reading half; the bounds 90 and 3 leave room
    // for an edge and for rounding at the middle.
    EXPECT_GT(rtl ? right : left, 90) << rtl;
    EXPECT_LT(rtl ? left : right, 3) << rtl;
    // The next round puts its bar at the same place with the same number, so this one has to go
    // first.
    DestroyWindow(bar);
  }
}

}  // namespace
}  // namespace sirwand::setupwizard
