/*
 * Checks the walking order of OrderedStringMap, which follows bucket numbers and not insertion,
 * along with replacing, finding and removing keys.
 */
#include "engine/core/ordered_string_map.h"

#include <gtest/gtest.h>

namespace sirwand {
namespace {

TEST(OrderedStringMap, WalksBucketsAscendingAndLastInsertedFirst) {
  OrderedStringMap<int> map;
  const std::u16string keys[] = {u".", u"-", u"^", u"\u0621", u"\u0627"};
  for (int i = 0; i < 5; ++i) map.Set(keys[i], i);
  // Character codes modulo 17 give U+0621 5, "^" 9, U+0627 and "-" 11, "." 12; within bucket 11
  // the later U+0627 comes first.
  EXPECT_EQ(map.Keys(),
            (std::vector<std::u16string>{u"\u0621", u"^", u"\u0627", u"-", u"."}));
}

TEST(OrderedStringMap, RepeatedKeyKeepsItsPlaceAndTakesTheNewValue) {
  OrderedStringMap<int> map;
  map.Set(u"-", 1);       // bucket 11
  map.Set(u"\u0627", 2);  // bucket 11, walked before "-"
  map.Set(u"-", 3);
  EXPECT_EQ(map.Size(), 2u);
  EXPECT_EQ(map.Keys(), (std::vector<std::u16string>{u"\u0627", u"-"}));
  EXPECT_EQ(*map.Find(u"-"), 3);
  EXPECT_EQ(map.Find(u"x"), nullptr);
}

TEST(OrderedStringMap, HashWrapsInUnsigned32Bits) {
  // Long keys overflow 32 bits; the hash is defined modulo 2^32.
  std::u16string key(40, u'\uFFFF');
  uint64_t h = 0;
  // Masking at each step keeps h below 2^32, so h * 33 + c fits in 64 bits.
  for (char16_t c : key) h = (h * 33 + c) & 0xFFFFFFFFu;
  EXPECT_EQ(OrderedStringMap<int>::Hash(key), static_cast<uint32_t>(h));
  OrderedStringMap<int> map;
  map.Set(key, 7);
  EXPECT_TRUE(map.Remove(key));
  EXPECT_TRUE(map.Empty());
}

}  // namespace
}  // namespace sirwand
