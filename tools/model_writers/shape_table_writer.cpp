/*
 * Collects keyed shapes and serialises them in the order they were added. Bytes builds a new
 * archive on each call, so shapes can still be added after a save.
 */
#include "tools/model_writers/shape_table_writer.h"

#include <memory>

#include "platform/archive_writer.h"
#include "platform/binary_file.h"

namespace sirwand::model_writers {

void ShapeTableWriter::Add(std::u16string key, std::u16string name, const std::vector<CFeatureVector>& prototypes) {
  CShape shape;
  shape.Name = std::move(name);
  // Each prototype is copied into an object the shape owns, so the caller's vector need not
  // outlive the call.
  for (const auto& prototype : prototypes) shape.Prototypes.push_back(std::make_unique<CFeatureVector>(prototype));
  shapes_.emplace_back(std::move(key), std::move(shape));
}

std::vector<uint8_t> ShapeTableWriter::Bytes() const {
  platform::ArchiveWriter archive;
  archive.WriteCount(static_cast<uint32_t>(shapes_.size()));
  for (const auto& [key, shape] : shapes_) {
    // The key stands before the object, outside the shape's own data.
    archive.WriteString(key);
    archive.BeginObject(CShape::kClassName, CShape::kSchema);
    shape.Serialize(archive);
  }
  return archive.Bytes();
}

bool ShapeTableWriter::Save(const std::filesystem::path& path) const {
  return platform::WriteWholeFile(path, Bytes());
}

}  // namespace sirwand::model_writers
