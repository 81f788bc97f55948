/*
 * Stores a registry in one SQLite file, with a row in keys for a key path and a row in vals for a
 * value. RegistryStore opens the file and creates, opens and deletes keys; the RegKey it hands out
 * keeps a pointer to the store with a root and a path, so it must not outlive the store. Changes
 * run in a WriteTransaction that rolls back on an early return. A key may be deleted while a
 * RegKey still names it, so QueryValue, SetValue and DeleteValue can answer KeyDeleted. The typed
 * readers and setters go through QueryValue and SetValue.
 */
#include "platform/registry.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

#include "platform/device_folder.h"
#include "platform/device_system.h"
#include "platform/utf.h"

namespace sirwand::platform {
namespace {

constexpr int kBusyTimeoutMs = 10000;

// NOCASE in the primary keys makes "Software" and "SOFTWARE" one key, for ASCII letters only. No
// foreign key ties vals to keys, so the code itself must keep values from being left without a
// key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY(root, path));"
    "CREATE TABLE IF NOT EXISTS vals("
    " root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL, data BLOB, PRIMARY KEY(root, path, name));";

// One prepared statement; finalised on scope exit.
class Statement {
 public:
  // A statement that cannot be prepared is kept as null; the Bind calls then do nothing and Step
  // returns SQLITE_ERROR, so checking Step is enough.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes: callers pass temporaries such as
    // Utf16ToUtf8(name), which are gone before Step runs.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int index, const uint8_t* data, uint32_t size) {
    // For size 0 a non-null pointer is handed over, because SQLite binds NULL rather than an empty
    // blob for a null one.
    if (stmt_) sqlite3_bind_blob(stmt_, index, size ? data : reinterpret_cast<const uint8_t*>(""), static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A write transaction taken at once (BEGIN IMMEDIATE), so two writers never
// deadlock upgrading read locks; rolled back unless committed.
class WriteTransaction {
 public:
  // SQLite refuses BEGIN inside an open transaction, so a method that holds one must not call
  // another that starts one on the same connection.
  explicit WriteTransaction(sqlite3* db) : db_(db) {
    ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteTransaction() {
    if (ok_ && !committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  bool ok() const { return ok_; }
  bool Commit() {
    // A failed COMMIT leaves committed_ false, so the destructor still rolls back.
    committed_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return committed_;
  }

 private:
  sqlite3* db_;
  bool ok_ = false;
  bool committed_ = false;
};

// "A\\B\" -> "A\B": components joined by one backslash.
std::string NormaliseKeyPath(std::u16string_view subkey) {
  const std::string raw = Utf16ToUtf8(subkey);
  std::string path;
  size_t start = 0;
  while (start <= raw.size()) {
    size_t end = raw.find('\\', start);
    if (end == std::string::npos) end = raw.size();
    // Skipping empty components gives a key one spelling, which the path comparisons in SQL depend
    // on.
    if (end > start) {
      if (!path.empty()) path += '\\';
      path.append(raw, start, end - start);
    }
    start = end + 1;
  }
  return path;
}

// The step through uint32_t keeps the id from turning negative: a root value with its top bit set
// is not sign-extended to 64 bits.
int64_t RootId(RegRoot root) { return static_cast<int64_t>(static_cast<uint32_t>(root)); }

// Selects the key itself and everything below it: (root, path, path + '\').
constexpr const char* kSubtreeCondition =
    "root = ?1 AND (path = ?2 OR substr(path, 1, length(?3)) = ?3 COLLATE NOCASE)";

}  // namespace

RegistryStore::RegistryStore(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // The text belongs to the connection, so it is copied before the close. A destructor does not
    // run when its constructor throws, which is why the handle is closed here.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the registry store " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Write-ahead logging lets readers go on while another process writes.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  WriteTransaction transaction(db_);
  if (!transaction.ok() || sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      !transaction.Commit()) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot prepare the registry store " + file.string() + ": " + message);
  }
}

RegistryStore::~RegistryStore() { sqlite3_close(db_); }

std::unique_ptr<RegistryStore> RegistryStore::OpenDevice() {
  const std::filesystem::path file = DeviceRoot() / "registry.db";
  std::error_code ec;
  // Asked before the store is built, because opening creates the file. The delivered values are
  // thus not written again over an existing store.
  const bool fresh = !std::filesystem::exists(file, ec);
  auto store = std::make_unique<RegistryStore>(file);
  // A new device comes with the values its system is delivered with.
  if (fresh) {
    RegKey touch;
    if (store->CreateKey(RegRoot::LocalMachine, kTouchDriverKey, &touch) == RegResult::Success) {
      touch.SetString(kTouchDriverNameValue, kPlainTouchDriver);
    }
  }
  return store;
}

bool RegistryStore::KeyExists(RegRoot root, const std::string& path) {
  if (path.empty()) return true;  // the roots always exist
  Statement select(db_, "SELECT 1 FROM keys WHERE root = ?1 AND path = ?2");
  select.Bind(1, RootId(root)).Bind(2, path);
  return select.Step() == SQLITE_ROW;
}

RegResult RegistryStore::CreateKey(RegRoot root, std::u16string_view subkey, RegKey* out, bool* created) {
  const std::string path = NormaliseKeyPath(subkey);
  bool isNew = false;
  // An empty path means the root itself, which has no row and is never reported as created.
  if (!path.empty()) {
    WriteTransaction transaction(db_);
    if (!transaction.ok()) return RegResult::Failed;
    Statement insert(db_, "INSERT OR IGNORE INTO keys(root, path) VALUES(?1, ?2)");
    if (!insert.ok()) return RegResult::Failed;
    // Every parent exists too, as when the key was made one level at a time.
    for (size_t end = path.find('\\'); ; end = path.find('\\', end + 1)) {
      // For "A\B\C" the loop inserts "A", then "A\B", then "A\B\C"; at the last one `end` is npos
      // and substr takes the whole path.
      const std::string prefix = path.substr(0, end);
      // A stepped statement must be reset before new values can be bound.
      sqlite3_reset(insert.get());
      insert.Bind(1, RootId(root)).Bind(2, prefix);
      if (insert.Step() != SQLITE_DONE) return RegResult::Failed;
      if (end == std::string::npos) {
        // Counts the last insert only, the key itself: INSERT OR IGNORE changes 0 rows when it was
        // there already.
        isNew = sqlite3_changes(db_) > 0;
        break;
      }
    }
    if (!transaction.Commit()) return RegResult::Failed;
  }
  if (created) *created = isNew;
  if (out) *out = RegKey(this, root, path);
  return RegResult::Success;
}

RegResult RegistryStore::OpenKey(RegRoot root, std::u16string_view subkey, RegKey* out) {
  const std::string path = NormaliseKeyPath(subkey);
  if (!KeyExists(root, path)) return RegResult::NotFound;
  if (out) *out = RegKey(this, root, path);
  return RegResult::Success;
}

RegResult RegistryStore::DeleteKey(RegRoot root, std::u16string_view subkey) {
  const std::string path = NormaliseKeyPath(subkey);
  if (path.empty()) return RegResult::Failed;  // a root cannot be deleted
  WriteTransaction transaction(db_);
  if (!transaction.ok()) return RegResult::Failed;
  // Looked up inside the transaction, so no other process can delete the key between this check
  // and the DELETE.
  if (!KeyExists(root, path)) return RegResult::NotFound;
  for (const char* table : {"keys", "vals"}) {
    const std::string sql = std::string("DELETE FROM ") + table + " WHERE " + kSubtreeCondition;
    Statement remove(db_, sql.c_str());
    // The trailing backslash limits the match to real descendants: deleting "A\B" takes "A\B\C"
    // with it but leaves "A\BC".
    remove.Bind(1, RootId(root)).Bind(2, path).Bind(3, path + '\\');
    if (remove.Step() != SQLITE_DONE) return RegResult::Failed;
  }
  return transaction.Commit() ? RegResult::Success : RegResult::Failed;
}

RegResult RegKey::QueryValue(std::u16string_view name, RegType* type, uint8_t* data, uint32_t* size) const {
  if (!store_) return RegResult::Failed;
  Statement select(store_->db_, "SELECT type, data FROM vals WHERE root = ?1 AND path = ?2 AND name = ?3");
  select.Bind(1, RootId(root_)).Bind(2, path_).Bind(3, Utf16ToUtf8(name));
  const int step = select.Step();
  if (step != SQLITE_ROW) {
    if (step != SQLITE_DONE) return RegResult::Failed;
    // With no row found, the key is looked up to tell a missing value from a deleted key.
    return store_->KeyExists(root_, path_) ? RegResult::NotFound : RegResult::KeyDeleted;
  }
  const uint32_t stored = static_cast<uint32_t>(sqlite3_column_bytes(select.get(), 1));
  if (type) *type = static_cast<RegType>(sqlite3_column_int64(select.get(), 0));
  if (data == nullptr) {
    if (size) *size = stored;
    return RegResult::Success;
  }
  if (size == nullptr) return RegResult::Failed;
  // A buffer that is too small gets no bytes, only the size needed: 4 bytes offered for 10 stored
  // sets *size to 10.
  if (*size < stored) {
    *size = stored;
    return RegResult::MoreData;
  }
  // SQLite returns a null pointer for an empty blob, which memcpy must not be given.
  if (stored) std::memcpy(data, sqlite3_column_blob(select.get(), 1), stored);
  *size = stored;
  return RegResult::Success;
}

RegResult RegKey::SetValue(std::u16string_view name, RegType type, const uint8_t* data, uint32_t size) {
  if (!store_ || (data == nullptr && size != 0)) return RegResult::Failed;
  WriteTransaction transaction(store_->db_);
  if (!transaction.ok()) return RegResult::Failed;
  // Without this check, a write through an old RegKey would leave a value under a deleted key, and
  // it would show up if the key were created again.
  if (!store_->KeyExists(root_, path_)) return RegResult::KeyDeleted;
  // Names match without regard to case, so writing "name" over "Name" replaces that row, and the
  // new spelling stays.
  Statement upsert(store_->db_, "INSERT OR REPLACE INTO vals(root, path, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)");
  upsert.Bind(1, RootId(root_)).Bind(2, path_).Bind(3, Utf16ToUtf8(name)).Bind(4, static_cast<int64_t>(type));
  upsert.BindBlob(5, data, size);
  if (upsert.Step() != SQLITE_DONE) return RegResult::Failed;
  return transaction.Commit() ? RegResult::Success : RegResult::Failed;
}

RegResult RegKey::DeleteValue(std::u16string_view name) {
  if (!store_) return RegResult::Failed;
  WriteTransaction transaction(store_->db_);
  if (!transaction.ok()) return RegResult::Failed;
  if (!store_->KeyExists(root_, path_)) return RegResult::KeyDeleted;
  Statement remove(store_->db_, "DELETE FROM vals WHERE root = ?1 AND path = ?2 AND name = ?3");
  remove.Bind(1, RootId(root_)).Bind(2, path_).Bind(3, Utf16ToUtf8(name));
  if (remove.Step() != SQLITE_DONE) return RegResult::Failed;
  const bool removed = sqlite3_changes(store_->db_) > 0;
  if (!transaction.Commit()) return RegResult::Failed;
  return removed ? RegResult::Success : RegResult::NotFound;
}

std::optional<std::vector<uint8_t>> RegKey::QueryBinary(std::u16string_view name) const {
  uint32_t size = 0;
  if (QueryValue(name, nullptr, nullptr, &size) != RegResult::Success) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (QueryValue(name, nullptr, bytes.data(), &size) != RegResult::Success) return std::nullopt;
  // Another process may change the value between the two calls: a longer one fails above with
  // MoreData, a shorter one is cut to its real size here.
  bytes.resize(size);
  return bytes;
}

std::optional<uint32_t> RegKey::QueryDword(std::u16string_view name) const {
  uint8_t bytes[4] = {};
  uint32_t size = sizeof bytes;
  RegType type = RegType::None;
  // The size test turns away shorter values, which fit the buffer and so are read with success.
  if (QueryValue(name, &type, bytes, &size) != RegResult::Success || type != RegType::Dword || size != 4)
    return std::nullopt;
  // Little-endian whatever the host: the bytes 78 56 34 12 read as 0x12345678.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

std::optional<std::u16string> RegKey::QueryString(std::u16string_view name) const {
  RegType type = RegType::None;
  uint32_t size = 0;
  if (QueryValue(name, &type, nullptr, &size) != RegResult::Success || type != RegType::String) return std::nullopt;
  auto bytes = QueryBinary(name);
  if (!bytes) return std::nullopt;
  std::u16string text;
  // Takes whole pairs only, so an odd last byte is dropped: 41 00 42 00 43 gives "AB". Stored
  // terminators are stripped afterwards.
  for (size_t i = 0; i + 1 < bytes->size(); i += 2)
    text += static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

RegResult RegKey::SetDword(std::u16string_view name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return SetValue(name, RegType::Dword, bytes, sizeof bytes);
}

RegResult RegKey::SetString(std::u16string_view name, std::u16string_view value) {
  std::vector<uint8_t> bytes;
  // The terminator is stored and counted in the size: "A" becomes the 4 bytes 41 00 00 00.
  bytes.reserve((value.size() + 1) * 2);
  for (char16_t unit : value) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return SetValue(name, RegType::String, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<std::u16string> RegKey::ValueNames() const {
  std::vector<std::u16string> names;
  if (!store_) return names;
  Statement select(store_->db_, "SELECT name FROM vals WHERE root = ?1 AND path = ?2 ORDER BY name COLLATE NOCASE");
  select.Bind(1, RootId(root_)).Bind(2, path_);
  while (select.Step() == SQLITE_ROW)
    names.push_back(Utf8ToUtf16(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0))));
  return names;
}

std::vector<std::u16string> RegKey::SubkeyNames() const {
  std::vector<std::u16string> names;
  if (!store_) return names;
  // The backslash keeps "AB" from passing as a child of "A". For a root the prefix is empty, so
  // the paths without a backslash are its children.
  const std::string prefix = path_.empty() ? std::string() : path_ + '\\';
  // For the key "A", the path "A\B" yields the child "B", while "A\B\C" leaves "B\C", whose
  // backslash rules it out. The result of substr carries no column collation, hence the explicit
  // COLLATE NOCASE.
  Statement select(store_->db_,
                   "SELECT substr(path, length(?2) + 1) AS child FROM keys WHERE root = ?1 AND"
                   " substr(path, 1, length(?2)) = ?2 COLLATE NOCASE AND length(path) > length(?2) AND"
                   " instr(substr(path, length(?2) + 1), '\\') = 0 ORDER BY child COLLATE NOCASE");
  select.Bind(1, RootId(root_)).Bind(2, prefix);
  while (select.Step() == SQLITE_ROW)
    names.push_back(Utf8ToUtf16(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0))));
  return names;
}

}  // namespace sirwand::platform
