// The shaping library's two exports, as the practice program calls them:
//   StringShape(dc, text, length, out, flags): out has room for length + 1
//     units;
//   StringShapeAndWrap(dc, text, length, out, capacity, width, flags).
// Both return the number of units written (never more than the room); the
// caller ends the text with a zero there. A flags value of 1 asks for a
// right-to-left paragraph. The width is measured in the device context's
// font by the screen layer of the program that loaded the library.

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text_drawing.h"
#include "system/shaping/shaping.h"

namespace {

int CopyOut(const std::u16string& shaped, char16_t* out, int room) {
  const int n = std::min<int>(static_cast<int>(shaped.size()), std::max(room, 0));
  std::copy_n(shaped.begin(), n, out);
  return n;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int StringShape(sirwand::platform::HDC /*dc*/,
                                                                  const char16_t* text, int length,
                                                                  char16_t* out, int flags) {
  if (text == nullptr || out == nullptr || length <= 0) return 0;
  const std::u16string_view input(text, static_cast<size_t>(length));
  // Shaping never lengthens a text, and the caller's room is the length.
  return CopyOut(sirwand::shaping::ShapeLine(input, flags == 1), out, length);
}

extern "C" __attribute__((visibility("default"))) int StringShapeAndWrap(sirwand::platform::HDC dc,
                                                                         const char16_t* text, int length,
                                                                         char16_t* out, int capacity, int width,
                                                                         int flags) {
  if (text == nullptr || out == nullptr || length <= 0 || capacity <= 0) return 0;
  const std::u16string_view input(text, static_cast<size_t>(length));
  const auto measure = [dc](std::u16string_view shaped) -> int32_t {
    sirwand::platform::SIZE size;
    if (!sirwand::platform::GetTextExtentPoint32(dc, shaped, &size)) return 0;
    return size.cx;
  };
  return CopyOut(sirwand::shaping::ShapeAndWrap(input, width, flags == 1, measure), out, capacity);
}
