#pragma once

// The Arabic shaping library of the practice program. Where the system shows
// Arabic by itself (the API set "BIDI"), nothing is loaded and texts are set
// plainly; otherwise the first "\Windows\VrBidi??.dll" that loads and has
// both entry points shapes every text the program shows.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/modules.h"
#include "platform/screen_types.h"

namespace sirwand::practice {

using StringShapeProc = int (*)(platform::HDC dc, const char16_t* text, int length, char16_t* out, int flags);
using StringShapeAndWrapProc = int (*)(platform::HDC dc, const char16_t* text, int length, char16_t* out,
                                       int capacity, int width, int flags);

inline constexpr char16_t kShapingLibraryPattern[] = u"\\Windows\\VrBidi??.dll";
inline constexpr char16_t kNoArabicSupportText[] = u"No arabic language support found on this system.Aborting";

class ShapingLibrary {
 public:
  // Binds at once: nothing when the system has Arabic support.
  explicit ShapingLibrary(bool systemHasArabic);
  ~ShapingLibrary();
  ShapingLibrary(const ShapingLibrary&) = delete;
  ShapingLibrary& operator=(const ShapingLibrary&) = delete;

  // The system shows Arabic itself, or a library was bound: texts can be
  // shown. False means the program has no way to show Arabic.
  bool Usable() const { return systemHasArabic_ || module_ != nullptr; }
  bool Loaded() const { return module_ != nullptr; }
  // The device path of the library bound (empty when none).
  const std::u16string& Path() const { return path_; }

  // The text as it is to be shown, shaped on one line or shaped and wrapped
  // to a width in pixels; the text itself when no library is bound. What
  // the library says it wrote is never taken beyond the buffer given.
  std::u16string Shape(platform::HDC dc, std::u16string_view text) const;
  std::u16string ShapeAndWrap(platform::HDC dc, std::u16string_view text, int32_t width) const;

  // Frees the library (also done by the destructor).
  void Free();

 private:
  bool systemHasArabic_;
  platform::HMODULE module_ = nullptr;
  StringShapeProc shape_ = nullptr;
  StringShapeAndWrapProc shapeAndWrap_ = nullptr;
  std::u16string path_;
};

}  // namespace sirwand::practice
