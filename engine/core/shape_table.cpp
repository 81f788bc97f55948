/*
 * Loads named shapes from an archive into a map and looks up shapes and prototypes by name. Load
 * resolves a device path and goes through LoadFile to LoadBytes, which does the parsing. The name
 * cursor works from the keys it was last given, so code that changes the map must reset it
 * afterwards, as LoadBytes and RemoveAll do.
 */
#include "engine/core/shape_table.h"

#include <string>

#include "platform/archive_reader.h"
#include "platform/binary_file.h"
#include "platform/device_folder.h"
#include "platform/message_box.h"

namespace sirwand {

void CShapeTable::Load(std::u16string_view devicePath) {
  const auto path = platform::ResolveDevicePath(devicePath);
  // The order matters: an unresolved path takes the same message without *path being touched.
  if (!path || LoadFile(*path).Result == ModelFileStatus::Outcome::NotOpened)
    platform::MessageBox(u"Can't open file " + std::u16string(devicePath));
}

ModelFileStatus CShapeTable::LoadFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!platform::ReadWholeFile(path, bytes, &error)) return ModelFileStatus::NotOpened(error);
  return LoadBytes(bytes);
}

// Adds to the shapes already held; call RemoveAll first when the table should hold this archive
// alone.
ModelFileStatus CShapeTable::LoadBytes(std::span<const uint8_t> bytes) {
  // An empty file holds no shape.
  if (bytes.empty()) return {};
  platform::ArchiveReader archive(bytes);
  uint32_t count = 0;
  // Each entry is at least a one-byte key and a reference word.
  if (archive.ReadCount(count, 3)) {
    for (uint32_t i = 0; i < count; ++i) {
      std::u16string key;
      if (!archive.ReadString(key) || !archive.ReadOwnedObject(CShape::kClassName, CShape::kSchema)) break;
      auto shape = std::make_unique<CShape>();
      if (!shape->Serialize(archive)) break;
      // A repeated key replaces the earlier shape at the earlier key's place.
      Shapes.Set(key, std::move(shape));
    }
  }
  // The loop breaks instead of returning so that this runs after a fault too, and the walk covers
  // the shapes stored before it.
  cursor_.Reset(Shapes.Keys());
  // Tested before the leftover bytes, because a parse that stopped early can leave bytes unread as
  // well.
  if (archive.Failed()) return ModelFileStatus::Damaged(archive.Fault());
  if (!archive.AtEnd())
    return ModelFileStatus::Damaged(std::to_string(archive.Remaining()) + " bytes follow the last shape");
  return {};
}

int32_t CShapeTable::GetPrototypeCount(std::u16string_view name) const {
  const CShape* shape = GetShape(name);
  return shape ? static_cast<int32_t>(shape->Prototypes.size()) : 0;
}

const CFeatureVector* CShapeTable::GetPrototype(std::u16string_view name, int32_t i) const {
  const CShape* shape = GetShape(name);
  if (!shape || i < 0 || static_cast<size_t>(i) >= shape->Prototypes.size()) return nullptr;
  return shape->Prototypes[static_cast<size_t>(i)].get();
}

// The table keeps ownership: RemoveAll, or a load that repeats the name, ends the life of the
// shape returned.
const CShape* CShapeTable::GetShape(std::u16string_view name) const {
  const auto* found = Shapes.Find(name);
  return found ? found->get() : nullptr;
}

bool CShapeTable::IsLooseName(std::u16string_view name) { return name != u"ALEF_E"; }

void CShapeTable::RemoveAll() {
  Shapes.Clear();
  cursor_.Reset({});
}

}  // namespace sirwand
