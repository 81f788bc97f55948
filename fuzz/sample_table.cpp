// Fuzzes the sample-table reader: any bytes load without reading outside the
// file, and every sample the table then serves lies inside it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/char_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sirwand::CCharTable table;
  table.LoadImage(std::vector<uint8_t>(data, data + size));
  volatile float sink = 0.0f;
  for (std::u16string key = table.GetFirstKey(); !key.empty(); key = table.GetNextKey()) {
    const int32_t count = table.GetSampleCount(key);
    for (size_t stride : {sirwand::CCharTable::kWideFloats, sirwand::CCharTable::kNarrowFloats}) {
      // One past each end as well: those must give null.
      for (int32_t i = -1; i <= count && i < 64; ++i) {
        const float* sample = table.GetSampleFeatures(key, i, stride);
        if (!sample) continue;
        // A served sample can always be read as 16 floats.
        for (size_t f = 0; f < sirwand::CCharTable::kWideFloats; ++f) sink = sink + sample[f];
      }
    }
    // The scratch objects are aimed at the same samples.
    for (int32_t i : {0, count - 1}) {
      if (const sirwand::CDiacretic* mark = table.GetDiacriticSample(key, i)) sink = sink + mark->Features[15];
      if (const sirwand::CStroke* trace = table.GetStrokeSample(key, i, 0)) sink = sink + trace->Features[15];
    }
  }
  return 0;
}
