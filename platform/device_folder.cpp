/*
 * Turns paths written for the handheld into host paths under a root folder. ResolveUnderRoot
 * splits the path and settles ".." on the text alone, walks the parts down from the root while
 * matching existing names, then compares the real location with the root. The ResolveDevicePath
 * overloads hand it DeviceRoot, which is read anew on each call, so nothing is kept between calls.
 */
#include "platform/device_folder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/utf.h"

namespace sirwand::platform {
namespace fs = std::filesystem;

namespace {

// Folds A to Z only, so names that differ in the case of other letters stay different.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The name of an existing entry of `folder` that matches `name` regardless of
// case; an exact match wins.
std::string MatchExisting(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return name;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringAsciiCase(entry, name)) return entry;
  }
  // With no match, or a folder that cannot be listed, the given name goes back so that the caller
  // can still create it.
  return name;
}

// Compares whole components, not characters: "/data/device2" is not inside "/data/device".
bool IsInside(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

fs::path DeviceRoot() {
  const char* named = std::getenv("SIRWAND_DEVICE");
  if (named != nullptr && *named != '\0') return fs::path(named);
  return fs::path(SIRWAND_DEFAULT_DEVICE);
}

std::optional<fs::path> ResolveUnderRoot(const fs::path& root, std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // a drive letter is another file system

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // "A\..\..\B" is refused here, as the second ".." finds nothing left to remove.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }

  fs::path resolved = root;
  std::error_code ec;
  bool existing = fs::is_directory(root, ec);
  for (const std::string& part : parts) {
    const std::string name = existing ? MatchExisting(resolved, part) : part;
    resolved /= name;
    // Once false it stays false, which spares folder listings beneath a missing folder or a plain
    // file.
    existing = existing && fs::is_directory(resolved, ec);
  }

  // Links inside the device folder may not lead out of it.
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  // weakly_canonical also takes a path whose last parts do not exist yet, which a file about to be
  // created needs.
  const fs::path realPath = fs::weakly_canonical(resolved, ec);
  if (ec || !IsInside(realPath, realRoot)) return std::nullopt;
  return resolved;
}

std::optional<fs::path> ResolveDevicePath(std::string_view devicePath) {
  return ResolveUnderRoot(DeviceRoot(), devicePath);
}

std::optional<fs::path> ResolveDevicePath(std::u16string_view devicePath) {
  return ResolveUnderRoot(DeviceRoot(), Utf16ToUtf8(devicePath));
}

}  // namespace sirwand::platform
