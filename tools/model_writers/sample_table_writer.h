#pragma once

// Writes sample-table files: a 4-byte header (record count, floats per
// sample), then one record per key with its samples.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::model_writers {

class SampleTableWriter {
 public:
  // 16 for marks, letters and digits, 12 for segments.
  explicit SampleTableWriter(int16_t floatsPerSample) : floatsPerSample_(floatsPerSample) {}

  // Appends a record. False, adding nothing, when the key is empty, does not
  // convert to code page 1256 exactly, holds a zero or is longer than 127
  // bytes, or when a sample has not exactly floatsPerSample floats.
  bool AddRecord(std::u16string_view key, const std::vector<std::vector<float>>& samples);

  std::vector<uint8_t> Bytes() const;
  bool Save(const std::filesystem::path& path) const;

 private:
  int16_t floatsPerSample_;
  int16_t recordCount_ = 0;
  std::vector<uint8_t> records_;
};

}  // namespace sirwand::model_writers
