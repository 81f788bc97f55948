#pragma once

// How the lexicon writer turns a line of a word list into a lexicon word and
// a word into the pieces that are written without lifting the pen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::writers {

enum class WordRejection {
  kNone,
  kEmpty,       // nothing left after the marks are removed
  kNotLetters,  // holds a character the engine never reads in a word
  kTooLong,     // 50 letters or more: never looked up
};

// The 36 letters U+0621..U+063A and U+0641..U+064A.
bool IsLexiconLetter(char16_t c);

// Removes the short vowels and other marks (U+064B..U+0652, U+0670), the
// tatweel, the zero-width joiner and non-joiner and the direction marks
// (U+200C..U+200F), maps the Persian kaf and yeh to the Arabic letters, and
// accepts the result only when it is made of lexicon letters and is shorter
// than 50 letters.
std::optional<std::u16string> NormalizeLexiconWord(std::u16string_view raw, WordRejection* why = nullptr);

// Splits a word after every non-joining letter and at its end.
std::vector<std::u16string> SplitIntoPieces(std::u16string_view word);

}  // namespace sirwand::writers
