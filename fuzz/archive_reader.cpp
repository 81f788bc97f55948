// Fuzzes the object archive reader through its two uses: a shape table, and
// the layout of the practice sample archive (words owning traces and marks,
// each a point array). The first byte picks the layout; any bytes must be
// read without going past the end, and a refused object must stop the read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/shape_table.h"
#include "platform/archive_reader.h"

namespace {

struct Point {
  int32_t x;
  int32_t y;
};

bool ReadOwnedPointArrays(sirwand::platform::ArchiveReader& archive, const char* className) {
  uint32_t count = 0;
  if (!archive.ReadCount(count, 2)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<Point> points;
    if (!archive.ReadOwnedObject(className) || !archive.ReadPointArray(points)) return false;
  }
  return true;
}

void ReadSampleArchive(std::span<const uint8_t> bytes) {
  sirwand::platform::ArchiveReader archive(bytes);
  uint32_t count = 0;
  if (!archive.ReadCount(count, 2)) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (!archive.ReadOwnedObject("CWord") || !ReadOwnedPointArrays(archive, "CStroke") ||
        !ReadOwnedPointArrays(archive, "CDiacretic"))
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  if (data[0] & 1) {
    ReadSampleArchive(bytes);
    return 0;
  }
  sirwand::CShapeTable table;
  table.LoadBytes(bytes);
  // Everything kept must be whole and walkable.
  for (const std::u16string& name : table.Names()) {
    for (int32_t i = 0; i < table.GetPrototypeCount(name); ++i) {
      const sirwand::CFeatureVector* prototype = table.GetPrototype(name, i);
      if (!prototype) __builtin_trap();
    }
  }
  table.RemoveAll();
  return 0;
}
