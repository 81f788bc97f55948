// The word and piece tests the composer asks, and the first- and last-letter
// spelling variants.

#include "engine/words/arabic_letters.h"
#include "engine/words/lexicon.h"

namespace sirwand {
namespace {

using letters::kAlef;
using letters::kReh;
using letters::kWaw;

void DropFinalDot(std::u16string& text) {
  if (!text.empty() && text.back() == u'.') text.pop_back();
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// With PieceModeFlag at 1 the variant search tests pieces too, since TryVariants asks through
// here.
bool CLexicon::IsWord(std::u16string_view text) {
  if (PieceModeFlag == 1) return IsPaw(text);
  if (text.find(u' ') != std::u16string_view::npos) return false;
  std::u16string word(text);
  DropFinalDot(word);
  // The full spelling goes first, so a word whose own first letter is waw is found as it stands.
  if (LookupWord(word)) return true;
  // A leading waw ("and") is tried once without it.
  if (word.size() > 2 && word[0] == kWaw) return LookupWord(std::u16string_view(word).substr(1));
  return false;
}

// The alef is dropped before the first look-up, so the form with it is never asked for. "ورا"
// becomes "ور", which is then too short for the waw to be dropped as well.
bool CLexicon::IsPaw(std::u16string_view text) {
  std::u16string piece(text);
  DropFinalDot(piece);
  // A reh or waw is written apart from a following alef; the piece ends before it.
  if (piece.size() >= 2 && piece.back() == kAlef && (piece[piece.size() - 2] == kReh || piece[piece.size() - 2] == kWaw))
    piece.pop_back();
  if (LookupPaw(piece)) return true;
  if (piece.size() > 2 && piece[0] == kWaw) return LookupPaw(std::u16string_view(piece).substr(1));
  return false;
}

bool CLexicon::IsWordOrVariant(std::u16string_view text) { return IsWord(text) || !FindVariant(text).empty(); }

std::u16string CLexicon::TryVariants(const std::u16string& from, const std::u16string& to, bool atStart) {
  auto matches = [&](const std::u16string& text) { return atStart ? StartsWith(text, from) : EndsWith(text, from); };
  auto replaced = [&](const std::u16string& text) {
    return atStart ? to + text.substr(from.size()) : text.substr(0, text.size() - from.size()) + to;
  };
  // Entry 0 is the written word, and it alone decides whether the pair applies; FindVariant must
  // have put it there.
  if (!matches(VariantWork[0])) return {};
  // Only the variants made before this pair are walked.
  const size_t existing = VariantWork.size();
  for (size_t k = 0; k < existing; ++k) {
    // Entry 0 has passed this test already; an earlier pair may have changed the end in question
    // in the others.
    if (k > 0 && !matches(VariantWork[k])) continue;
    std::u16string variant = replaced(VariantWork[k]);
    if (IsWord(variant)) return variant;
    // An unknown variant is kept so that later pairs can build on it. Each pair that applies can
    // thus double the list, from 1 entry to 2 and then 4.
    VariantWork.push_back(std::move(variant));
  }
  return {};
}

std::u16string CLexicon::FindVariant(std::u16string_view text) {
  if (text.find(u' ') != std::u16string_view::npos) return {};
  std::u16string word(text);
  // The dot is set aside so that the end pairs see the last letter, and is put back on the variant
  // found.
  std::u16string dot;
  if (!word.empty() && word.back() == u'.') {
    word.pop_back();
    dot = u".";
  }
  VariantWork.clear();
  VariantWork.push_back(word);
  for (size_t i = 0; i < StartFrom.size() && i < StartTo.size(); ++i) {
    std::u16string found = TryVariants(StartFrom[i], StartTo[i], true);
    if (!found.empty()) return found + dot;
  }
  // The list is not cleared between the loops, so both ends can change together. After one start
  // pair it holds two entries, and an end pair tries the written start first, then the changed
  // one.
  for (size_t j = 0; j < EndFrom.size() && j < EndTo.size(); ++j) {
    std::u16string found = TryVariants(EndFrom[j], EndTo[j], false);
    if (!found.empty()) return found + dot;
  }
  return {};
}

}  // namespace sirwand
