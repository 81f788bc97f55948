/*
 * Builds the archive in a growing byte buffer, lowest byte of each number first. Counts, string
 * lengths and object tags have a short form and an escape to a wider one. Object references rest
 * on a class map and one running number shared by classes and objects, so objects must be begun in
 * the order in which they are to be read.
 */
#include "platform/archive_writer.h"

namespace sirwand::platform {
namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

}  // namespace

void ArchiveWriter::WriteWord(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ArchiveWriter::WriteDword(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ArchiveWriter::WriteCount(uint32_t count) {
  if (count < 0xFFFF) {
    WriteWord(static_cast<uint16_t>(count));
    return;
  }
  WriteWord(0xFFFF);
  WriteDword(count);
}

void ArchiveWriter::WriteString(std::u16string_view value) {
  WriteByte(0xFF);
  WriteWord(0xFFFE);
  const size_t length = value.size();
  if (length < 0xFF) {
    WriteByte(static_cast<uint8_t>(length));
  } else if (length < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<uint16_t>(length));
  } else {
    // Length 0xFFFE comes here although it fits a WORD: the bytes FF FE FF would be the same as
    // the Unicode marker.
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(static_cast<uint32_t>(length));
  }
  for (char16_t unit : value) WriteWord(unit);
}

void ArchiveWriter::WriteStringList(const std::vector<std::u16string>& values) {
  WriteCount(static_cast<uint32_t>(values.size()));
  for (const auto& value : values) WriteString(value);
}

// The first object of the first class writes the class by name as number 1 and returns 2. A second
// object of that class writes the tag 0x8001 and returns 3, because a class already known takes no
// new number.
uint32_t ArchiveWriter::BeginObject(std::string_view className, uint16_t schema) {
  const auto found = classes_.find(className);
  if (found == classes_.end()) {
    WriteWord(kNewClassTag);
    WriteWord(schema);
    WriteWord(static_cast<uint16_t>(className.size()));
    bytes_.insert(bytes_.end(), className.begin(), className.end());
    classes_.emplace(std::string(className), nextIndex_++);
  } else if (found->second < kBigObjectTag) {
    WriteWord(static_cast<uint16_t>(kClassTag | found->second));
  } else {
    WriteWord(kBigObjectTag);
    WriteDword(kBigClassTag | found->second);
  }
  return nextIndex_++;
}

void ArchiveWriter::WriteObjectReference(uint32_t objectIndex) {
  if (objectIndex < kBigObjectTag) {
    WriteWord(static_cast<uint16_t>(objectIndex));
    return;
  }
  WriteWord(kBigObjectTag);
  WriteDword(objectIndex);
}

}  // namespace sirwand::platform
