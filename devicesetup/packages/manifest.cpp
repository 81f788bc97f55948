/*
 * Turns manifest text into a Manifest and back, and holds the rules for names, folders and
 * checksums. ParseManifest walks the text line by line, splits each directive into fields, checks
 * them and copies them into the result; what concerns the manifest as a whole is checked after the
 * last line. One parser serves both forms, which differ in the fields that describe a file and in
 * the closing checksum. FormatPackedManifest writes the packed form, whose checksum covers exactly
 * the bytes that the parser hashes again.
 */
#include "devicesetup/packages/manifest.h"

#include <glib.h>

#include <algorithm>
#include <charconv>

namespace sirwand::devicesetup {
namespace {

// Empty lines and comments count towards this limit too.
constexpr size_t kMaxLines = 10000;
// In bytes, for one field of a line; IsDeviceFolder uses it as its length limit as well.
constexpr size_t kMaxField = 1024;

// Empty fields are kept: "a||b" gives "a", "" and "b". Even an empty line gives one field, so f[0]
// always exists. The views point into the caller's text.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

bool HasDriveLetter(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// Looks for a whole ".." step between separators of either kind, so "\a\..\b" is caught while
// "\a..b" is not. The <= lets an empty last step be looked at, and the loop ends once start passes
// the size.
bool HasParentStep(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// Upper-case digits are refused because checksums are compared as text and Sha256Hex gives lower
// case.
bool IsSha256(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "." and ".." consist of permitted characters, so they are excluded by name: the installer uses
// the package name as a folder name.
bool IsPackageName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
         });
}

// The fields after a file's name and folder: its source on this machine, or
// its size and checksum.
bool ReadFileFields(const std::vector<std::string_view>& f, size_t at, ManifestForm form, ManifestFile* file,
                    std::string* why) {
  // `at` is the first field after the name and folder: 2 for the setup library, 3 for a file. The
  // caller has already checked the field count, so f[at + 1] exists in the packed form. `why` must
  // not be null.
  if (form == ManifestForm::kSource) {
    file->source = f[at];
    if (file->source.empty()) *why = "no source file for " + file->name;
    return !file->source.empty();
  }
  const std::string_view size = f[at];
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), file->size);
  // from_chars stops at the first character that is no digit, so the end is compared too: "12x"
  // parses as 12 but ends before the "x" and is refused.
  if (error != std::errc() || end != size.data() + size.size() || size.empty()) {
    *why = "bad size of " + file->name;
    return false;
  }
  if (!IsSha256(f[at + 1])) {
    *why = "bad checksum of " + file->name;
    return false;
  }
  file->sha256 = f[at + 1];
  return true;
}

}  // namespace

// The packed manifest's own name is refused, so that no listed file can take its place in the
// package.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos && name.find('\0') == std::string_view::npos &&
         name != kPackedManifestName;
}

// "\Windows" passes, "Windows" and "/usr" do not. Shortcut targets go through this check as well,
// although they name files.
bool IsDeviceFolder(std::string_view folder) {
  return !folder.empty() && folder.size() <= kMaxField && folder[0] == '\\' && !HasDriveLetter(folder) &&
         !HasParentStep(folder) && folder.find(':') == std::string_view::npos &&
         folder.find('\0') == std::string_view::npos;
}

std::string Sha256Hex(std::string_view bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  // The hex text belongs to the checksum object, so it is copied before that is freed.
  std::string hex = g_checksum_get_string(checksum);
  g_checksum_free(checksum);
  return hex;
}

