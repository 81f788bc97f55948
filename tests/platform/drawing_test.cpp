// Drawing on the screen and on bitmaps: figures, fills, copies and text, and
// that nothing lands outside the device context, the screen or a bitmap.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api_sets.h"
#include "platform/registry.h"
#include "platform/screen_shot.h"
#include "platform/text_drawing.h"
#include "tests/platform/screen_support.h"

namespace sirwand::platform {
namespace {

using testing::ScreenPixel;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// An Arabic phrase ("write the whole word").
constexpr char16_t kPhrase[] = u"\u0627\u0643\u062A\u0628 \u0627\u0644\u0643\u0644\u0645\u0629 \u0643\u0627\u0645\u0644\u0629";

class DrawingTest : public ::testing::Test {
 protected:
  // The screen is painted white before each test, so a pixel of another colour can only come from
  // the test's own drawing. The InkBounds helper depends on this.
  void SetUp() override {
    testing::RegisterSolidClass();
    screen_ = GetDC(0);
    ASSERT_NE(screen_, nullptr);
    white_ = GetStockObject(WHITE_BRUSH);
    FillRect(screen_, {0, 0, 240, 320}, white_);
  }
  void TearDown() override { ReleaseDC(0, screen_); }

  // The columns and rows of the screen's pixels inside `area` that are not
  // white: their bounds, empty when there are none.
  RECT InkBounds(const RECT& area) {
    // The bounds start inside out, with left at the area's right edge, so the first inked pixel
    // sets all four sides. With no ink they stay that way, and left < right fails. Right and
    // bottom are exclusive, hence the + 1: a single pixel at (5, 7) gives 5, 7, 6, 8.
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        if (GetPixel(screen_, x, y) == kWhite) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      }
    }
    return ink;
  }

  HDC screen_ = nullptr;
  HBRUSH white_ = nullptr;
};

