#pragma once

// The fonts the help viewer draws a page in, and the measuring of words in
// them that its layout works from.

#include "helpviewer/page_layout.h"
#include "platform/screen_types.h"

namespace sirwand::help {

class PageFonts {
 public:
  PageFonts();
  ~PageFonts();
  PageFonts(const PageFonts&) = delete;
  PageFonts& operator=(const PageFonts&) = delete;

  // The font of a style: the body's size or a heading's, bold or not.
  platform::HFONT Get(const TextStyle& style) const;
  // Measures text in these fonts on `dc`, which must outlive the function.
  MeasureText Measure(platform::HDC dc) const;

 private:
  // By heading level (0 for the body), then plain and bold.
  platform::HFONT fonts_[4][2] = {};
};

}  // namespace sirwand::help
