#pragma once

// The string-keyed map behind the sample tables and the shape tables. Their
// results depend on the order in which keys are walked, so the walk order is
// fixed: a key's hash is h := h * 33 + unit over its UTF-16 units (unsigned
// 32-bit), its bucket is h mod 17, buckets are walked in ascending order, and
// inside a bucket the key inserted last comes first. Setting a key that is
// already present replaces its value and keeps its place.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sirwand {

template <typename Value>
class OrderedStringMap {
 public:
  static constexpr uint32_t kBucketCount = 17;

  static uint32_t Hash(std::u16string_view key) {
    uint32_t h = 0;
    for (char16_t unit : key) h = h * 33u + static_cast<uint32_t>(unit);
    return h;
  }

  // Inserts the key or replaces the value of an existing key; returns the
  // stored value.
  Value& Set(std::u16string_view key, Value value) {
    Bucket& bucket = buckets_[Hash(key) % kBucketCount];
    for (auto& entry : bucket) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return entry.second;
      }
    }
    ++size_;
    bucket.emplace_back(std::u16string(key), std::move(value));
    return bucket.back().second;
  }

  Value* Find(std::u16string_view key) {
    for (auto& entry : buckets_[Hash(key) % kBucketCount])
      if (entry.first == key) return &entry.second;
    return nullptr;
  }
  const Value* Find(std::u16string_view key) const {
    return const_cast<OrderedStringMap*>(this)->Find(key);
  }

  bool Remove(std::u16string_view key) {
    Bucket& bucket = buckets_[Hash(key) % kBucketCount];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
      if (it->first == key) {
        bucket.erase(it);
        --size_;
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& bucket : buckets_) bucket.clear();
    size_ = 0;
  }

  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // Calls f(key, value) for every entry in the fixed walk order.
  template <typename F>
  void ForEach(F&& f) {
    for (auto& bucket : buckets_)
      for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) f(std::as_const(it->first), it->second);
  }
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& bucket : buckets_)
      for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) f(it->first, it->second);
  }

  // The keys in walk order.
  std::vector<std::u16string> Keys() const {
    std::vector<std::u16string> keys;
    keys.reserve(size_);
    ForEach([&](const std::u16string& key, const Value&) { keys.push_back(key); });
    return keys;
  }

 private:
  // Entries of one bucket in insertion order; the walk reads them backwards.
  using Bucket = std::vector<std::pair<std::u16string, Value>>;
  std::array<Bucket, kBucketCount> buckets_;
  size_t size_ = 0;
};

}  // namespace sirwand