TEST_F(DrawingTest, FiguresAreClippedAtTheScreensEdges) {
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(screen_, red);
  // Without a pen there is no outline, so the pixels checked below show how far the fill itself
  // reaches: up to 19, with the edge at 20 left out.
  SelectObject(screen_, GetStockObject(NULL_PEN));
  ASSERT_TRUE(Rectangle(screen_, -10, -10, 20, 20));
  EXPECT_EQ(ScreenPixel(0, 0), kRed);
  EXPECT_EQ(ScreenPixel(19, 19), kRed);
  EXPECT_EQ(ScreenPixel(20, 20), kWhite);
  // Far outside in every direction: the whole screen, nothing beyond it.
  EXPECT_EQ(FillRect(screen_, {-1000000, -1000000, 1000000, 1000000}, red), 1);
  EXPECT_EQ(ScreenPixel(239, 319), kRed);
  HPEN wide = CreatePen(PS_SOLID, 5, kBlue);
  SelectObject(screen_, wide);
  ASSERT_TRUE(MoveToEx(screen_, -100, -100, nullptr));
  // The line runs along x = y from far outside to far outside, so it has to cross (120, 120) after
  // clipping.
  ASSERT_TRUE(LineTo(screen_, 400, 400));
  EXPECT_EQ(ScreenPixel(120, 120), kBlue);
  Ellipse(screen_, 200, 300, 400, 500);
  // The first segment lies along y = 10, which is why (60, 10) must be blue although none of the
  // three points is on the screen.
  const POINT far[] = {{-5000, 10}, {5000, 10}, {120, 100000}};
  EXPECT_TRUE(Polyline(screen_, far));
  EXPECT_EQ(ScreenPixel(60, 10), kBlue);
  // The screen is 240 pixels wide, so -1 and 240 are the nearest columns outside it on either
  // side.
  EXPECT_EQ(GetPixel(screen_, -1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(screen_, 240, 0), CLR_INVALID);
  // Stock objects are selected back in first, so that neither the pen nor the brush is still in
  // use when it is deleted.
  SelectObject(screen_, GetStockObject(BLACK_PEN));
  SelectObject(screen_, white_);
  DeleteObject(wide);
  DeleteObject(red);
}

TEST_F(DrawingTest, AWindowsDrawingStaysInsideItsVisiblePart) {
  HBRUSH green = CreateSolidBrush(kGreen);
  // Half off the screen, and one of no size at all.
  const HWND edge = CreateWindow(u"Solid", u"edge", WS_POPUP | WS_VISIBLE, 200, 300, 100, 100, 0, 0, nullptr, 0);
  // A window without any area still gets a device context below, but nothing drawn through it may
  // show.
  const HWND empty = CreateWindow(u"Solid", u"empty", WS_POPUP | WS_VISIBLE, 50, 50, 0, 0, 0, 0, nullptr, 0);
  HDC dc = GetDC(edge);
  ASSERT_NE(dc, nullptr);
  // Coordinates are relative to the window at (200, 300), so this asks for screen pixels from
  // (150, 250) on. Only clipping keeps (199, 299) white, while the window's visible 40 by 20
  // corner turns green.
  FillRect(dc, {-50, -50, 500, 500}, green);
  ReleaseDC(edge, dc);
  EXPECT_EQ(ScreenPixel(239, 319), kGreen);
  EXPECT_EQ(ScreenPixel(199, 299), kWhite);
  dc = GetDC(empty);
  ASSERT_NE(dc, nullptr);
  FillRect(dc, {-50, -50, 500, 500}, green);
  SelectObject(dc, green);
  // Around the window at (50, 50) this covers 40 to 60 on the screen, so a missing clip would
  // colour both pixels checked below.
  Rectangle(dc, -10, -10, 10, 10);
  RECT text{-10, -10, 10, 10};
  // DT_NOCLIP lifts the clip to the text's own box, which leaves the device context's clip as the
  // only thing holding the text back.
  DrawText(dc, kPhrase, &text, DT_NOCLIP);
  ReleaseDC(empty, dc);
  EXPECT_EQ(ScreenPixel(50, 50), kWhite);
  EXPECT_EQ(ScreenPixel(45, 45), kWhite);
  DestroyWindow(empty);
  DestroyWindow(edge);
  DeleteObject(green);
}

TEST_F(DrawingTest, FiguresLeaveTheirRightAndBottomEdgesOut) {
  HBRUSH green = CreateSolidBrush(kGreen);
  SelectObject(screen_, green);
  SelectObject(screen_, GetStockObject(BLACK_PEN));
  Rectangle(screen_, 10, 10, 30, 20);
  struct Case {
    POINT point;
    COLORREF colour;
  };
  // The rectangle is given as 10, 10, 30, 20, so its outline ends at (29, 19), and column 30 and
  // row 20 stay white.
  const Case rectangle[] = {{{10, 10}, kBlack}, {{29, 19}, kBlack}, {{20, 15}, kGreen},
                            {{30, 15}, kWhite}, {{20, 20}, kWhite}, {{9, 15}, kWhite}};
  for (const auto& c : rectangle) EXPECT_EQ(ScreenPixel(c.point.x, c.point.y), c.colour) << c.point.x << "," << c.point.y;
  Ellipse(screen_, 40, 10, 80, 50);
  RoundRect(screen_, 90, 10, 130, 50, 20, 20);
  // The ellipse touches its box only at the middle of each side, so (60, 10) and (79, 30) are
  // outline while (41, 11) near the corner is not. The rounded rectangle's corners curve with a
  // radius of 10, so (90, 10) and (129, 49) stay white.
  const Case rounded[] = {{{60, 30}, kGreen}, {{41, 11}, kWhite}, {{60, 10}, kBlack}, {{79, 30}, kBlack},
                          {{110, 30}, kGreen}, {{90, 10}, kWhite}, {{110, 10}, kBlack}, {{129, 49}, kWhite}};
  for (const auto& c : rounded) EXPECT_EQ(ScreenPixel(c.point.x, c.point.y), c.colour) << c.point.x << "," << c.point.y;
  SelectObject(screen_, white_);
  DeleteObject(green);
}

TEST_F(DrawingTest, InvertAndCopyBitmaps) {
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(screen_, {0, 0, 20, 20}, red);
  ASSERT_TRUE(InvertRect(screen_, {0, 0, 10, 20}));
  EXPECT_EQ(ScreenPixel(5, 5), RGB(0, 255, 255));
  EXPECT_EQ(ScreenPixel(15, 5), kRed);
  // Inverting a second time must restore the red exactly, since each colour channel is flipped
  // back.
  InvertRect(screen_, {0, 0, 10, 20});
  EXPECT_EQ(ScreenPixel(5, 5), kRed);

  HDC memory = CreateCompatibleDC(screen_);
  HBITMAP bitmap = CreateCompatibleBitmap(screen_, 10, 10);
  // The bitmap that was selected before is kept, because it has to go back in before the test's
  // own bitmap can be deleted.
  HGDIOBJ before = SelectObject(memory, bitmap);
  ASSERT_NE(before, nullptr);
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(memory, {0, 0, 10, 10}, green);
  SetPixel(memory, 2, 3, kBlue);
  EXPECT_EQ(GetPixel(memory, 2, 3), kBlue);
  EXPECT_EQ(GetPixel(memory, 10, 3), CLR_INVALID);
  ASSERT_TRUE(BitBlt(screen_, 100, 100, 10, 10, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenPixel(100, 100), kGreen);
  EXPECT_EQ(ScreenPixel(102, 103), kBlue);
  EXPECT_EQ(ScreenPixel(110, 100), kWhite);
  // A source that lies partly outside its bitmap copies only what it has.
  ASSERT_TRUE(BitBlt(screen_, 150, 100, 10, 10, memory, 5, -5, SRCCOPY));
  // Destination column 150 reads source column 5 and row 100 reads source row -5. The bitmap has
  // columns up to 9 and rows from 0, so only columns 150 to 154 and rows 105 to 109 are written.
  EXPECT_EQ(ScreenPixel(150, 105), kGreen);
  EXPECT_EQ(ScreenPixel(155, 105), kWhite);
  EXPECT_EQ(ScreenPixel(150, 104), kWhite);
  // Combining: xor twice gives the screen back; and keeps the common bits.
  BitBlt(screen_, 0, 0, 10, 10, memory, 0, 0, SRCINVERT);
  // Red xor green is yellow, and a second xor with the same green takes it out again.
  EXPECT_EQ(ScreenPixel(1, 1), RGB(255, 255, 0));
  BitBlt(screen_, 0, 0, 10, 10, memory, 0, 0, SRCINVERT);
  EXPECT_EQ(ScreenPixel(1, 1), kRed);
  // Red and green have no bits in common, so combining them with "and" leaves black.
  BitBlt(screen_, 0, 0, 10, 10, memory, 0, 0, SRCAND);
  EXPECT_EQ(ScreenPixel(1, 1), kBlack);
  // From the screen into the bitmap, past its edges.
  ASSERT_TRUE(BitBlt(memory, -5, -5, 300, 300, screen_, 145, 95, SRCCOPY));
  // Bitmap pixel (0, 0) receives screen pixel (150, 100). So (0, 5) comes from (150, 105), the
  // first green row of the earlier partial copy, while (0, 4) and (5, 5) come from just above and
  // just right of it.
  EXPECT_EQ(GetPixel(memory, 0, 5), kGreen);
  EXPECT_EQ(GetPixel(memory, 0, 4), kWhite);
  EXPECT_EQ(GetPixel(memory, 5, 5), kWhite);
  EXPECT_FALSE(BitBlt(screen_, 0, 0, 10, 10, nullptr, 0, 0, SRCCOPY));
  // A bitmap still selected cannot go; selected out, it can.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(memory, before), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(memory));
  DeleteObject(green);
  DeleteObject(red);
}

TEST_F(DrawingTest, StaleHandlesAndBadFilesFailCleanly) {
  HBRUSH brush = CreateSolidBrush(kRed);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A deleted brush must be recognised as stale: the fill reports 0 and selecting it gives null.
  EXPECT_EQ(FillRect(screen_, {0, 0, 10, 10}, brush), 0);
  EXPECT_EQ(SelectObject(screen_, brush), nullptr);
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
  EXPECT_EQ(FillRect(screen_, {0, 0, 10, 10}, GetStockObject(BLACK_BRUSH)), 1);
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(screen_, 0, 10), nullptr);
  // That is ten billion pixels, more than a 32-bit count can hold, so the request has to be
  // refused instead of wrapping round to a small size.
  EXPECT_EQ(CreateCompatibleBitmap(screen_, 100000, 100000), nullptr);
  HDC dc = GetDC(0);
  EXPECT_EQ(ReleaseDC(0, dc), 1);
  // The second release finds nothing to release, and the drawing calls below must turn down the
  // same stale handle.
  EXPECT_EQ(ReleaseDC(0, dc), 0);
  RECT rect{0, 0, 100, 20};
  EXPECT_EQ(DrawText(dc, u"x", &rect, 0), 0);
  EXPECT_FALSE(LineTo(dc, 1, 1));

  const auto folder = std::filesystem::path(testing::WindowTestDevice());
  EXPECT_EQ(LoadBitmapFile((folder / "missing.png").string()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const auto broken = folder / "broken.png";
  // The file starts with the genuine PNG signature, so it gets past a look at the first bytes and
  // fails only when the image is decoded. The error therefore differs from that of a missing file.
  std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\n but no image";
  EXPECT_EQ(LoadBitmapFile(broken.string()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST_F(DrawingTest, BitmapsLoadFromPng) {
  // A PNG written through a bitmap of our own, read back.
  const auto path = (std::filesystem::path(testing::WindowTestDevice()) / "picture.png").string();
  HDC memory = CreateCompatibleDC(screen_);
  HBITMAP source = CreateCompatibleBitmap(screen_, 4, 3);
  HGDIOBJ before = SelectObject(memory, source);
  FillRect(memory, {0, 0, 4, 3}, GetStockObject(WHITE_BRUSH));
  SetPixel(memory, 3, 2, kBlue);
  BitBlt(screen_, 0, 0, 4, 3, memory, 0, 0, SRCCOPY);
  // Selected out first, because a bitmap still held by a device context cannot be deleted.
  SelectObject(memory, before);
  DeleteObject(source);
  // The copied picture is wiped and its one blue pixel set afresh, so the file will hold a full
  // white screen with blue at (3, 2). That is why the loaded size is 240 by 320 and not 4 by 3.
  FillRect(screen_, {0, 0, 240, 320}, white_);
  SetPixel(screen_, 3, 2, kBlue);
  // The screenshot is the PNG: the screen's top left corner holds the picture.
  ASSERT_TRUE(SaveScreenshot(path));
  HBITMAP loaded = LoadBitmapFile(path);
  ASSERT_NE(loaded, nullptr);
  SIZE size;
  ASSERT_TRUE(GetBitmapSize(loaded, &size));
  EXPECT_EQ(size.cx, 240);
  EXPECT_EQ(size.cy, 320);
  SelectObject(memory, loaded);
  EXPECT_EQ(GetPixel(memory, 3, 2), kBlue);
  EXPECT_EQ(GetPixel(memory, 2, 2), kWhite);
  SelectObject(memory, before);
  DeleteObject(loaded);
  DeleteDC(memory);
}

TEST_F(DrawingTest, TextIsAlignedWrappedAndClipped) {
  struct Case {
    UINT format;
    const char* what;
  };
  const RECT box{20, 20, 220, 60};
  // Centred: as much room left as right; right-aligned Arabic ends at the
  // right edge; left-aligned starts at the left edge.
  FillRect(screen_, {0, 0, 240, 320}, white_);
  RECT rect = box;
  ASSERT_GT(DrawText(screen_, kPhrase, &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_RTLREADING), 0);
  RECT ink = InkBounds(box);
  ASSERT_LT(ink.left, ink.right);
  // Equal room on both sides, give or take 3 pixels. The vertical check allows 6, since letters do
  // not fill the height of their line evenly.
  EXPECT_LE(std::abs((ink.left - box.left) - (box.right - ink.right)), 3);
  EXPECT_LE(std::abs((ink.top - box.top) - (box.bottom - ink.bottom)), 6);
  // The width of the centred ink serves as the measure for the other alignments and for the narrow
  // box further down.
  const int32_t width = ink.right - ink.left;
  // The left-aligned case leaves out DT_RTLREADING, and the phrase must still come out about as
  // wide.
  for (const Case& c : {Case{DT_RIGHT | DT_SINGLELINE | DT_RTLREADING, "right"}, Case{DT_LEFT | DT_SINGLELINE, "left"}}) {
    FillRect(screen_, {0, 0, 240, 320}, white_);
    rect = box;
    DrawText(screen_, kPhrase, &rect, c.format);
    ink = InkBounds(box);
    if ((c.format & DT_RIGHT) != 0) {
      EXPECT_GE(ink.right, box.right - 3) << c.what;
    } else {
      EXPECT_LE(ink.left, box.left + 3) << c.what;
    }
    EXPECT_NEAR(ink.right - ink.left, width, 2) << c.what;
  }
  // Wrapped in a narrow box the phrase takes more lines, as DT_CALCRECT says.
  RECT one{0, 0, 200, 0};
  const int single = DrawText(screen_, kPhrase, &one, DT_CALCRECT | DT_SINGLELINE);
  // Half the phrase's width plus 4 pixels cannot hold it on one line. Top and bottom both start at
  // 100, so the measured height has to be what moves the bottom.
  RECT narrow{150, 100, 150 + width / 2 + 4, 100};
  const int wrapped = DrawText(screen_, kPhrase, &narrow, DT_CALCRECT | DT_WORDBREAK | DT_RTLREADING);
  EXPECT_GT(wrapped, single);
  EXPECT_EQ(narrow.bottom, 100 + wrapped);
  FillRect(screen_, {0, 0, 240, 320}, white_);
  // Draws in the very rectangle the measuring call filled in, so a height measured too small would
  // cut off the last line.
  DrawText(screen_, kPhrase, &narrow, DT_WORDBREAK | DT_RTLREADING | DT_RIGHT);
  ink = InkBounds({0, 0, 240, 320});
  EXPECT_GE(ink.left, narrow.left);
  EXPECT_LE(ink.right, narrow.right);
  EXPECT_GT(ink.bottom - ink.top, single);
  // Clipped to a small box; the background is painted only in OPAQUE mode.
  FillRect(screen_, {0, 0, 240, 320}, white_);
  SetBkColor(screen_, kGreen);
  SetTextColor(screen_, kBlue);
  // Only 10 by 5 pixels, less than the phrase needs either way. The green background counts as ink
  // too, so the bounds check the clipping of the background along with the letters.
  RECT small{100, 200, 110, 205};
  SetBkMode(screen_, OPAQUE);
  DrawText(screen_, kPhrase, &small, DT_SINGLELINE);
  ink = InkBounds({0, 0, 240, 320});
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.right, 110);
  EXPECT_GE(ink.top, 200);
  EXPECT_LE(ink.bottom, 205);
  EXPECT_EQ(ScreenPixel(100, 200), kGreen);
  FillRect(screen_, {0, 0, 240, 320}, white_);
  SetBkMode(screen_, TRANSPARENT);
  rect = box;
  DrawText(screen_, kPhrase, &rect, DT_SINGLELINE);
  // The box's corner holds no part of a letter, so it stays white unless the background is
  // painted.
  EXPECT_EQ(ScreenPixel(box.left, box.top), kWhite);
  SetBkMode(screen_, OPAQUE);
  SetTextColor(screen_, kBlack);
  SetBkColor(screen_, kWhite);
}

}  // namespace
}  // namespace sirwand::platform

namespace sirwand::platform {
namespace {

using testing::ScreenPixel;

TEST_F(DrawingTest, AKeptWindowDeviceContextFollowsTheWindow) {
  HBRUSH green = CreateSolidBrush(kGreen);
  // Got while the window is hidden, drawn on once it shows elsewhere.
  const HWND window = CreateWindow(u"Solid", u"kept", WS_POPUP, 10, 10, 40, 40, 0, 0, nullptr, 0);
  SetWindowLongPtr(window, GWLP_USERDATA, kWhite);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  MoveWindow(window, 100, 150, 40, 40, true);
  ShowWindow(window, SW_SHOW);
  // The paint owed from showing the window is carried out before the fill, so the green goes on
  // top of it.
  UpdateWindow(window);
  FillRect(dc, {0, 0, 10, 10}, green);
  // Window point (5, 5) is now at (105, 155). Had the context kept the position from when it was
  // obtained, the green would be at (15, 15) instead.
  EXPECT_EQ(ScreenPixel(105, 155), kGreen);
  EXPECT_EQ(ScreenPixel(15, 15), kWhite);
  // Gone: nothing more is drawn through it.
  DestroyWindow(window);
  // Wiped white after the window is gone, so that green found afterwards could only come from the
  // stale context.
  FillRect(screen_, {0, 0, 240, 320}, white_);
  FillRect(dc, {0, 0, 10, 10}, green);
  EXPECT_EQ(ScreenPixel(105, 155), kWhite);
  ReleaseDC(window, dc);
  DeleteObject(green);
}

TEST_F(DrawingTest, WithoutTheArabicSupportSetTextIsDrawnAsGiven) {
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kApiSetsKey, &key), RegResult::Success);
  // Five behs: joined they are narrower than five letters standing alone.
  const std::u16string one = u"\u0628";
  const std::u16string five(5, u'\u0628');
  struct Case {
    uint32_t bidi;
    bool joined;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    // The setting changes between calls with nothing restarted, so measuring and drawing have to
    // pick up the new value by themselves.
    ASSERT_EQ(key.SetDword(kBidiApiSet, c.bidi), RegResult::Success);
    SIZE letter, word;
    ASSERT_TRUE(GetTextExtentPoint32(screen_, one, &letter));
    ASSERT_TRUE(GetTextExtentPoint32(screen_, five, &word));
    if (c.joined) {
      // Joined letters must save more than 5 pixels over five separate ones; without joining, the
      // sum may be off by a single pixel of rounding.
      EXPECT_LT(word.cx, 5 * letter.cx - 5);
    } else {
      EXPECT_NEAR(word.cx, 5 * letter.cx, 1);
    }
  }
  // Left to right as given: the first letter stands leftmost, in its own
  // form, even in a right-to-left format; joined and reordered, the first
  // letter would stand on the right.
  const auto LeftColumns = [&](std::u16string_view text, int32_t columns) {
    FillRect(screen_, {0, 0, 240, 320}, white_);
    RECT box{20, 20, 220, 60};
    DrawText(screen_, text, &box, DT_LEFT | DT_SINGLELINE | DT_RTLREADING);
    // Collected row by row over the box's full height of 40 rows, so two results are equal only
    // when every pixel in those columns matches.
    std::vector<COLORREF> pixels;
    for (int32_t y = 20; y < 60; ++y) {
      for (int32_t x = 20; x < 20 + columns; ++x) pixels.push_back(GetPixel(screen_, x, y));
    }
    return pixels;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    ASSERT_EQ(key.SetDword(kBidiApiSet, c.bidi), RegResult::Success);
    SIZE beh;
    ASSERT_TRUE(GetTextExtentPoint32(screen_, one, &beh));
    // With the setting off, the leftmost columns show the same lone letter whether or not another
    // follows. With it on, the second letter takes the left side and the columns differ, so
    // equality must be the opposite of joined.
    EXPECT_EQ(LeftColumns(one, beh.cx) == LeftColumns(u"\u0628\u062D", beh.cx), !c.joined) << c.bidi;
  }
  // The value is removed instead of set to 1, so no choice made here stays in the registry.
  key.DeleteValue(kBidiApiSet);
}

}  // namespace
}  // namespace sirwand::platform
