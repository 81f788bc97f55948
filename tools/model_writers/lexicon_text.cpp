/*
 * Cleans raw word-list text into lexicon words and cuts such words into pieces. Normalising drops
 * marks and maps the Persian forms first, then judges what is left, so a rejection concerns the
 * cleaned word rather than the raw text.
 */
#include "tools/model_writers/lexicon_text.h"

#include "engine/words/arabic_letters.h"
#include "engine/words/lexicon_format.h"

namespace sirwand::writers {

bool IsLexiconLetter(char16_t c) { return (c >= u'\u0621' && c <= u'\u063A') || (c >= u'\u0641' && c <= u'\u064A'); }

std::optional<std::u16string> NormalizeLexiconWord(std::u16string_view raw, WordRejection* why) {
  auto reject = [&](WordRejection reason) -> std::optional<std::u16string> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  std::u16string word;
  for (char16_t c : raw) {
    if ((c >= u'\u064B' && c <= u'\u0652') || c == u'\u0670' || c == u'\u0640' || (c >= u'\u200C' && c <= u'\u200F'))
      continue;
    if (c == u'\u06A9') c = u'\u0643';  // Persian kaf
    if (c == u'\u06CC') c = u'\u064A';  // Persian yeh
    word.push_back(c);
  }
  if (word.empty()) return reject(WordRejection::kEmpty);
  // Runs after the mapping, since U+06A9 and U+06CC themselves lie outside the accepted ranges.
  for (char16_t c : word)
    if (!IsLexiconLetter(c)) return reject(WordRejection::kNotLetters);
  if (word.size() > static_cast<size_t>(kMaxKeyBytes)) return reject(WordRejection::kTooLong);
  if (why != nullptr) *why = WordRejection::kNone;
  return word;
}

std::vector<std::u16string> SplitIntoPieces(std::u16string_view word) {
  std::vector<std::u16string> pieces;
  std::u16string piece;
  for (char16_t c : word) {
    piece.push_back(c);
    if (IsNonJoiningLetter(c)) {
      pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is cleared before reuse.
      piece.clear();
    }
  }
  // Empty when the last letter was non-joining, so no empty piece is added.
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace sirwand::writers
