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
    Pump();
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC screen = GetDC(0);
    int dark = 0;
    for (int32_t y = rect.top + 2; y < rect.bottom - 2; ++y) {
      for (int32_t x = rect.left + 2; x < rect.right - 2; ++x) {
        const COLORREF c = GetPixel(screen, x, y);
        if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++dark;
      }
    }
    ReleaseDC(0, screen);
    return dark;
  }
  static void Pump() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(message);
  }

  HWND holder_ = 0;
};

TEST_F(WizardControlsTest, TextBoxShowsItsText) {
  const HWND box = CreateTextBox(holder_, 5, {10, 10, 300, 120}, false, true);
  EXPECT_EQ(InkIn(box), 0);
  SetTextBoxText(box, u"First line\r\n\r\nA longer paragraph that wraps inside the box.");
  EXPECT_GT(InkIn(box), 50);
}

}  // namespace
}  // namespace sirwand::setupwizard
