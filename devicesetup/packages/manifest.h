#pragma once

// The manifest of a device package: what the package installer puts where.
// One directive a line, its fields separated by '|'; empty lines and lines
// starting with '#' are skipped. Text is UTF-8.
//
//   name|Sirwand                                  the package's name (letters, digits, '-', '_', '.')
//   install-folder|\Program Files\Sirwand         the folder the setup library is told
//   setup-library|CeSetupVLMR.dll                 a file of the package (placed nowhere), loaded for its four exports
//   file|VlmrRcgn.dll|\Windows                    a file of the package and the folder it goes to
//   register|VlmrRcgn.dll                         a file placed above whose DllRegisterServer runs
//   registry|HKLM|SOFTWARE\Vorelith\Velmora|MajorVersion|dword|1
//                                                 a registry value (roots HKLM, HKCU, HKCR; types dword, sz)
//   shortcut|Sirwand.lnk|\Windows\Start Menu\Programs|\Windows\Guide.htm
//                                                 a shortcut file, its folder and what it opens
//
// In a source manifest (what `sirwand-package build` reads) a file line and
// the setup-library line carry one more field, the file on this machine
// (relative to the manifest's folder unless absolute); "file?" marks a file
// that may be missing at build time (it is left out with a note). In the
// packed manifest inside a package, those lines carry the file's size and
// SHA-256 instead, and the last line is "checksum|<SHA-256 of every line
// before it>", so a damaged package is refused before anything is written.
//
// A package file name is one plain name: no folder, no "..", no drive
// letter. Folders are device paths from the root ("\Windows"), never with
// "..", a drive letter or a host path ("/...").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::devicesetup {

struct ManifestFile {
  std::string name;    // in the package
  std::string folder;  // on the device
  std::string source;  // source manifest: the file on this machine
  bool optional = false;
  uint64_t size = 0;   // packed manifest
  std::string sha256;  // packed manifest, lower-case hex
};

struct ManifestValue {
  std::string root;  // HKLM, HKCU, HKCR
  std::string key;
  std::string name;
  std::string type;  // dword, sz
  std::string data;
};

struct ManifestShortcut {
  std::string name;
  std::string folder;
  std::string target;
};

struct Manifest {
  std::string name;
  std::string install_folder;
  ManifestFile setup_library;  // its name empty when the package has none
  std::vector<ManifestFile> files;
  std::vector<std::string> registered;
  std::vector<ManifestValue> values;
  std::vector<ManifestShortcut> shortcuts;
};

enum class ManifestForm { kSource, kPacked };

// nullopt with the line and the reason in *error when the text is no valid
// manifest of that form.
std::optional<Manifest> ParseManifest(std::string_view text, ManifestForm form, std::string* error);

// The packed form, its checksum line included.
std::string FormatPackedManifest(const Manifest& manifest);

// Lower-case hex SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// The checks on names and folders (exposed for the installer's record).
bool IsPlainFileName(std::string_view name);
bool IsDeviceFolder(std::string_view folder);

inline constexpr char kPackedManifestName[] = "_sirwand.manifest";

}  // namespace sirwand::devicesetup
