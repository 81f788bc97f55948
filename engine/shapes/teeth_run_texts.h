#pragma once

// The readings that the teeth-run rules compare and write, and the small
// tests they are compared with. Single letters are the letter constants;
// the two- and three-letter readings are spelled from them here once.

#include <initializer_list>
#include <string>

#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"

namespace sirwand::run_text {

using namespace letters;

inline constexpr char16_t kHahAlef[] = {kHah, kAlef, u'\0'};             // حا
inline constexpr char16_t kAinAlef[] = {kAin, kAlef, u'\0'};             // عا
inline constexpr char16_t kLamMaksura[] = {kLam, kAlefMaksura, u'\0'};   // لى
inline constexpr char16_t kLamReh[] = {kLam, kReh, u'\0'};               // لر
inline constexpr char16_t kThehReh[] = {kTheh, kReh, u'\0'};             // ثر
inline constexpr char16_t kNoonReh[] = {kNoon, kReh, u'\0'};             // نر
inline constexpr char16_t kBehMaksura[] = {kBeh, kAlefMaksura, u'\0'};   // بى
inline constexpr char16_t kBehReh[] = {kBeh, kReh, u'\0'};               // بر
inline constexpr char16_t kThreeLams[] = {kLam, kLam, kLam, u'\0'};      // للل

// The reading is exactly this one letter.
inline bool IsLetter(const std::u16string& s, char16_t c) { return s.size() == 1 && s[0] == c; }

// The reading is one of these single letters.
inline bool IsLetterOf(const std::u16string& s, std::initializer_list<char16_t> letters) {
  if (s.size() != 1) return false;
  for (char16_t c : letters) {
    if (s[0] == c) return true;
  }
  return false;
}

// The reading is one of these texts.
inline bool IsTextOf(const std::u16string& s, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) {
    if (s == t) return true;
  }
  return false;
}

// The last two letters of the reading are "حا" or "عا" (a shorter reading
// compares whole, so it never matches).
inline bool EndsWithHahOrAinAlef(const std::u16string& s) {
  return s.ends_with(kHahAlef) || s.ends_with(kAinAlef);
}

// The first letter of a reading, or 0 for the empty reading.
inline char16_t FirstLetter(const std::u16string& s) { return s.empty() ? u'\0' : s.front(); }
inline char16_t LastLetter(const std::u16string& s) { return s.empty() ? u'\0' : s.back(); }

}  // namespace sirwand::run_text
