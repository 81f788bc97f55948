#pragma once

// Which way a piece of text reads, from its first letter that has a
// direction of its own (digits, punctuation and symbols have none).

#include <string_view>

namespace sirwand::platform {

// 1 for a letter of a right-to-left script, -1 for one of a left-to-right
// script, 0 for anything else.
inline int LetterDirection(char16_t c) {
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return 1;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x00C0 && c <= 0x02FF && c != 0x00D7 && c != 0x00F7) ||
      (c >= 0x0370 && c <= 0x058F)) {
    return -1;
  }
  return 0;
}

// The direction of the text's first strongly directed letter; 0 for none.
inline int FirstStrongDirection(std::u16string_view text) {
  for (const char16_t c : text) {
    if (const int d = LetterDirection(c); d != 0) return d;
  }
  return 0;
}

}  // namespace sirwand::platform
