#pragma once

// The device registry: keys under three roots, values of three types, kept in
// an SQLite database in the device folder so that several programs (the
// setup library, the installer, the input method, the server) can read and
// write it at once. Key and value names compare regardless of (ASCII) case,
// as on the device.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace sirwand::platform {

enum class RegRoot : uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
};

enum class RegType : uint32_t {
  None = 0,
  String = 1,  // UTF-16LE with its terminating zero
  Binary = 3,
  Dword = 4,   // 32-bit little-endian
};

enum class RegResult {
  Success,
  NotFound,    // no such key or value
  MoreData,    // the caller's buffer is too small; the size needed is reported
  KeyDeleted,  // the key was deleted while open
  Failed,      // the store could not be read or written
};

class RegistryStore;

// An open key. Closing is destruction; a key deleted by anyone while open
// answers KeyDeleted.
class RegKey {
 public:
  RegKey() = default;

  bool IsOpen() const { return store_ != nullptr; }
  void Close() { store_ = nullptr; }

  // As the device reports it: with data null, only the size is given; when
  // *size is smaller than the value, *size becomes the size needed and the
  // result is MoreData, leaving data untouched. Never writes more than *size.
  RegResult QueryValue(std::u16string_view name, RegType* type, uint8_t* data, uint32_t* size) const;
  RegResult SetValue(std::u16string_view name, RegType type, const uint8_t* data, uint32_t size);
  RegResult DeleteValue(std::u16string_view name);

  // Typed conveniences over QueryValue and SetValue.
  std::optional<uint32_t> QueryDword(std::u16string_view name) const;
  std::optional<std::u16string> QueryString(std::u16string_view name) const;
  std::optional<std::vector<uint8_t>> QueryBinary(std::u16string_view name) const;
  RegResult SetDword(std::u16string_view name, uint32_t value);
  RegResult SetString(std::u16string_view name, std::u16string_view value);

  // Names of the values and of the direct subkeys, in name order.
  std::vector<std::u16string> ValueNames() const;
  std::vector<std::u16string> SubkeyNames() const;

 private:
  friend class RegistryStore;
  RegKey(RegistryStore* store, RegRoot root, std::string path) : store_(store), root_(root), path_(std::move(path)) {}

  RegistryStore* store_ = nullptr;
  RegRoot root_ = RegRoot::CurrentUser;
  std::string path_;  // UTF-8, components joined by '\', no leading or trailing separator
};

class RegistryStore {
 public:
  // Opens (creating when missing) the store in the given database file.
  // Throws std::runtime_error when the file cannot be opened.
  explicit RegistryStore(const std::filesystem::path& file);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // The device's store: registry.db in the device root.
  static std::unique_ptr<RegistryStore> OpenDevice();

  // Creates the key and any missing parents, or opens it when it exists.
  RegResult CreateKey(RegRoot root, std::u16string_view subkey, RegKey* out, bool* created = nullptr);
  RegResult OpenKey(RegRoot root, std::u16string_view subkey, RegKey* out);
  // Deletes the key with every key and value under it.
  RegResult DeleteKey(RegRoot root, std::u16string_view subkey);

 private:
  friend class RegKey;
  bool KeyExists(RegRoot root, const std::string& path);

  sqlite3* db_ = nullptr;
};

}  // namespace sirwand::platform
