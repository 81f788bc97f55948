// sirwand-package build --out FILE.cab MANIFEST
//
// Packs a device package: every file the source manifest lists (read on
// this machine), and the packed manifest with their sizes and checksums.
// A file marked "file?" that is missing is left out with a note on standard
// error (with any "register" of it); a missing "file" fails. Exit status 0
// when the package was written, 1 when a file or the manifest is refused,
// 2 for a usage error.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devicesetup/packages/cabinet.h"
#include "devicesetup/packages/manifest.h"
#include "platform/binary_file.h"

namespace {

namespace ds = sirwand::devicesetup;
namespace fs = std::filesystem;

int Usage() {
  std::fprintf(stderr, "usage: sirwand-package build --out FILE.cab MANIFEST\n");
  return 2;
}

int Build(const fs::path& out, const fs::path& manifest_path) {
  std::vector<uint8_t> text;
  std::string why;
  if (!sirwand::platform::ReadWholeFile(manifest_path, text, &why, 1 << 20)) {
    std::fprintf(stderr, "sirwand-package: %s: %s\n", manifest_path.c_str(), why.c_str());
    return 1;
  }
  auto manifest = ds::ParseManifest(std::string(text.begin(), text.end()), ds::ManifestForm::kSource, &why);
  if (!manifest) {
    std::fprintf(stderr, "sirwand-package: %s: %s\n", manifest_path.c_str(), why.c_str());
    return 1;
  }
  std::vector<ds::CabinetFile> files;
  // Reads one listed file into the package, filling its size and checksum;
  // false when it is missing (for a file that may be, *left_out is set).
  auto pack = [&](ds::ManifestFile& file, bool* left_out) {
    fs::path source = file.source;
    if (source.is_relative()) source = manifest_path.parent_path() / source;
    std::vector<uint8_t> bytes;
    if (!sirwand::platform::ReadWholeFile(source, bytes, &why, ds::kMaxUnpackedBytes)) {
      if (file.optional) {
        std::fprintf(stderr, "sirwand-package: left out (not built): %s (%s)\n", file.name.c_str(), source.c_str());
        *left_out = true;
      } else {
        std::fprintf(stderr, "sirwand-package: %s: %s\n", source.c_str(), why.c_str());
      }
      return false;
    }
    ds::CabinetFile packed{file.name, std::string(bytes.begin(), bytes.end())};
    file.size = packed.bytes.size();
    file.sha256 = ds::Sha256Hex(packed.bytes);
    files.push_back(std::move(packed));
    return true;
  };
  std::vector<ds::ManifestFile> kept;
  std::vector<std::string> left_out;
  for (ds::ManifestFile& file : manifest->files) {
    bool optional_missing = false;
    if (pack(file, &optional_missing)) {
      kept.push_back(file);
    } else if (optional_missing) {
      left_out.push_back(file.name);
    } else {
      return 1;
    }
  }
  manifest->files = kept;
  std::erase_if(manifest->registered, [&](const std::string& name) {
    return std::find(left_out.begin(), left_out.end(), name) != left_out.end();
  });
  bool ignored = false;
  if (!manifest->setup_library.name.empty() && !pack(manifest->setup_library, &ignored)) return 1;
  files.push_back({ds::kPackedManifestName, ds::FormatPackedManifest(*manifest)});
  if (!ds::WriteCabinet(out, files, &why)) {
    std::fprintf(stderr, "sirwand-package: %s\n", why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 4 || args[0] != "build" || args[1] != "--out") return Usage();
  return Build(args[2], args[3]);
}
