/*
 * Decodes a byte archive in the layout MFC's CArchive writes: little-endian numbers, counts,
 * strings and class-tagged objects. The readers all take their bytes through Take, which checks
 * the bounds and moves offset_. The first fault is kept in fault_, and reads after it fail, so a
 * caller may check once at the end. Classes and objects share one numbering, so objects must be
 * read in the order they were written.
 */
#include "platform/archive_reader.h"

#include <optional>

#include "platform/system_code_page.h"

namespace sirwand::platform {
namespace {

constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// A word with this bit names a class introduced earlier: 0x8003 is class 3. The new-class tag has
// the bit set too, so it must be tested first.
constexpr uint16_t kClassTag = 0x8000;
// Announces a number that follows as a dword, where the top bit marks a class.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// The numbering must stay below the big class tag.
constexpr uint32_t kMaxIndex = 0x7FFFFFFEu;

}  // namespace

bool ArchiveReader::Fail(std::string_view what) { return FailAt(offset_, what); }

bool ArchiveReader::FailAt(size_t offset, std::string_view what) {
  // Later faults usually follow from the first, so only that one is kept. Returning false lets
  // callers return the call directly.
  if (fault_.empty()) fault_ = "offset " + std::to_string(offset) + ": " + std::string(what);
  return false;
}

bool ArchiveReader::Take(size_t size, const uint8_t*& at, std::string_view what) {
  if (Failed()) return false;
  // Comparing with the bytes left avoids an offset sum that could overflow. offset_ does not move
  // on failure, so the message gives the item's start.
  if (size > Remaining()) return Fail(std::string(what) + " runs past the end");
  at = bytes_.data() + offset_;
  offset_ += size;
  return true;
}

bool ArchiveReader::ReadByte(uint8_t& value) {
  const uint8_t* at = nullptr;
  if (!Take(1, at, "a byte")) return false;
  value = at[0];
  return true;
}

bool ArchiveReader::ReadWord(uint16_t& value) {
  const uint8_t* at = nullptr;
  if (!Take(2, at, "a word")) return false;
  value = static_cast<uint16_t>(at[0] | (at[1] << 8));
  return true;
}

bool ArchiveReader::ReadDword(uint32_t& value) {
  const uint8_t* at = nullptr;
  if (!Take(4, at, "a dword")) return false;
  // The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the
  // sign of an int.
  value = static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
          (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
  return true;
}

bool ArchiveReader::ReadInt32(int32_t& value) {
  uint32_t raw = 0;
  if (!ReadDword(raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

bool ArchiveReader::ReadCount(uint32_t& count, size_t minElementBytes) {
  uint16_t small = 0;
  if (!ReadWord(small)) return false;
  count = small;
  // 0xFFFF means that the real count follows as a dword.
  if (small == 0xFFFF && !ReadDword(count)) return false;
  // Dividing avoids an overflowing product: with 399 bytes left and 4 per element, at most 99 fit
  // and a count of 100 fails. A minimum of 0 turns the test off.
  if (minElementBytes > 0 && count > Remaining() / minElementBytes)
    return Fail("a count of " + std::to_string(count) + " does not fit in the " + std::to_string(Remaining()) +
                " bytes left");
  return true;
}

bool ArchiveReader::ReadStringLength(uint32_t& length, bool& unicode) {
  unicode = false;
  uint8_t b = 0;
  if (!ReadByte(b)) return false;
  // The length grows in steps: 5 is the byte 05, 300 is FF 2C 01, and 65535 or more needs FF FF FF
  // and a dword. The bytes FF FE FF 05 mean five UTF-16 units.
  if (b < 0xFF) {
    length = b;
    return true;
  }
  uint16_t w = 0;
  if (!ReadWord(w)) return false;
  if (w == 0xFFFE) {
    // The Unicode marker; the length follows in the same form, without a
    // second marker.
    unicode = true;
    if (!ReadByte(b)) return false;
    if (b < 0xFF) {
      length = b;
      return true;
    }
    if (!ReadWord(w)) return false;
  }
  if (w < 0xFFFF) {
    length = w;
    return true;
  }
  return ReadDword(length);
}

bool ArchiveReader::ReadString(std::u16string& value) {
  value.clear();
  uint32_t length = 0;
  bool unicode = false;
  if (!ReadStringLength(length, unicode)) return false;
  const size_t size = static_cast<size_t>(length) * (unicode ? 2 : 1);
  const uint8_t* at = nullptr;
  // Taking the bytes before resizing means that a false length fails here instead of causing a
  // huge allocation.
  if (!Take(size, at, "a string of " + std::to_string(length) + " characters")) return false;
  if (unicode) {
    value.resize(length);
    for (uint32_t i = 0; i < length; ++i) value[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
    return true;
  }
  // 8-bit strings are in the system's ANSI code page, converted by the
  // system rather than by the engine's own table.
  std::optional<std::u16string> text =
      SystemCodePageToUtf16(kAnsiCodePage, std::string_view(reinterpret_cast<const char*>(at), size));
  if (!text) return Fail("an 8-bit string does not convert");
  value = std::move(*text);
  return true;
}

bool ArchiveReader::ReadStringList(std::vector<std::u16string>& values) {
  values.clear();
  uint32_t count = 0;
  if (!ReadCount(count, 1)) return false;  // the shortest string is one length byte
  values.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::u16string value;
    // On failure, values keeps the strings read so far.
    if (!ReadString(value)) return false;
    values.push_back(std::move(value));
  }
  return true;
}

bool ArchiveReader::NewObject() {
  if (nextIndex_ > kMaxIndex) return Fail("too many objects");
  ++nextIndex_;
  return true;
}

bool ArchiveReader::ReadClassIndex(size_t start, uint32_t index, std::string_view className) {
  const auto found = classes_.find(index);
  if (found == classes_.end()) return FailAt(start, "class number " + std::to_string(index) + " was never introduced");
  // The schema was compared when the class was introduced, so only the name is checked here.
  if (found->second != className)
    return FailAt(start, "an object of class " + found->second + " where " + std::string(className) + " belongs");
  return NewObject();
}

bool ArchiveReader::ReadOwnedObject(std::string_view className, uint16_t schema) {
  // Kept so that faults point at the object's tag and not at the bytes after it.
  const size_t start = offset_;
  uint16_t tag = 0;
  if (!ReadWord(tag)) return false;
  if (tag == kNullTag) {
    return FailAt(start, "a null object where " + std::string(className) + " belongs");
  }
  if (tag == kNewClassTag) {
    uint16_t storedSchema = 0, nameLength = 0;
    if (!ReadWord(storedSchema) || !ReadWord(nameLength)) return false;
    if (nameLength >= kMaxClassName) return FailAt(start, "a class name of " + std::to_string(nameLength) + " bytes");
    const uint8_t* at = nullptr;
    if (!Take(nameLength, at, "a class name")) return false;
    const std::string name(reinterpret_cast<const char*>(at), nameLength);
    if (name != className)
      return FailAt(start, "an object of class " + name + " where " + std::string(className) + " belongs");
    if (storedSchema != schema)
      return FailAt(start, "class " + name + " has schema " + std::to_string(storedSchema) + ", not " + std::to_string(schema));
    if (nextIndex_ > kMaxIndex) return Fail("too many objects");
    // The class takes a number before its object does. With nextIndex_ at 1, the class is 1, its
    // object 2, and a later object tagged 0x8001 becomes 3.
    classes_[nextIndex_++] = name;
    return NewObject();
  }
  if (tag == kBigObjectTag) {
    uint32_t big = 0;
    if (!ReadDword(big)) return false;
    if (big & kBigClassTag) return ReadClassIndex(start, big & ~kBigClassTag, className);
    return FailAt(start, "a reference to object " + std::to_string(big) + " where a new " + std::string(className) +
                " belongs");
  }
  if (tag & kClassTag) return ReadClassIndex(start, tag & ~kClassTag, className);
  // What remains is the number of an object already read, which an owner of a new object cannot
  // accept.
  return FailAt(start, "a reference to object " + std::to_string(tag) + " where a new " + std::string(className) +
              " belongs");
}

}  // namespace sirwand::platform
