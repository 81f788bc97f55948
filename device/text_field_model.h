#pragma once

// What the host's text field holds: one line of text and a caret, edited as
// the input panel's callback types into it. The text runs right to left, so
// the left arrow moves the caret toward the end of the text and the right
// arrow toward its start; up goes to the start, down to the end; the space
// key types a space (an input method ends a word with it). Enter does
// nothing: the field has one line. The text never grows past kMaxUnits (the
// rest of a longer insertion is dropped).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sirwand::device {

inline constexpr uint8_t VK_BACK = 8;
inline constexpr uint8_t VK_RETURN = 13;
inline constexpr uint8_t VK_SPACE = 32;
inline constexpr uint8_t VK_LEFT = 37;
inline constexpr uint8_t VK_UP = 38;
inline constexpr uint8_t VK_RIGHT = 39;
inline constexpr uint8_t VK_DOWN = 40;

class TextFieldModel {
 public:
  // As many units as a window title holds: the text is the window's title.
  static constexpr size_t kMaxUnits = 255;

  const std::u16string& text() const { return text_; }
  size_t caret() const { return caret_; }

  // Inserts at the caret, which moves past the insertion; control
  // characters are left out. True when the text changed.
  bool Insert(std::u16string_view text);
  // A key going down. True when the text or the caret changed.
  bool Key(uint8_t virtual_key);
  // A typed character: backspace and Enter act as their keys.
  bool Character(char16_t c);

 private:
  std::u16string text_;
  size_t caret_ = 0;
};

}  // namespace sirwand::device
