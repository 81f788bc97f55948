/*
 * Loads, saves and compares prototypes; reading and writing must keep the same field order.
 */
#include "engine/core/feature_vector.h"

namespace sirwand {

bool CFeatureVector::Serialize(platform::ArchiveReader& archive) {
  // The chain stops at the first failed read, so fields read before it may already be overwritten.
  return archive.ReadInt32(Crossings) && archive.ReadInt32(FirstSide) && archive.ReadStringList(Kinds);
}

void CFeatureVector::Serialize(platform::ArchiveWriter& archive) const {
  archive.WriteInt32(Crossings);
  archive.WriteInt32(FirstSide);
  archive.WriteStringList(Kinds);
}

bool CFeatureVector::IsEqual(const CFeatureVector& other, bool loose) const {
  if (!loose && (Crossings != other.Crossings || FirstSide != other.FirstSide)) return false;
  return Kinds == other.Kinds;
}

}  // namespace sirwand
