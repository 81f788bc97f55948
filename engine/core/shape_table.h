#pragma once

// A shape table maps shape-model names ("BEH_S", "HAH_I", ...) to their
// shapes, read from a shape-table archive. The names are walked in the fixed
// order of OrderedStringMap, and the matchers report names in that order.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/feature_vector.h"
#include "engine/core/key_cursor.h"
#include "engine/core/model_file_status.h"
#include "engine/core/ordered_string_map.h"
#include "engine/core/shape.h"

namespace sirwand {

class CStroke;

class CShapeTable {
 public:
  CShapeTable() = default;
  virtual ~CShapeTable() = default;
  CShapeTable(const CShapeTable&) = delete;
  CShapeTable& operator=(const CShapeTable&) = delete;

  // Reads the archive at a device path into the table. A file that does not
  // open shows "Can't open file " and the path and leaves the table as it
  // was; a damaged archive keeps the shapes read whole before the fault.
  void Load(std::u16string_view devicePath);

  // The same from a host file or from bytes, saying what happened.
  ModelFileStatus LoadFile(const std::filesystem::path& path);
  ModelFileStatus LoadBytes(std::span<const uint8_t> bytes);

  // The names in walk order, "" after the last (one cursor per table).
  std::u16string GetFirstName() { return cursor_.First(); }
  std::u16string GetNextName() { return cursor_.Next(); }
  const std::vector<std::u16string>& Names() const { return cursor_.Keys(); }

  // 0 for an absent name.
  int32_t GetPrototypeCount(std::u16string_view name) const;
  // Null for an absent name or an index outside 0 .. count - 1.
  const CFeatureVector* GetPrototype(std::u16string_view name, int32_t i) const;
  // Null for an absent name.
  const CShape* GetShape(std::u16string_view name) const;

  // Every name but "ALEF_E" is matched on its kinds alone.
  static bool IsLooseName(std::u16string_view name);

  // The names, in walk order, of which some prototype begins (MatchStart) or
  // ends (MatchEnd) the trace's special points, each appended once with the
  // trace's StartPartEnd (EndPartStart) of its first matching prototype.
  // MatchStart passes over "SEEN_S" and "SAD_S", MatchEnd over "SEEN_E",
  // "SAD_E" and "TAH_E".
  void MatchStart(CStroke& trace, std::vector<std::u16string>& names, std::vector<int32_t>& indices) const;
  void MatchEnd(CStroke& trace, std::vector<std::u16string>& names, std::vector<int32_t>& indices) const;
  // The names, in walk order, with a prototype equal to the given one
  // (loose as IsLooseName says); "HAH_I" prototypes ending in "sp1" are
  // passed over.
  void MatchIsolated(const CFeatureVector& prototype, std::vector<std::u16string>& names) const;
  // The same for one name.
  void MatchIsolatedName(std::u16string_view name, const CFeatureVector& prototype,
                         std::vector<std::u16string>& names) const;

  // Deletes every shape with its prototypes and forgets every name.
  void RemoveAll();

 private:
  OrderedStringMap<std::unique_ptr<CShape>> Shapes;
  KeyCursor cursor_;
};

}  // namespace sirwand
