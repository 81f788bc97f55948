#pragma once

// Which letters join the letter after them. A piece of a word (the letters
// written without lifting the pen) ends after every letter that does not:
// the composer decides separators and junctions by it, and the lexicon
// writer splits words into pieces by it.

#include <string_view>

namespace sirwand {

// ء ا أ إ آ د ذ ر ز و ؤ ى ة
inline constexpr std::u16string_view kNonJoiningLetters =
    u"\u0621\u0627\u0623\u0625\u0622\u062F\u0630\u0631\u0632\u0648\u0624\u0649\u0629";

inline bool IsNonJoiningLetter(char16_t c) { return kNonJoiningLetters.find(c) != std::u16string_view::npos; }

}  // namespace sirwand
