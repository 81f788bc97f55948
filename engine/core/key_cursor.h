#pragma once

// The one key iteration of a sample table or a shape table: the keys in the
// table's walk order, taken when the table was last changed, and a position
// that is before the start, at a key, or past the end. "" answers "no more
// keys", as the tables' callers expect.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sirwand {

class KeyCursor {
 public:
  // New keys; the iteration is over until First() starts it again.
  void Reset(std::vector<std::u16string> keys) {
    keys_ = std::move(keys);
    position_ = kNone;
  }

  std::u16string First() {
    position_ = 0;
    return Current();
  }

  std::u16string Next() {
    if (position_ == kNone) return u"";
    ++position_;
    return Current();
  }

  // The keys in walk order.
  const std::vector<std::u16string>& Keys() const { return keys_; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  std::u16string Current() {
    if (position_ >= keys_.size()) {
      position_ = kNone;
      return u"";
    }
    return keys_[position_];
  }

  std::vector<std::u16string> keys_;
  size_t position_ = kNone;
};

}  // namespace sirwand