std::optional<Manifest> ParseManifest(std::string_view text, ManifestForm form, std::string* error) {
  Manifest manifest;
  size_t line_number = 0;
  size_t start = 0;
  bool checked = false;
  std::string why;
  // Reports the line being read; in the checks after the loop that is the last line, or 0 for an
  // empty text.
  auto fail = [&](const std::string& why) -> std::optional<Manifest> {
    if (error != nullptr) *error = "line " + std::to_string(line_number) + ": " + why;
    return std::nullopt;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Kept for the checksum line, which hashes everything before its own first byte.
    const size_t line_start = start;
    start = end + 1;
    if (++line_number > kMaxLines) return fail("too many lines");
    // Accepts CRLF line ends. The checksum is still taken over the raw text, carriage returns
    // included.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // Empty lines and comments were skipped above, so only a further directive fails here.
    if (checked) return fail("text after the checksum");
    const auto f = Split(line);
    for (std::string_view field : f) {
      if (field.size() > kMaxField) return fail("a field is too long");
    }
    const std::string_view directive = f[0];
    // The field count is part of each condition, so "name|a|b" matches no branch and ends in the
    // last else, as does a checksum line in a source manifest. A repeated name or install-folder
    // line replaces the earlier one.
    if (directive == "name" && f.size() == 2) {
      if (!IsPackageName(f[1])) return fail("the package name may hold only letters, digits, '-', '_' and '.'");
      manifest.name = f[1];
    } else if (directive == "install-folder" && f.size() == 2) {
      if (!IsDeviceFolder(f[1])) return fail("the install folder is no device folder: " + std::string(f[1]));
      manifest.install_folder = f[1];
    } else if (directive == "setup-library" && f.size() == (form == ManifestForm::kSource ? 3u : 4u)) {
      if (!IsPlainFileName(f[1])) return fail("the setup library must be a plain file name: " + std::string(f[1]));
      ManifestFile setup;
      setup.name = f[1];
      if (!ReadFileFields(f, 2, form, &setup, &why)) return fail(why);
      manifest.setup_library = std::move(setup);
    } else if ((directive == "file" || (directive == "file?" && form == ManifestForm::kSource)) &&
               f.size() == (form == ManifestForm::kSource ? 4u : 5u)) {
      ManifestFile file;
      file.name = f[1];
      file.folder = f[2];
      if (!IsPlainFileName(file.name)) {
        return fail("a package file name must be one plain name (no folder, \"..\" or drive letter): " + file.name);
      }
      if (!IsDeviceFolder(file.folder)) {
        return fail("a target folder must be a device folder from the root, without \"..\" or drive letter: " +
                    file.folder);
      }
      file.optional = directive == "file?";
      if (!ReadFileFields(f, 3, form, &file, &why)) return fail(why);
      // Names must be unique because register lines refer to a file by name alone.
      for (const ManifestFile& known : manifest.files) {
        if (known.name == file.name) return fail("the file is listed twice: " + file.name);
      }
      manifest.files.push_back(std::move(file));
    } else if (directive == "register" && f.size() == 2) {
      if (!IsPlainFileName(f[1])) return fail("register names a plain file name");
      // Whether the file exists is checked after the loop, so a register line may come before its
      // file line.
      manifest.registered.emplace_back(f[1]);
    } else if (directive == "registry" && f.size() == 6) {
      ManifestValue value{std::string(f[1]), std::string(f[2]), std::string(f[3]), std::string(f[4]),
                          std::string(f[5])};
      if (value.root != "HKLM" && value.root != "HKCU" && value.root != "HKCR") return fail("unknown root " + value.root);
      if (value.key.empty() || value.key[0] == '\\') return fail("a key is named from its root, without a leading '\\'");
      if (value.type == "dword") {
        // Parsed only to check the range and form: 4294967295 passes, 4294967296 and "0x10" fail.
        // The value keeps its text.
        uint32_t number = 0;
        const auto [end_number, number_error] =
            std::from_chars(value.data.data(), value.data.data() + value.data.size(), number);
        if (number_error != std::errc() || end_number != value.data.data() + value.data.size() || value.data.empty()) {
          return fail("a dword value needs a decimal number");
        }
      } else if (value.type != "sz") {
        return fail("unknown value type " + value.type);
      }
      manifest.values.push_back(std::move(value));
    } else if (directive == "shortcut" && f.size() == 4) {
      ManifestShortcut shortcut{std::string(f[1]), std::string(f[2]), std::string(f[3])};
      if (!IsPlainFileName(shortcut.name)) return fail("a shortcut name must be a plain file name: " + shortcut.name);
      if (!IsDeviceFolder(shortcut.folder)) return fail("a shortcut folder must be a device folder: " + shortcut.folder);
      if (!IsDeviceFolder(shortcut.target)) return fail("a shortcut target must be a device path: " + shortcut.target);
      manifest.shortcuts.push_back(std::move(shortcut));
    } else if (directive == "checksum" && f.size() == 2 && form == ManifestForm::kPacked) {
      // The hash takes in the newline before this line, as FormatPackedManifest does.
      if (Sha256Hex(text.substr(0, line_start)) != f[1]) return fail("the manifest is damaged (checksum)");
      checked = true;
    } else {
      return fail("unknown directive or wrong number of fields: " + std::string(line.substr(0, 80)));
    }
  }
  if (manifest.name.empty()) return fail("no name");
  if (manifest.install_folder.empty()) return fail("no install-folder");
  // Without this, a text cut off at a line end could pass as a shorter but valid manifest.
  if (form == ManifestForm::kPacked && !checked) return fail("the manifest is cut short (no checksum)");
  for (const std::string& name : manifest.registered) {
    if (std::none_of(manifest.files.begin(), manifest.files.end(),
                     [&](const ManifestFile& file) { return file.name == name; })) {
      // Only the packed form is refused for this; a source manifest parses all the same.
      if (form == ManifestForm::kPacked) return fail("register names no file of the package: " + name);
    }
  }
  return manifest;
}

// Sizes and checksums must be filled in beforehand; source paths and the optional mark are not
// written. Fields go in unescaped, so they must not hold '|' or a newline, which fields from
// ParseManifest cannot.
std::string FormatPackedManifest(const Manifest& manifest) {
  std::string text = "name|" + manifest.name + "\ninstall-folder|" + manifest.install_folder + "\n";
  if (!manifest.setup_library.name.empty()) {
    text += "setup-library|" + manifest.setup_library.name + "|" + std::to_string(manifest.setup_library.size) + "|" +
            manifest.setup_library.sha256 + "\n";
  }
  for (const ManifestFile& file : manifest.files) {
    text += "file|" + file.name + "|" + file.folder + "|" + std::to_string(file.size) + "|" + file.sha256 + "\n";
  }
  for (const std::string& name : manifest.registered) text += "register|" + name + "\n";
  for (const ManifestValue& value : manifest.values) {
    text += "registry|" + value.root + "|" + value.key + "|" + value.name + "|" + value.type + "|" + value.data + "\n";
  }
  for (const ManifestShortcut& shortcut : manifest.shortcuts) {
    text += "shortcut|" + shortcut.name + "|" + shortcut.folder + "|" + shortcut.target + "\n";
  }
  // The hash is computed before the line is appended, so it covers the text up to and including
  // the last newline.
  text += "checksum|" + Sha256Hex(text) + "\n";
  return text;
}

}  // namespace sirwand::devicesetup
