#pragma once

// The plain on-screen keyboard's keys: the Arabic letters, space and
// backspace on a panel 240 by 80 pixels, four rows of 20 pixels, each row
// twelve columns of 20 pixels laid out from the right, as the letters run.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/screen_types.h"

namespace sirwand::device::keyboard {

inline constexpr int32_t kPanelWidth = 240;
inline constexpr int32_t kPanelHeight = 80;
inline constexpr int32_t kKeySize = 20;
inline constexpr int32_t kColumns = kPanelWidth / kKeySize;

enum class KeyKind { Letter, Space, Backspace };

struct Key {
  KeyKind kind = KeyKind::Letter;
  char16_t letter = 0;  // for a letter key
  int32_t row = 0;
  int32_t column = 0;   // counted from the right edge
  int32_t width = 1;    // in columns, growing leftward
};

std::span<const Key> Keys();
// The key's rectangle in panel coordinates.
platform::RECT KeyRect(const Key& key);
// The key under a point of the panel; none outside it.
std::optional<Key> KeyAt(int32_t x, int32_t y);

}  // namespace sirwand::device::keyboard
