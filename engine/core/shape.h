#pragma once

// One entry of a shape table: a shape-model name and its prototypes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/feature_vector.h"
#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand {

class CShape {
 public:
  static constexpr std::string_view kClassName = "CShape";
  static constexpr uint16_t kSchema = 1;


  // The object's own data: Name as a string, then Prototypes as an object
  // array of CFeatureVector. Loading returns false when the archive breaks
  // (the shape then holds the prototypes read whole before the fault).
  bool Serialize(platform::ArchiveReader& archive);
  void Serialize(platform::ArchiveWriter& archive) const;

  std::u16string Name;
  std::vector<std::unique_ptr<CFeatureVector>> Prototypes;
};

}  // namespace sirwand
