/*
 * Serves bitmaps, strings and dialog templates from a registered folder, found by numeric id. A
 * module handle is the address of a folder record, and each load first looks that address up in
 * the registry, then builds a file name from the id. Strings and dialog texts are read from disk
 * again on each call, so an edited file takes effect at the next load. Failures return nullptr or
 * nullopt, with the last error telling a missing name from unusable data.
 */
#include "platform/resources.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "platform/drawing_objects.h"
#include "platform/utf.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// Resource files larger than this are not resources of a handheld program.
constexpr std::uintmax_t kMaxResourceBytes = 1 << 20;

struct ResourceFolder {
  std::filesystem::path path;
};

class ResourceFolders {
 public:
  HINSTANCE Add(const std::filesystem::path& folder) {
    std::lock_guard guard(mutex_);
    // The key is normalised by text alone, so "a/./b" and "a/b" share one handle, while a relative
    // and an absolute spelling of one folder get two.
    auto& entry = folders_[folder.lexically_normal()];
    if (!entry) entry = std::make_unique<ResourceFolder>(ResourceFolder{folder});
    return entry.get();
  }
  const ResourceFolder* Find(HINSTANCE module) {
    std::lock_guard guard(mutex_);
    // Compares addresses and never dereferences `module`, so a null or unknown handle just finds
    // nothing.
    for (const auto& [path, folder] : folders_) {
      if (folder.get() == module) return folder.get();
    }
    return nullptr;
  }

 private:
  std::mutex mutex_;
  std::map<std::filesystem::path, std::unique_ptr<ResourceFolder>> folders_;
};

// The process's resource folders live as long as the process.
ResourceFolders& Folders() {
  // Never deleted, so handles still resolve while other statics are destroyed at exit.
  static ResourceFolders* folders = new ResourceFolders;
  return *folders;
}

std::optional<std::filesystem::path> ResourceFile(HINSTANCE module, const std::string& name) {
  const ResourceFolder* folder = Folders().Find(module);
  std::error_code error;
  if (folder == nullptr || !std::filesystem::is_regular_file(folder->path / name, error)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  return folder->path / name;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::error_code error;
  // The size is checked before anything is read; a file of exactly 1048576 bytes still passes.
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxResourceBytes) {
    SetLastError(ERROR_RESOURCE_DATA_INVALID);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

HINSTANCE LoadResourceFolder(const std::filesystem::path& folder) { return Folders().Add(folder); }

HBITMAP LoadBitmap(HINSTANCE module, uint32_t id) {
  const auto file = ResourceFile(module, "bitmap-" + std::to_string(id) + ".png");
  if (!file) return nullptr;
  HBITMAP bitmap = LoadBitmapFile(file->string());
  if (bitmap == nullptr) SetLastError(ERROR_RESOURCE_DATA_INVALID);
  return bitmap;
}

std::optional<std::u16string> LoadString(HINSTANCE module, uint32_t id) {
  const auto file = ResourceFile(module, "strings.txt");
  if (!file) return std::nullopt;
  const auto text = ReadSmallFile(*file);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    uint32_t found = 0;
    // Lines that do not start with a number, such as blank ones and '#' comments, fail to parse
    // and are skipped. For "12 Hello" and id 12, `after` points at the space, one space is dropped
    // and "Hello" is returned; a second space would stay in the text. The first line with the id
    // wins.
    const auto [after, error] = std::from_chars(line.data(), line.data() + line.size(), found);
    if (error != std::errc() || found != id) continue;
    std::string_view value = line.substr(static_cast<size_t>(after - line.data()));
    if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return Utf8ToUtf16(value);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return std::nullopt;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, uint32_t id) {
  const auto file = ResourceFile(module, "dialog-" + std::to_string(id) + ".dlg");
  if (!file) return std::nullopt;
  const auto text = ReadSmallFile(*file);
  if (!text) return std::nullopt;
  DialogTemplate parsed;
  std::string error;
  // The parser's message is dropped; callers learn only that the data is invalid.
  if (!ParseDialogTemplate(*text, &parsed, &error)) {
    SetLastError(ERROR_RESOURCE_DATA_INVALID);
    return std::nullopt;
  }
  return parsed;
}

}  // namespace sirwand::platform
