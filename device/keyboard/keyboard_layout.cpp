/*
 * Holds the table of keys and works out where each one lies on the panel. Painting and hit testing
 * both go through KeyRect, so a tap finds the key drawn at that point.
 */
#include "device/keyboard/keyboard_layout.h"

#include <array>

#include "engine/words/arabic_letters.h"

namespace sirwand::device::keyboard {
namespace {

namespace l = letters;

constexpr Key L(int32_t row, int32_t column, char16_t letter) { return {KeyKind::Letter, letter, row, column, 1}; }

// Each row must add up to twelve columns without overlap: three rows of twelve letters, then
// backspace with 3 and space with 9.
constexpr std::array kKeys{
    L(0, 0, l::kDad), L(0, 1, l::kSad), L(0, 2, l::kTheh), L(0, 3, l::kQaf), L(0, 4, l::kFeh),
    L(0, 5, l::kGhain), L(0, 6, l::kAin), L(0, 7, l::kHeh), L(0, 8, l::kKhah), L(0, 9, l::kHah),
    L(0, 10, l::kJeem), L(0, 11, l::kDal),
    L(1, 0, l::kSheen), L(1, 1, l::kSeen), L(1, 2, l::kYeh), L(1, 3, l::kBeh), L(1, 4, l::kLam),
    L(1, 5, l::kAlef), L(1, 6, l::kTeh), L(1, 7, l::kNoon), L(1, 8, l::kMeem), L(1, 9, l::kKaf),
    L(1, 10, l::kTah), L(1, 11, l::kThal),
    L(2, 0, l::kYehHamza), L(2, 1, l::kHamza), L(2, 2, l::kWawHamza), L(2, 3, l::kReh), L(2, 4, l::kAlefMaksura),
    L(2, 5, l::kTehMarbuta), L(2, 6, l::kWaw), L(2, 7, l::kZain), L(2, 8, l::kZah), L(2, 9, l::kAlefHamzaAbove),
    L(2, 10, l::kAlefHamzaBelow), L(2, 11, l::kAlefMadda),
    Key{KeyKind::Backspace, 0, 3, 0, 3},
    Key{KeyKind::Space, 0, 3, 3, 9},
};

}  // namespace

std::span<const Key> Keys() { return kKeys; }

// Columns count from the right edge, so a wider key grows to the left. Column 0 spans x 220 to
// 240; space, at column 3 and 9 wide, has its right edge at 240 - 60 = 180 and its left at 0.
platform::RECT KeyRect(const Key& key) {
  const int32_t right = kPanelWidth - key.column * kKeySize;
  return {right - key.width * kKeySize, key.row * kKeySize, right, (key.row + 1) * kKeySize};
}

std::optional<Key> KeyAt(int32_t x, int32_t y) {
  for (const Key& key : kKeys) {
    const platform::RECT r = KeyRect(key);
    // Left and top edges belong to the key, right and bottom do not, so x 220 is column 0 and x
    // 219 column 1.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return key;
  }
  return std::nullopt;
}

}  // namespace sirwand::device::keyboard
