/*
 * Finds the loaded library by asking the dynamic loader which file holds one of its own functions,
 * and derives the device path and resource folder from it.
 */
#include "inputmethod/library_files.h"

#include <dlfcn.h>

#include "inputmethod/im_ids.h"
#include "platform/device_folder.h"
#include "platform/utf.h"

namespace sirwand::inputmethod {

std::optional<std::filesystem::path> LibraryFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&LibraryFile), &info) == 0 || info.dli_fname == nullptr) {
    return std::nullopt;
  }
  std::error_code error;
  const auto file = std::filesystem::canonical(info.dli_fname, error);
  if (error) return std::nullopt;
  return file;
}

std::u16string LibraryDevicePath() {
  const auto file = LibraryFile();
  std::error_code error;
  // Both paths are canonical, so a symbolic link in either can't spoil the comparison.
  const auto root = std::filesystem::canonical(platform::DeviceRoot(), error);
  if (!file || error) return kLibraryPath;
  const auto relative = file->lexically_relative(root);
  // A leading ".." means the file lies outside the root; an empty result means no relative path
  // exists.
  if (relative.empty() || *relative.begin() == "..") return kLibraryPath;
  std::u16string path;
  for (const auto& part : relative) path += u"\\" + platform::Utf8ToUtf16(part.string());
  return path;
}

std::filesystem::path ResourceFolder() {
  const auto file = LibraryFile();
  if (!file) return {};
  return file->parent_path() / file->stem();
}

}  // namespace sirwand::inputmethod
