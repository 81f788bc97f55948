// Fuzzes the object archive reader through its two uses: a shape table, and
// the layout of the practice sample archive (words owning traces and marks,
// each a point array). The first byte picks the layout; any bytes must be
// read without going past the end, and a refused object must stop the read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/shape_table.h"
#include "engine/words/word_sample.h"
#include "platform/archive_reader.h"

namespace {

void ReadSampleArchive(std::span<const uint8_t> bytes) {
  sirwand::WordSampleList samples;
  sirwand::ReadWordSamples(bytes, samples);
  // Everything kept must be whole.
  for (const auto& word : samples) {
    for (const auto& trace : word->Traces)
      if (!trace) __builtin_trap();
    for (const auto& mark : word->WordMarks)
      if (!mark || mark->Points.empty()) __builtin_trap();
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
