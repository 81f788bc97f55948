#pragma once

// Writes shape-table archives: a count, then per shape its key and the
// CShape object with its CFeatureVector prototypes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/feature_vector.h"
#include "engine/core/shape.h"

namespace sirwand::model_writers {

class ShapeTableWriter {
 public:
  // Appends a shape under the key, named `name`.
  void Add(std::u16string key, std::u16string name, const std::vector<CFeatureVector>& prototypes);
  // Appends a shape named as its key.
  void Add(const std::u16string& key, const std::vector<CFeatureVector>& prototypes) { Add(key, key, prototypes); }

  std::vector<uint8_t> Bytes() const;
  bool Save(const std::filesystem::path& path) const;

 private:
  std::vector<std::pair<std::u16string, CShape>> shapes_;
};

}  // namespace sirwand::model_writers
