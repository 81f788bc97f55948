/*
 * Loads and stores one shape as its name, a prototype count and that many CFeatureVector objects,
 * an order that both overloads must share.
 */
#include "engine/core/shape.h"

namespace sirwand {

bool CShape::Serialize(platform::ArchiveReader& archive) {
  // Emptied before anything is read, so even a load that fails on the name drops the old
  // prototypes.
  Prototypes.clear();
  if (!archive.ReadString(Name)) return false;
  uint32_t count = 0;
  if (!archive.ReadCount(count, 2)) return false;  // every element is at least a reference word
  for (uint32_t i = 0; i < count; ++i) {
    if (!archive.ReadOwnedObject(CFeatureVector::kClassName, CFeatureVector::kSchema)) return false;
    auto prototype = std::make_unique<CFeatureVector>();
    if (!prototype->Serialize(archive)) return false;
    // Stored only once read whole: a fault in the third of five leaves two.
    Prototypes.push_back(std::move(prototype));
  }
  return true;
}

void CShape::Serialize(platform::ArchiveWriter& archive) const {
  archive.WriteString(Name);
  archive.WriteCount(static_cast<uint32_t>(Prototypes.size()));
  for (const auto& prototype : Prototypes) {
    archive.BeginObject(CFeatureVector::kClassName, CFeatureVector::kSchema);
    prototype->Serialize(archive);
  }
}

}  // namespace sirwand
