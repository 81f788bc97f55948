/*
 * Finds keys in a hashed lexicon file and converts its bytes to text. OpenBucket leaves the stream
 * on the first entry, and ReadTextEntry then runs at most count times in a row. Both rely on the
 * stream's position, so nothing may seek between them.
 */
#include "engine/words/lexicon_format.h"

#include <cstring>

#include "engine/core/code_page.h"

namespace sirwand {

std::u16string Cp1256BytesToString(const char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return {};
  const void* zero = std::memchr(bytes, 0, static_cast<size_t>(count));
  const int length = zero != nullptr ? static_cast<int>(static_cast<const char*>(zero) - bytes) : count;
  std::u16string text(static_cast<size_t>(length), u'\0');
  if (length > 0) MultiByteToUnicode(kArabicCodePage, 0, bytes, length, text.data(), length);
  return text;
}

bool SameTerminatedBytes(std::string_view a, std::string_view b) {
  const size_t aEnd = a.find('\0');
  const size_t bEnd = b.find('\0');
  // Without a zero byte, find gives npos and substr keeps the whole string.
  return a.substr(0, aEnd) == b.substr(0, bEnd);
}

bool OpenBucket(LexiconStream& file, int32_t bucket, int32_t modulus, int& count) {
  count = 0;
  if (bucket < 0 || bucket >= modulus) return false;
  uint32_t offset = 0;
  // Table entries are four bytes wide: bucket 3 is read from byte 12.
  if (!file.Seek(4 * static_cast<int64_t>(bucket)) || !file.ReadU32(offset) || offset == 0) return false;
  int8_t n = 0;
  // The count is a signed byte, so stored values 128 to 255 read as negative and are refused.
  if (!file.Seek(offset) || !file.ReadI8(n) || n <= 0) return false;
  count = n;
  return true;
}

bool ReadTextEntry(LexiconStream& file, std::string& bytes) {
  int8_t length = 0;
  if (!file.ReadI8(length) || length < 1 || length > kMaxEntryBytes) return false;
  bytes.resize(static_cast<size_t>(length));
  return file.ReadBytes(bytes.data(), length);
}

bool BucketHoldsKey(LexiconStream& file, int32_t bucket, int32_t modulus, std::string_view key) {
  int count = 0;
  if (!OpenBucket(file, bucket, modulus, count)) return false;
  std::string entry;
  for (int i = 0; i < count; ++i) {
    if (!ReadTextEntry(file, entry)) return false;
    if (SameTerminatedBytes(entry, key)) return true;
  }
  return false;
}

}  // namespace sirwand
