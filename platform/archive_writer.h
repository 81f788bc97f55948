#pragma once

// Writes the object archive format that ArchiveReader reads (see there for
// the layout). Strings are always written with the Unicode marker; objects
// are numbered as the reader numbers them, so a class met again is written
// with its class tag, never by name.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::platform {

class ArchiveWriter {
 public:
  void WriteByte(uint8_t value) { bytes_.push_back(value); }
  void WriteWord(uint16_t value);
  void WriteDword(uint32_t value);
  void WriteInt32(int32_t value) { WriteDword(static_cast<uint32_t>(value)); }

  void WriteCount(uint32_t count);
  void WriteString(std::u16string_view value);
  void WriteStringList(const std::vector<std::u16string>& values);

  // `Point` has int32_t members x and y.
  template <typename Point>
  void WritePointArray(const std::vector<Point>& points) {
    WriteCount(static_cast<uint32_t>(points.size()));
    for (const Point& p : points) {
      WriteInt32(p.x);
      WriteInt32(p.y);
    }
  }

  // The reference of a new object of the class; the object's own data
  // follows. Returns the object's number.
  uint32_t BeginObject(std::string_view className, uint16_t schema = 1);
  // A null pointer.
  void WriteNull() { WriteWord(0); }
  // A reference to an object written before, by its number.
  void WriteObjectReference(uint32_t objectIndex);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::map<std::string, uint32_t, std::less<>> classes_;
  uint32_t nextIndex_ = 1;
};

}  // namespace sirwand::platform
