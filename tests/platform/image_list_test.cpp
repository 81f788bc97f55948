// Image lists: a bitmap cut into same-sized images, drawn with the mask
// colour left out.

#include <gtest/gtest.h>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/image_list.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

constexpr COLORREF kMask = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory device context drawing into a new bitmap of that size, filled
// with one colour.
struct Canvas {
  Canvas(int32_t width, int32_t height, COLORREF colour) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, {0, 0, width, height}, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void Fill(const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
};

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override { sirwand::testing::WindowTestDevice(); }
};

TEST_F(ImageListTest, CutsTheBitmapIntoImagesAndDrawsThemWithoutTheMaskColour) {
  // Three 16 by 16 images: a red square on the mask colour, all blue, and a
  // last one of mask colour only.
  Canvas strip(48, 16, kMask);
  strip.Fill({2, 2, 6, 6}, kRed);
  strip.Fill({16, 0, 32, 16}, kBlue);
  // Selected out so that the list reads the bitmap on its own.
  SelectObject(strip.dc, strip.previous);

  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 3, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, kMask), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, kMask), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 6);

  Canvas target(40, 20, kWhite);
  ASSERT_TRUE(ImageList_Draw(list, 0, target.dc, 10, 2, ILD_NORMAL));
  EXPECT_EQ(GetPixel(target.dc, 13, 5), kRed);
  EXPECT_EQ(GetPixel(target.dc, 20, 10), kWhite);  // mask: left as it was
  ASSERT_TRUE(ImageList_Draw(list, 1, target.dc, 10, 2, ILD_NORMAL));
  EXPECT_EQ(GetPixel(target.dc, 20, 10), kBlue);
  EXPECT_EQ(GetPixel(target.dc, 9, 10), kWhite);  // nothing outside the image
  ASSERT_TRUE(ImageList_Draw(list, 2, target.dc, 10, 2, ILD_NORMAL));
  EXPECT_EQ(GetPixel(target.dc, 20, 10), kBlue);

  EXPECT_FALSE(ImageList_Draw(list, 6, target.dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, -1, target.dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, 0, nullptr, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Draw(list, 0, target.dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, kMask), -1);
}

TEST_F(ImageListTest, RefusesSizesAndBitmapsThatHoldNoImage) {
  EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
  EXPECT_EQ(ImageList_Create(16, 257, ILC_MASK, 1, 1), nullptr);
  HIMAGELIST wide = ImageList_Create(32, 16, ILC_MASK, 1, 1);
  ASSERT_NE(wide, nullptr);
  Canvas narrow(16, 16, kBlue);
  EXPECT_EQ(ImageList_AddMasked(wide, narrow.bitmap, kMask), -1);
  Canvas low(64, 8, kBlue);
  EXPECT_EQ(ImageList_AddMasked(wide, low.bitmap, kMask), -1);
  // A width that is not a whole number of images: the rest is left out.
  Canvas odd(48, 16, kBlue);
  EXPECT_EQ(ImageList_AddMasked(wide, odd.bitmap, kMask), 0);
  EXPECT_EQ(ImageList_GetImageCount(wide), 1);
  EXPECT_EQ(ImageList_AddMasked(wide, nullptr, kMask), -1);
  ImageList_Destroy(wide);
}

}  // namespace
}  // namespace sirwand::platform
