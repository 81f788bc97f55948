#pragma once

// Writes the practice sample archive: a count, then per sample a CWord object
// with its traces and marks as point lists.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/point.h"
#include "engine/words/word_sample.h"

namespace sirwand::model_writers {

class WordSampleArchiveWriter {
 public:
  // Appends a sample: its traces and its marks, each a point list, in
  // writing order.
  void Add(const std::vector<std::vector<CPoint>>& traces, const std::vector<std::vector<CPoint>>& marks);

  std::vector<uint8_t> Bytes() const;
  bool Save(const std::filesystem::path& path) const;

 private:
  WordSampleList samples_;
};

}  // namespace sirwand::model_writers
