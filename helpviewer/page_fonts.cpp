/*
 * Creates eight fonts up front, one for each heading level and weight, and lends them out by
 * style, so that the layout can measure words in the same fonts that painting selects. The handles
 * belong to this object: a caller must neither delete one nor use it after the object is gone.
 */
#include "helpviewer/page_fonts.h"

#include <algorithm>

#include "platform/device_context.h"
#include "platform/drawing_objects.h"
#include "platform/text_drawing.h"

namespace sirwand::help {
namespace {

// Letter heights in pixels by heading level (0: the body).
constexpr int32_t kLetterHeights[4] = {13, 19, 16, 14};

}  // namespace

PageFonts::PageFonts() {
  for (int level = 0; level < 4; ++level) {
    for (int bold = 0; bold < 2; ++bold) {
      platform::LOGFONT font;
      // A negative height asks for the height of the letters themselves, not of the whole cell.
      font.lfHeight = -kLetterHeights[level];
      font.lfWeight = bold != 0 ? platform::FW_BOLD : platform::FW_NORMAL;
      fonts_[level][bold] = platform::CreateFontIndirect(font);
    }
  }
}

PageFonts::~PageFonts() {
  for (auto& level : fonts_) {
    for (platform::HFONT font : level) {
      if (font != nullptr) platform::DeleteObject(font);
    }
  }
}

platform::HFONT PageFonts::Get(const TextStyle& style) const {
  return fonts_[std::clamp(style.Heading, 0, 3)][style.Bold ? 1 : 0];
}

MeasureText PageFonts::Measure(platform::HDC dc) const {
  return [this, dc](std::u16string_view text, const TextStyle& style) -> int32_t {
    platform::HGDIOBJ before = platform::SelectObject(dc, Get(style));
    platform::SIZE size;
    const bool measured = platform::GetTextExtentPoint32(dc, text, &size);
    // The former font goes back, so that measuring doesn't change what the dc draws with.
    if (before != nullptr) platform::SelectObject(dc, before);
    return measured ? size.cx : 0;
  };
}

}  // namespace sirwand::help
