#pragma once

// The Arabic letters that the reading rules and word composition name, and which
// letters join the letter after them. A piece of a word (the letters written
// without lifting the pen) ends after every letter that does not: the
// composer decides separators and junctions by it, and the lexicon writer
// splits words into pieces by it.

#include <string_view>

namespace sirwand::letters {

inline constexpr char16_t kHamza = u'\u0621';           // ء
inline constexpr char16_t kAlefMadda = u'\u0622';       // آ
inline constexpr char16_t kAlefHamzaAbove = u'\u0623';  // أ
inline constexpr char16_t kWawHamza = u'\u0624';        // ؤ
inline constexpr char16_t kAlefHamzaBelow = u'\u0625';  // إ
inline constexpr char16_t kYehHamza = u'\u0626';        // ئ
inline constexpr char16_t kAlef = u'\u0627';            // ا
inline constexpr char16_t kBeh = u'\u0628';             // ب
inline constexpr char16_t kTehMarbuta = u'\u0629';      // ة
inline constexpr char16_t kTeh = u'\u062A';             // ت
inline constexpr char16_t kTheh = u'\u062B';            // ث
inline constexpr char16_t kJeem = u'\u062C';            // ج
inline constexpr char16_t kHah = u'\u062D';             // ح
inline constexpr char16_t kKhah = u'\u062E';            // خ
inline constexpr char16_t kDal = u'\u062F';             // د
inline constexpr char16_t kThal = u'\u0630';            // ذ
inline constexpr char16_t kReh = u'\u0631';             // ر
inline constexpr char16_t kZain = u'\u0632';            // ز
inline constexpr char16_t kSeen = u'\u0633';            // س
inline constexpr char16_t kSheen = u'\u0634';           // ش
inline constexpr char16_t kSad = u'\u0635';             // ص
inline constexpr char16_t kDad = u'\u0636';             // ض
inline constexpr char16_t kTah = u'\u0637';             // ط
inline constexpr char16_t kZah = u'\u0638';             // ظ
inline constexpr char16_t kAin = u'\u0639';             // ع
inline constexpr char16_t kGhain = u'\u063A';           // غ
inline constexpr char16_t kFeh = u'\u0641';             // ف
inline constexpr char16_t kQaf = u'\u0642';             // ق
inline constexpr char16_t kKaf = u'\u0643';             // ك
inline constexpr char16_t kLam = u'\u0644';             // ل
inline constexpr char16_t kMeem = u'\u0645';            // م
inline constexpr char16_t kNoon = u'\u0646';            // ن
inline constexpr char16_t kHeh = u'\u0647';             // ه
inline constexpr char16_t kWaw = u'\u0648';             // و
inline constexpr char16_t kAlefMaksura = u'\u0649';     // ى
inline constexpr char16_t kYeh = u'\u064A';             // ي
// The short-vowel signs a piece's mark string writes after each mark: above
// the letters, below them.
inline constexpr char16_t kFatha = u'\u064E';
inline constexpr char16_t kKasra = u'\u0650';

// ء ا أ إ آ د ذ ر ز و ؤ ى ة
inline constexpr std::u16string_view kNonJoiningLetters = u"\u0621\u0627\u0623\u0625\u0622\u062F\u0630\u0631\u0632\u0648\u0624\u0649\u0629";

}  // namespace sirwand::letters

namespace sirwand {

// The letter does not join the letter after it.
inline bool IsNonJoiningLetter(char16_t c) { return letters::kNonJoiningLetters.find(c) != std::u16string_view::npos; }

}  // namespace sirwand
