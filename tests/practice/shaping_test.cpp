// The shaping library: Arabic letters joined into their presentation forms,
// lines put in display order, wrapping by a measured width; and the library
// file itself as the practice program loads it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/device_context.h"
#include "platform/text_drawing.h"
#include "practice/shaping_binding.h"
#include "system/shaping/shaping.h"
#include "tests/support/window_test_device.h"

namespace sirwand::shaping {
namespace {

// Ten pixels a unit: widths a test can reckon with.
int32_t TenPerUnit(std::u16string_view text) { return static_cast<int32_t>(text.size()) * 10; }

TEST(ShapingTest, JoinsLettersAndPutsTheLineInDisplayOrder) {
  struct Case {
    std::u16string_view text;
    bool rtl;
    std::u16string_view shown;
  };
  const Case cases[] = {
      // sheen initial, kaf medial, reh final, alef alone; shown left to right
      {u"شكرا", true, u"\uFE8D\uFEAE\uFEDC\uFEB7"},
      {u"عهد", true, u"\uFEAA\uFEEC\uFECB"},
      {u"ملك", true, u"\uFEDA\uFEE0\uFEE3"},
      {u"حق", true, u"\uFED6\uFEA3"},
      // lam and alef become one ligature: the line gets shorter
      {u"سلام", true, u"\uFEE1\uFEFC\uFEB3"},
      {u"لا", true, u"\uFEFB"},
      // two words: the first one read stands on the right
      {u"عهد شكرا", true, u"\uFE8D\uFEAE\uFEDC\uFEB7 \uFEAA\uFEEC\uFECB"},
      // digits keep their own order inside a right-to-left line
      {u"ب 12", true, u"12 \uFE8F"},
      {u"abc", true, u"abc"},
      {u"abc", false, u"abc"},
      {u"", true, u""},
  };
  for (const Case& c : cases) {
    const std::u16string shown = ShapeLine(c.text, c.rtl);
    EXPECT_EQ(shown, c.shown) << "case " << (&c - cases);
    EXPECT_LE(shown.size(), c.text.size());
  }
}

TEST(ShapingTest, WrapsAtBlanksToTheWidthAndKeepsLineBreaks) {
  const std::u16string ahd = u"\uFEAA\uFEEC\uFECB";
  const std::u16string shukran = u"\uFE8D\uFEAE\uFEDC\uFEB7";
  struct Case {
    std::u16string_view text;
    int32_t width;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"عهد شكرا", 1000, shukran + u" " + ahd},
      {u"عهد شكرا", 0, shukran + u" " + ahd},  // no width: no wrapping
      {u"عهد شكرا", 40, ahd + u"\n" + shukran},
      // a word wider than the width still gets a line of its own
      {u"عهد شكرا", 20, ahd + u"\n" + shukran},
      {u"عهد  شكرا", 40, ahd + u"\n" + shukran},
      {u"عهد\nحق", 1000, ahd + u"\n\uFED6\uFEA3"},
      {u"عهد\r\nحق", 1000, ahd + u"\n\uFED6\uFEA3"},
      {u"عهد شكرا حق", 80, shukran + u" " + ahd + u"\n\uFED6\uFEA3"},
  };
  for (const Case& c : cases) {
    const std::u16string shown = ShapeAndWrap(c.text, c.width, true, &TenPerUnit);
    EXPECT_EQ(shown, c.shown) << "case " << (&c - cases);
    EXPECT_LE(shown.size(), c.text.size());
  }
}

TEST(ShapingTest, EndsOnUnbreakableAndBlankOnlyTexts) {
  const std::u16string blanks(50, u' ');
  EXPECT_LE(ShapeAndWrap(blanks, 5, true, &TenPerUnit).size(), blanks.size());
  const std::u16string long_word(300, u'\u0628');
  const std::u16string shown = ShapeAndWrap(long_word, 5, true, &TenPerUnit);
  EXPECT_EQ(shown.size(), long_word.size());
  EXPECT_EQ(shown.find(u'\n'), std::u16string::npos);
  // A lone surrogate passes through as a unit of its own.
  EXPECT_EQ(ShapeLine(std::u16string(1, char16_t(0xD800)), true).size(), 1u);
}

// The library file, loaded as the practice program loads it, measuring with
// the screen layer of this program.
TEST(ShapingLibraryFileTest, ExportsShapeAndWrapMeasuredInTheDeviceContextsFont) {
  testing::WindowTestDevice();
  void* library = dlopen(SIRWAND_SHAPING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto shape = reinterpret_cast<practice::StringShapeProc>(dlsym(library, "StringShape"));
  auto wrap = reinterpret_cast<practice::StringShapeAndWrapProc>(dlsym(library, "StringShapeAndWrap"));
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(wrap, nullptr);

  const std::u16string text = u"عهد شكرا";
  std::u16string out(text.size() + 1, u'\0');
  const int n = shape(nullptr, text.data(), static_cast<int>(text.size()), out.data(), 1);
  EXPECT_EQ(out.substr(0, static_cast<size_t>(n)), ShapeLine(text, true));
  EXPECT_EQ(shape(nullptr, nullptr, 3, out.data(), 1), 0);

  platform::HDC dc = platform::GetDC(0);
  platform::SIZE first, whole;
  ASSERT_TRUE(platform::GetTextExtentPoint32(dc, ShapeLine(u"عهد", true), &first));
  ASSERT_TRUE(platform::GetTextExtentPoint32(dc, ShapeLine(text, true), &whole));
  ASSERT_LT(first.cx, whole.cx);
  std::u16string wrapped(2 * text.size(), u'\0');
  // Room for the first word but not for both: two lines.
  int m = wrap(dc, text.data(), static_cast<int>(text.size()), wrapped.data(), static_cast<int>(wrapped.size()),
               first.cx + 1, 1);
  EXPECT_EQ(wrapped.substr(0, static_cast<size_t>(m)), ShapeLine(u"عهد", true) + u"\n" + ShapeLine(u"شكرا", true));
  // Room for both: one line.
  m = wrap(dc, text.data(), static_cast<int>(text.size()), wrapped.data(), static_cast<int>(wrapped.size()),
           whole.cx, 1);
  EXPECT_EQ(wrapped.substr(0, static_cast<size_t>(m)), ShapeLine(text, true));
  // A capacity too small for the result is never passed.
  EXPECT_EQ(wrap(dc, text.data(), static_cast<int>(text.size()), wrapped.data(), 2, whole.cx, 1), 2);
  platform::ReleaseDC(0, dc);
  dlclose(library);
}

}  // namespace
}  // namespace sirwand::shaping
