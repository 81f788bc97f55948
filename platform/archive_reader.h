#pragma once

// Reads the object archive format that the shape tables and the practice
// sample archive are written in. The bytes are untrusted: every count and
// length is checked against the bytes left before anything is allocated, no
// read goes past the end, and an object reference is accepted only as a new
// object of the class expected at that place (a null pointer, a reference to
// an object read earlier or an object of another class would give a null
// dereference, a double delete or a type confusion in the owner).
//
// The format, little-endian, no header and no alignment:
// - count: a WORD, or the WORD 0xFFFF and then a DWORD;
// - string: optionally the Unicode marker (BYTE 0xFF, WORD 0xFFFE); a length
//   (BYTE below 0xFF, else BYTE 0xFF and WORD below 0xFFFF, else also a
//   DWORD); then that many UTF-16 units, or 8-bit characters of the system's
//   ANSI code page when there was no marker;
// - object reference: WORD 0 null; WORD 0xFFFF a new class (WORD schema,
//   WORD name length, the ASCII name) and a new object of it; 0x8000 | i a new
//   object of the class numbered i; below 0x7FFF a reference to the object
//   numbered so; 0x7FFF and a DWORD for larger numbers (the high bit of the
//   DWORD marks a class). Classes and objects share one numbering from 1: a
//   new class takes its number when read, then its object the next one, so
//   the objects inside an object get larger numbers.
// After a failure every further read fails, and Fault() says what broke
// where.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::platform {

class ArchiveReader {
 public:
  // Class names are shorter than this.
  static constexpr size_t kMaxClassName = 64;

  explicit ArchiveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadByte(uint8_t& value);
  bool ReadWord(uint16_t& value);
  bool ReadDword(uint32_t& value);
  bool ReadInt32(int32_t& value);

  // A count of elements that each take at least `minElementBytes` bytes; a
  // count that the bytes left cannot hold is refused.
  bool ReadCount(uint32_t& count, size_t minElementBytes);

  bool ReadString(std::u16string& value);
  bool ReadStringList(std::vector<std::u16string>& values);

  // A count, then per point the x and the y as signed 32-bit integers.
  // `Point` has int32_t members x and y.
  template <typename Point>
  bool ReadPointArray(std::vector<Point>& points);

  // The reference of an owned object: it must introduce a new object of the
  // class `className` with the schema `schema`. On success the object's own
  // data follows and the caller reads it.
  bool ReadOwnedObject(std::string_view className, uint16_t schema = 1);

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }

  bool Failed() const { return !fault_.empty(); }
  // "offset N: what" of the first failure, empty while none.
  const std::string& Fault() const { return fault_; }
  // Records a fault found by the caller in the data it reads (the first one
  // is kept) and returns false, so a reader can `return reader.Fail(...)`.
  bool Fail(std::string_view what);

 private:
  bool Take(size_t size, const uint8_t*& at, std::string_view what);
  bool ReadStringLength(uint32_t& length, bool& unicode);
  bool FailAt(size_t offset, std::string_view what);
  bool ReadClassIndex(size_t start, uint32_t index, std::string_view className);
  bool NewObject();

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  std::string fault_;
  // Class numbers and names seen so far; objects only advance the numbering.
  std::map<uint32_t, std::string> classes_;
  uint32_t nextIndex_ = 1;
};

template <typename Point>
bool ArchiveReader::ReadPointArray(std::vector<Point>& points) {
  points.clear();
  uint32_t count = 0;
  if (!ReadCount(count, 8)) return false;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t x = 0, y = 0;
    if (!ReadInt32(x) || !ReadInt32(y)) return false;
    Point p{};
    p.x = x;
    p.y = y;
    points.push_back(p);
  }
  return true;
}

}  // namespace sirwand::platform
