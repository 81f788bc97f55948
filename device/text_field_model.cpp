/*
 * Edits a string with a caret index that stays between 0 and the text's length. Typed characters
 * and the space key all end in Insert, so the filter and the length limit sit in one place.
 */
#include "device/text_field_model.h"

namespace sirwand::device {

bool TextFieldModel::Insert(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text) {
    if (c < 0x20 || c == 0x7F) continue;
    // With 250 units stored, a text of 10 letters gives its first 5.
    if (text_.size() + kept.size() >= kMaxUnits) break;
    kept.push_back(c);
  }
  if (kept.empty()) return false;
  text_.insert(caret_, kept);
  caret_ += kept.size();
  return true;
}

bool TextFieldModel::Key(uint8_t virtual_key) {
  const size_t before = caret_;
  switch (virtual_key) {
    case VK_BACK:
      if (caret_ == 0) return false;
      text_.erase(caret_ - 1, 1);
      --caret_;
      return true;
    case VK_SPACE:
      return Insert(u" ");
    case VK_LEFT:
      if (caret_ < text_.size()) ++caret_;
      break;
    case VK_RIGHT:
      if (caret_ > 0) --caret_;
      break;
    case VK_UP:
      caret_ = 0;
      break;
    case VK_DOWN:
      caret_ = text_.size();
      break;
    default:
      return false;
  }
  return caret_ != before;
}

bool TextFieldModel::Character(char16_t c) {
  // Handled before Insert, which would drop the value 8 as a control character.
  if (c == VK_BACK) return Key(VK_BACK);
  if (c == VK_RETURN) return false;
  return Insert(std::u16string_view(&c, 1));
}

}  // namespace sirwand::device
