/*
 * Checks that the desktop screen is 640 x 480 and lives in the test's PC folder. A window whose
 * procedure paints it red is placed in the far corner, and pixels in and around it are read
 * through the screen's device context. A screenshot is then saved as PNG and its size read back
 * with cairo.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/screen_shot.h"
#include "platform/screen_side.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::platform {
namespace {

LRESULT RedProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, client, red);
  DeleteObject(red);
  EndPaint(window, &paint);
  return 0;
}

TEST(DesktopScreenTest, IsSixHundredFortyByFourHundredEightyInThePcFolder) {
  const auto& root = testing::DesktopTestFolder();
  EXPECT_TRUE(OnDesktopScreen());
  EXPECT_EQ(WindowRoot(), root);
  // The choice is made once: another folder is refused after the start.
  WNDCLASS window_class;
  window_class.lpfnWndProc = &RedProc;
  window_class.lpszClassName = u"Red";
  RegisterClass(window_class);
  EXPECT_FALSE(UseDesktopScreen(root / "elsewhere"));

  // A window in the far corner, beyond the handheld's 240 x 320, is drawn.
  const HWND corner = CreateWindow(u"Red", u"", WS_POPUP | WS_VISIBLE, 600, 440, 40, 40, 0, 0, nullptr, 0);
  ASSERT_NE(corner, 0u);
  // Has the window painted now, since the test runs no message loop before it reads pixels.
  UpdateWindow(corner);
  HDC screen = GetDC(0);
  // The window covers x 600 to 639 and y 440 to 479, so this is its last pixel. 599 is one step
  // left of it and must match the background, and 640 is one step off the screen.
  EXPECT_EQ(GetPixel(screen, 639, 479), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(screen, 599, 479), GetPixel(screen, 10, 10));
  EXPECT_EQ(GetPixel(screen, 640, 100), CLR_INVALID);
  ReleaseDC(0, screen);

  EXPECT_TRUE(std::filesystem::exists(root / "run" / "screen"));
  const auto shot = root / "shot.png";
  ASSERT_TRUE(SaveScreenshot(shot.string()));
  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 640);
  EXPECT_EQ(cairo_image_surface_get_height(png), 480);
  cairo_surface_destroy(png);
  DestroyWindow(corner);
}

}  // namespace
}  // namespace sirwand::platform
