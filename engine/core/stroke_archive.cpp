/*
 * Stores strokes and diacritics as their bare point arrays; a failed read leaves the object with
 * no points.
 */
#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand {

bool CStroke::Serialize(platform::ArchiveReader& archive) {
  if (archive.ReadPointArray(Points)) return true;
  Points.clear();
  return false;
}

void CStroke::Serialize(platform::ArchiveWriter& archive) const { archive.WritePointArray(Points); }

// Unlike a stroke, an empty diacritic fails to load. Features are not archived, so they are
// recomputed from the points.
bool CDiacretic::Serialize(platform::ArchiveReader& archive) {
  if (!archive.ReadPointArray(Points) || Points.empty()) {
    Points.clear();
    return false;
  }
  ComputeFeatures();
  return true;
}

void CDiacretic::Serialize(platform::ArchiveWriter& archive) const { archive.WritePointArray(Points); }

}  // namespace sirwand
