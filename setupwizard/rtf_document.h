#pragma once

// The welcome texts are RTF files. The installer's rich-text view shows
// what it needs of them: paragraphs with their alignment and reading
// direction, runs of bold or sized text, bytes of code page 1256 (plain or
// written \'hh) and \uN characters. Everything else (font and colour tables,
// pictures, destinations marked \*) is passed over. The reader never fails:
// damaged RTF (unbalanced braces, a cut-off escape, huge numbers) gives what
// could be read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::setupwizard {

enum class RtfAlign { kLeft, kRight, kCenter, kJustify };

struct RtfRun {
  std::u16string text;
  bool bold = false;
  int32_t half_points = 24;  // the font size, \fsN
  friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

struct RtfParagraph {
  RtfAlign align = RtfAlign::kLeft;
  bool right_to_left = false;
  std::vector<RtfRun> runs;
  std::u16string Text() const;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
};

// Groups nest at most this deep; deeper groups share the innermost state.
inline constexpr int kMaxRtfDepth = 64;
// Sizes are kept between these half points (\fs0 or \fs99999 would make
// text unreadable or overflow the view).
inline constexpr int32_t kMinRtfHalfPoints = 8;
inline constexpr int32_t kMaxRtfHalfPoints = 144;

RtfDocument ParseRtf(std::string_view bytes);

}  // namespace sirwand::setupwizard
