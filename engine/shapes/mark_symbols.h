#pragma once

// The symbols a mark is read as, for the reading rules that compare them.

#include <string_view>

namespace sirwand::mark_symbols {

inline constexpr std::u16string_view kDot = u".";           // one dot
inline constexpr std::u16string_view kDash = u"-";          // two dots
inline constexpr std::u16string_view kCaret = u"^";         // three dots
inline constexpr std::u16string_view kHamza = u"\u0621";    // a hamza
inline constexpr std::u16string_view kAlef = u"\u0627";     // a short alef stroke

}  // namespace sirwand::mark_symbols
