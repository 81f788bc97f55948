/*
 * Installs a cabinet package on the device and removes it again by a text record. InstallPackage
 * first checks the cabinet against its manifest, then lays out folders, files, registry values and
 * shortcuts, with calls to the package's setup library before and after. A single failure in that
 * stage is counted and does not stop the rest. What was really made goes into a Record, which
 * FormatRecord writes and ParseRecord reads back. RemovePackage takes what it deletes from that
 * record, so a thing not recorded stays on the device.
 */
#include "devicesetup/installer/package_installer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "devicesetup/packages/cabinet.h"
#include "devicesetup/packages/manifest.h"
#include "devicesetup/setup_library/setup_exports.h"
#include "platform/binary_file.h"
#include "platform/com_types.h"
#include "platform/device_files.h"
#include "platform/device_folder.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace sirwand::devicesetup {
namespace {

namespace pf = platform;

constexpr char kRecordFile[] = "installed.txt";
// The setup library is kept under this fixed name, whatever the package calls it, so that the
// removal can find it.
constexpr char kKeptSetupLibrary[] = "setup.dll";

std::u16string U16(const std::string& text) { return pf::Utf8ToUtf16(text); }

// Adds a backslash only where the folder does not end in one, as the root "\" does.
std::string Join(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// ParseRecord accepts a value only if its root is known here, which is why RemovePackage can use
// the result without a test.
std::optional<pf::RegRoot> RootOf(const std::string& name) {
  if (name == "HKLM") return pf::RegRoot::LocalMachine;
  if (name == "HKCU") return pf::RegRoot::CurrentUser;
  if (name == "HKCR") return pf::RegRoot::ClassesRoot;
  return std::nullopt;
}

// True for a program's file name (".exe", in any case).
bool IsProgramName(const std::string& path) {
  // Without this test the subtraction below would wrap around for a shorter path.
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".exe";
}

// Writes a file whole: beside its place first, then put in its place in one
// step, so that a failed write leaves the old file as it was, and a file in
// use (open without sharing, or a loaded library) is left alone.
bool WriteDeviceFile(const std::string& path, const std::string& bytes) {
  // Opens the existing file for writing with no sharing, as a test only. "Not found" is the one
  // failure that lets the write go on; with any other the file is taken to be in use or out of
  // reach.
  pf::HANDLE probe = pf::CreateFile(U16(path), pf::GENERIC_WRITE, 0, pf::OPEN_EXISTING);
  if (probe != pf::INVALID_HANDLE_VALUE) {
    pf::CloseHandle(probe);
  } else if (pf::GetLastError() != pf::ERROR_FILE_NOT_FOUND) {
    return false;
  }
  // In the same folder as its target, so that the rename does not have to move the file elsewhere.
  const std::string partial = path + ".partial";
  pf::HANDLE file = pf::CreateFile(U16(partial), pf::GENERIC_WRITE, 0, pf::CREATE_ALWAYS);
  if (file == pf::INVALID_HANDLE_VALUE) return false;
  uint32_t done = 0;
  const bool written = pf::WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
  pf::CloseHandle(file);
  const auto from = pf::ResolveDevicePath(partial);
  const auto to = pf::ResolveDevicePath(path);
  std::error_code error;
  // The byte count is compared as well, so a write that ended early never replaces the old file.
  if (written && done == bytes.size() && from && to) {
    // A program is laid out runnable, as the device starts programs by
    // their file: without it an installed program could not be started.
    if (IsProgramName(path)) {
      std::filesystem::permissions(*from,
                                   std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                       std::filesystem::perms::others_exec,
                                   std::filesystem::perm_options::add, error);
    }
    // Comes after the permissions, so a program does not appear in its place before it can be run.
    if (!error) std::filesystem::rename(*from, *to, error);
    if (!error) return true;
  }
  pf::DeleteFile(U16(partial));
  return false;
}

// Gives nullopt for a path that does not resolve and for a failed read alike; the callers do not
// learn which it was.
std::optional<std::string> ReadDeviceFile(const std::string& path, uint64_t limit) {
  const auto host = pf::ResolveDevicePath(path);
  std::vector<uint8_t> bytes;
  if (!host || !pf::ReadWholeFile(*host, bytes, nullptr, limit)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// Makes every missing folder of a device folder, adding those it made to
// `made` (parents first).
bool MakeFolders(const std::string& folder, std::vector<std::string>* made) {
  // Starts after the leading backslash and tests one longer prefix each round: "\A\B" gives "\A"
  // and then "\A\B".
  size_t at = 1;
  while (at <= folder.size()) {
    size_t end = folder.find('\\', at);
    if (end == std::string::npos) end = folder.size();
    const std::string prefix = folder.substr(0, end);
    at = end + 1;
    // A doubled or trailing backslash gives a prefix that ends in one, which names no new folder.
    if (prefix.empty() || prefix.back() == '\\') continue;
    const uint32_t attributes = pf::GetFileAttributes(U16(prefix));
    if (attributes == pf::FILE_ATTRIBUTE_DIRECTORY) continue;
    // Something other than a folder in the way ends the walk. Folders made up to then are already
    // in the list, so the caller can still record them.
    if (attributes != pf::INVALID_FILE_ATTRIBUTES || !pf::CreateDirectory(U16(prefix))) return false;
    made->push_back(prefix);
  }
  return true;
}

// The record of one installation, as "installed.txt" holds it.
struct Record {
  std::string install_folder;
  std::vector<std::string> files;
  std::vector<ManifestValue> values;  // root, key, name
  std::vector<std::string> folders;   // made by the installation, parents first
};

// One line per item with '|' between its parts. A value's type and data are left out, as the
// removal needs only its root, key and name.
std::string FormatRecord(const Record& record) {
  std::string text = "install-folder|" + record.install_folder + "\n";
  for (const auto& file : record.files) text += "file|" + file + "\n";
  for (const auto& value : record.values) text += "value|" + value.root + "|" + value.key + "|" + value.name + "\n";
  for (const auto& folder : record.folders) text += "folder|" + folder + "\n";
  return text;
}

// Strict on purpose of deletion: one line that is not understood voids the whole record, so no
// removal runs on half of it.
std::optional<Record> ParseRecord(const std::string& text) {
  Record record;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> f;
    size_t from = 0;
    for (;;) {
      // Splits at each bar and keeps empty parts: "value|HKLM|Key|" gives four fields, the last an
      // empty value name.
      const size_t bar = line.find('|', from);
      f.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    // Every path the removal touches is checked as at installation.
    if (f[0] == "install-folder" && f.size() == 2 && IsDeviceFolder(f[1])) {
      record.install_folder = f[1];
    } else if (f[0] == "file" && f.size() == 2 && IsDeviceFolder(f[1])) {
      record.files.push_back(f[1]);
    } else if (f[0] == "value" && f.size() == 4 && RootOf(f[1])) {
      record.values.push_back({f[1], f[2], f[3], "", ""});
    } else if (f[0] == "folder" && f.size() == 2 && IsDeviceFolder(f[1])) {
      record.folders.push_back(f[1]);
    } else {
      return std::nullopt;
    }
  }
  return record;
}

// The setup library of an installation, loaded for one installation or one
// removal (its exports are optional, as for any package).
class SetupLibrary {
 public:
  // A failed load leaves the module null; Find then gives null for every name, just as for an
  // export that is absent.
  explicit SetupLibrary(const std::string& path) : module_(pf::LoadLibrary(U16(path))) {}
  ~SetupLibrary() {
    if (module_ != nullptr) pf::FreeLibrary(module_);
  }
  // A copy would free the same module a second time.
  SetupLibrary(const SetupLibrary&) = delete;
  SetupLibrary& operator=(const SetupLibrary&) = delete;

  bool loaded() const { return module_ != nullptr; }
  template <typename Function>
  Function Find(const char* name) const {
    return module_ == nullptr ? nullptr : reinterpret_cast<Function>(pf::GetProcAddress(module_, name));
  }

 private:
  pf::HMODULE module_;
};

std::string RecordFolder(const std::string& name) { return pf::Utf16ToUtf8(kRecordFolder) + "\\" + name; }

// The caller may pass no message string, in which case the reason is dropped.
void Refuse(std::string* message, const std::string& why) {
  if (message != nullptr) *message = why;
}

// Counts what could not be laid out, by kind; the setup library's exit call receives the five
// numbers.
struct Failures {
  uint16_t folders = 0, files = 0, keys = 0, values = 0, shortcuts = 0;
};

}  // namespace

// Runs in fixed stages: check the package, keep and ask the setup library, lay everything out,
// register, tell the setup library the counts, and write the record. Refusals come before the
// layout, except when the final record cannot be written.
InstallerResult InstallPackage(const std::u16string& package, std::string* message) {
  // Everything is read and checked before anything is written.
  const auto host = pf::ResolveDevicePath(package);
  if (!host) {
    Refuse(message, "the package path leaves the device folder");
    return InstallerResult::kRefused;
  }
  std::string why;
  const auto files = ReadCabinet(*host, &why);
  if (!files) {
    Refuse(message, why);
    return InstallerResult::kRefused;
  }
  const auto packed = std::find_if(files->begin(), files->end(),
                                   [](const CabinetFile& file) { return file.name == kPackedManifestName; });
  if (packed == files->end()) {
    Refuse(message, "the package has no manifest");
    return InstallerResult::kRefused;
  }
  const auto manifest = ParseManifest(packed->bytes, ManifestForm::kPacked, &why);
  if (!manifest) {
    Refuse(message, "the package's manifest is refused: " + why);
    return InstallerResult::kRefused;
  }
  std::vector<const CabinetFile*> contents;
  for (const ManifestFile& listed : manifest->files) {
    const auto found =
        std::find_if(files->begin(), files->end(), [&](const CabinetFile& file) { return file.name == listed.name; });
    // The missing file and the size are tested before the hash, so the hash is computed only for a
    // file that could match.
    if (found == files->end() || found->bytes.size() != listed.size || Sha256Hex(found->bytes) != listed.sha256) {
      Refuse(message, "the package is damaged: " + listed.name);
      return InstallerResult::kRefused;
    }
    // Kept in the manifest's order, so contents[i] holds the bytes of files[i] in the loop below.
    // The pointers lead into the cabinet's list, which must stay unchanged until then.
    contents.push_back(&*found);
  }
  const CabinetFile* setup = nullptr;
  if (!manifest->setup_library.name.empty()) {
    const ManifestFile& listed = manifest->setup_library;
    const auto found =
        std::find_if(files->begin(), files->end(), [&](const CabinetFile& file) { return file.name == listed.name; });
    if (found == files->end() || found->bytes.size() != listed.size || Sha256Hex(found->bytes) != listed.sha256) {
      Refuse(message, "the package's setup library is missing or damaged: " + listed.name);
      return InstallerResult::kRefused;
    }
    setup = &*found;
  }

  const std::string record_folder = RecordFolder(manifest->name);
  // The mere presence of the record file decides what the setup library is told; its contents need
  // not be readable for that.
  const bool previously_installed =
      pf::GetFileAttributes(U16(Join(record_folder, kRecordFile))) != pf::INVALID_FILE_ATTRIBUTES;
  std::optional<Record> previous;
  if (previously_installed) {
    if (auto text = ReadDeviceFile(Join(record_folder, kRecordFile), 1 << 20)) previous = ParseRecord(*text);
  }
  Record record;
  record.install_folder = manifest->install_folder;
  // These folders exist by now, so MakeFolders will not report them again. Without the copy, a
  // reinstallation would forget that the package made them.
  if (previous) record.folders = previous->folders;
  // Folders made for the record itself are not recorded; RemovePackage deletes the record folder
  // separately.
  std::vector<std::string> ignored;
  if (!MakeFolders(record_folder, &ignored)) {
    Refuse(message, "cannot make the record folder " + record_folder);
    return InstallerResult::kRefused;
  }

  // Declared outside the block so that the library stays loaded from its first call to its last.
  std::unique_ptr<SetupLibrary> library;
  if (setup != nullptr) {
    const std::string kept = Join(record_folder, kKeptSetupLibrary);
    if (!WriteDeviceFile(kept, setup->bytes)) {
      Refuse(message, "cannot keep the setup library (in use?)");
      return InstallerResult::kRefused;
    }
    library = std::make_unique<SetupLibrary>(kept);
    if (!library->loaded()) {
      Refuse(message, "the setup library does not load");
      return InstallerResult::kRefused;
    }
  }
  const std::u16string install_folder = U16(manifest->install_folder);
  if (library) {
    if (auto init = library->Find<InstallInitFunction>(kInstallInitExport)) {
      // Asked before any folder, file or value of the package is laid out. A library without this
      // export counts as agreeing.
      if (init(0, 1, previously_installed ? 1 : 0, install_folder.c_str()) != kSetupContinue) {
        Refuse(message, "the setup library cancelled the installation");
        return InstallerResult::kCancelled;
      }
    }
  }

  Failures failed;
  // Records the folders that were made even when a deeper one failed. The search avoids a double
  // entry for a folder of the earlier record that had vanished and is made again.
  auto add_folder = [&](const std::string& folder) {
    std::vector<std::string> made;
    const bool ok = MakeFolders(folder, &made);
    for (const auto& one : made) {
      if (std::find(record.folders.begin(), record.folders.end(), one) == record.folders.end()) {
        record.folders.push_back(one);
      }
    }
    if (!ok) ++failed.folders;
    return ok;
  };
  add_folder(manifest->install_folder);
  for (size_t i = 0; i < manifest->files.size(); ++i) {
    const ManifestFile& file = manifest->files[i];
    const std::string path = Join(file.folder, file.name);
    // If the folder fails, the write is not tried, and the case counts both as a failed folder and
    // as a failed file.
    if (!add_folder(file.folder) || !WriteDeviceFile(path, contents[i]->bytes)) {
      ++failed.files;
      continue;
    }
    // Recorded only after a successful write, so a file that could not be replaced is not claimed
    // by this installation.
    record.files.push_back(path);
  }
  auto store = pf::RegistryStore::OpenDevice();
  for (const ManifestValue& value : manifest->values) {
    pf::RegKey key;
    if (store->CreateKey(*RootOf(value.root), U16(value.key), &key) != pf::RegResult::Success) {
      ++failed.keys;
      continue;
    }
    // Only the type "dword" is stored as a number; any other goes in as a string.
    const pf::RegResult written =
        value.type == "dword" ? key.SetDword(U16(value.name), static_cast<uint32_t>(std::stoul(value.data)))
                              : key.SetString(U16(value.name), U16(value.data));
    if (written != pf::RegResult::Success) {
      ++failed.values;
      continue;
    }
    record.values.push_back(value);
  }
  for (const ManifestShortcut& shortcut : manifest->shortcuts) {
    // A shortcut file: the length of its target, '#', and the target.
    const std::string path = Join(shortcut.folder, shortcut.name);
    // The quotes count toward the length: the 14 characters of \Windows\a.exe become 16, and the
    // file holds 16#"\Windows\a.exe".
    const std::string target = "\"" + shortcut.target + "\"";
    if (!add_folder(shortcut.folder) || !WriteDeviceFile(path, std::to_string(target.size()) + "#" + target)) {
      ++failed.shortcuts;
      continue;
    }
    // Listed with the ordinary files, so the removal deletes shortcuts in the same loop.
    record.files.push_back(path);
  }
  // Registered before Install_Exit, so that the class key exists there.
  for (const std::string& name : manifest->registered) {
    const auto listed = std::find_if(manifest->files.begin(), manifest->files.end(),
                                     [&](const ManifestFile& file) { return file.name == name; });
    const pf::HMODULE module = pf::LoadLibrary(U16(Join(listed->folder, listed->name)));
    if (module == nullptr) continue;
    if (auto registration =
            reinterpret_cast<pf::DllRegisterServerFunction>(pf::GetProcAddress(module, "DllRegisterServer"))) {
      registration();
    }
    pf::FreeLibrary(module);
  }
  if (library) {
    if (auto exit = library->Find<InstallExitFunction>(kInstallExitExport)) {
      // Runs after registration and with the final counts, since nothing later adds a failure.
      exit(0, install_folder.c_str(), failed.folders, failed.files, failed.keys, failed.values, failed.shortcuts);
    }
  }
  if (previous) {
    // Files of the earlier installation that this one did not write stay in the record, so a later
    // removal still deletes them.
    for (const auto& file : previous->files) {
      if (std::find(record.files.begin(), record.files.end(), file) == record.files.end()) record.files.push_back(file);
    }
  }
  // Written last, when the lists are complete. If this fails, the answer is a refusal although the
  // package is laid out.
  if (!WriteDeviceFile(Join(record_folder, kRecordFile), FormatRecord(record))) {
    Refuse(message, "installed, but the record could not be written");
    return InstallerResult::kRefused;
  }
  // Failures change only the message; the result is still kDone.
  const unsigned total = failed.folders + failed.files + failed.keys + failed.values + failed.shortcuts;
  if (message != nullptr) *message = total == 0 ? "installed" : "installed with " + std::to_string(total) + " failures";
  return InstallerResult::kDone;
}

// Undoes an installation in this order: ask the setup library, delete files, values and empty
// folders, tell the library, then delete the kept library and the record.
InstallerResult RemovePackage(const std::string& name, std::string* message) {
  // The name becomes a folder name. With no separators allowed and "." and ".." turned down, the
  // path stays directly below the record folder.
  if (name.empty() || name.size() > 64 ||
      !std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
      }) ||
      name == "." || name == "..") {
    Refuse(message, "no such package name: " + name);
    return InstallerResult::kRefused;
  }
  const std::string record_folder = RecordFolder(name);
  const auto text = ReadDeviceFile(Join(record_folder, kRecordFile), 1 << 20);
  if (!text) {
    Refuse(message, "the package " + name + " is not installed");
    return InstallerResult::kRefused;
  }
  const auto record = ParseRecord(*text);
  // Nothing has been touched up to here, so a damaged record leaves the device as it was.
  if (!record) {
    Refuse(message, "the record of " + name + " is damaged");
    return InstallerResult::kRefused;
  }
  const std::string kept = Join(record_folder, kKeptSetupLibrary);
  const bool has_setup = pf::GetFileAttributes(U16(kept)) != pf::INVALID_FILE_ATTRIBUTES;
  {
    // Lives only in this block: the library has to be unloaded before its file is deleted below.
    std::unique_ptr<SetupLibrary> library;
    if (has_setup) library = std::make_unique<SetupLibrary>(kept);
    const std::u16string install_folder = U16(record->install_folder);
    if (library) {
      if (auto init = library->Find<UninstallInitFunction>(kUninstallInitExport)) {
        // Comes before the first deletion, so after a cancelled removal the record is still there
        // for another try.
        if (init(0, install_folder.c_str()) != kSetupContinue) {
          Refuse(message, "the setup library cancelled the removal");
          return InstallerResult::kCancelled;
        }
      }
    }
    unsigned left = 0;
    for (const auto& file : record->files) {
      // A file that is already gone is no failure; only one that still exists or cannot be reached
      // counts as left.
      if (!pf::DeleteFile(U16(file)) && pf::GetLastError() != pf::ERROR_FILE_NOT_FOUND) ++left;
    }
    auto store = pf::RegistryStore::OpenDevice();
    for (const auto& value : record->values) {
      pf::RegKey key;
      // Opens the key and does not create it, so a key that has vanished is not brought back. Only
      // the recorded value is deleted, as other programs may use the same key.
      if (store->OpenKey(*RootOf(value.root), U16(value.key), &key) == pf::RegResult::Success) {
        key.DeleteValue(U16(value.name));
      }
    }
    // Parents were recorded first, so the walk goes backward: "\A\B" must go before "\A" can be
    // empty.
    for (auto folder = record->folders.rbegin(); folder != record->folders.rend(); ++folder) {
      if (const auto host = pf::ResolveDevicePath(*folder)) {
        std::error_code error;
        // A folder that holds anything else stays, as its contents may belong to the user or to
        // another package.
        if (std::filesystem::is_empty(*host, error) && !error) std::filesystem::remove(*host, error);
      }
    }
    if (library) {
      // Called when files and values are gone, but while the library is still loaded.
      if (auto exit = library->Find<UninstallExitFunction>(kUninstallExitExport)) exit(0);
    }
    if (message != nullptr) *message = left == 0 ? "removed" : "removed; " + std::to_string(left) + " files in use stay";
  }
  pf::DeleteFile(U16(kept));
  pf::DeleteFile(U16(Join(record_folder, kRecordFile)));
  if (const auto host = pf::ResolveDevicePath(record_folder)) {
    std::error_code error;
    // Removes the folder only if it is empty; an error here is ignored and the removal still
    // counts as done.
    std::filesystem::remove(*host, error);
  }
  return InstallerResult::kDone;
}

}  // namespace sirwand::devicesetup
