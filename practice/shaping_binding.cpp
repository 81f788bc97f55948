#include "practice/shaping_binding.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "practice/file_finder.h"

namespace sirwand::practice {
namespace {

// Only a file of the device's own "\Windows" folder is ever loaded as code.
bool InWindowsFolder(std::u16string_view path) {
  constexpr std::u16string_view kFolder = u"\\Windows\\";
  if (path.size() <= kFolder.size()) return false;
  for (size_t i = 0; i < kFolder.size(); ++i) {
    char16_t c = path[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    char16_t k = kFolder[i];
    if (k >= u'A' && k <= u'Z') k = static_cast<char16_t>(k - u'A' + u'a');
    if (c != k) return false;
  }
  return path.find(u'\\', kFolder.size()) == std::u16string_view::npos;
}

// The count a library reports, kept to what its buffer holds.
size_t Clamp(int n, size_t room) { return n <= 0 ? 0 : std::min(static_cast<size_t>(n), room); }

}  // namespace

ShapingLibrary::ShapingLibrary(bool systemHasArabic) : systemHasArabic_(systemHasArabic) {
  if (systemHasArabic_) return;
  CFileFinder finder;
  bool more = finder.FindFile(kShapingLibraryPattern);
  while (more && module_ == nullptr) {
    more = finder.FindNextFile();
    const std::u16string path = finder.GetFilePath();
    if (!InWindowsFolder(path)) continue;
    platform::HMODULE module = platform::LoadLibrary(path);
    if (module == nullptr) continue;
    auto shape = reinterpret_cast<StringShapeProc>(platform::GetProcAddress(module, "StringShape"));
    auto wrap = reinterpret_cast<StringShapeAndWrapProc>(platform::GetProcAddress(module, "StringShapeAndWrap"));
    // A library without both entry points is no shaping library: calling
    // through a missing one would jump nowhere.
    if (shape == nullptr || wrap == nullptr) {
      platform::FreeLibrary(module);
      continue;
    }
    module_ = module;
    shape_ = shape;
    shapeAndWrap_ = wrap;
    path_ = path;
  }
}

ShapingLibrary::~ShapingLibrary() { Free(); }

void ShapingLibrary::Free() {
  if (module_ != nullptr) platform::FreeLibrary(module_);
  module_ = nullptr;
  shape_ = nullptr;
  shapeAndWrap_ = nullptr;
}

std::u16string ShapingLibrary::Shape(platform::HDC dc, std::u16string_view text) const {
  if (shape_ == nullptr) return std::u16string(text);
  const int length = static_cast<int>(std::min<size_t>(text.size(), std::numeric_limits<int>::max() / 2 - 1));
  // The length plus one unit for the terminating zero.
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, u'\0');
  const int n = shape_(dc, text.data(), length, buffer.data(), 1);
  return std::u16string(buffer.data(), Clamp(n, static_cast<size_t>(length)));
}

std::u16string ShapingLibrary::ShapeAndWrap(platform::HDC dc, std::u16string_view text, int32_t width) const {
  if (shapeAndWrap_ == nullptr) return std::u16string(text);
  const int length = static_cast<int>(std::min<size_t>(text.size(), std::numeric_limits<int>::max() / 2 - 1));
  // Twice the length, and one unit more so that the terminating zero has
  // room even when the library fills the buffer.
  const size_t capacity = 2 * static_cast<size_t>(length);
  std::vector<char16_t> buffer(capacity + 1, u'\0');
  const int n = shapeAndWrap_(dc, text.data(), length, buffer.data(), static_cast<int>(capacity), width, 1);
  return std::u16string(buffer.data(), Clamp(n, capacity));
}

}  // namespace sirwand::practice
