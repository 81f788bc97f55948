// sirwand-tools-setup: the quiet setup program of the Sirwand command-line
// tools on the installation disc. The desktop installer runs it as
//   "<disc>\cabs\PC_PC\sirwand-tools-setup" /qn TARGETDIR="<dest>"
//       DATAPATH="<data>" INSTALLDATA=1|-1
// (the whole line as its one argument). It copies the tools and their
// documentation from "Sirwand Tools" beside it into TARGETDIR, the example
// ink files into DATAPATH when INSTALLDATA is 1, and records the
// installation in the PC registry, "SetupStatus" = 1 last.

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/pc_folder.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "tools/tools-setup/setup_properties.h"

namespace fs = std::filesystem;
using namespace sirwand;

namespace {

constexpr char16_t kToolsKey[] = u"Software\\Vorelith\\SirwandTools";
constexpr char kPayload[] = "Sirwand Tools";

// PC paths take either separator.
fs::path HostPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return fs::path(path);
}

// Copies a folder's contents (and the folders in it) into another folder.
bool CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to, error);
  if (error || !fs::is_directory(from, error)) return false;
  fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive, error);
  return !error;
}

int Fail(const char* what) {
  std::fprintf(stderr, "sirwand-tools-setup: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: sirwand-tools-setup \"<program> /qn TARGETDIR=... DATAPATH=... INSTALLDATA=...\"");
  const auto properties = tools::ParseSetupCommandLine(argv[1]);
  if (!properties || properties->values.count("TARGETDIR") == 0) return Fail("no TARGETDIR");
  const fs::path target = HostPath(properties->values.at("TARGETDIR"));
  const std::string dataText = properties->values.count("DATAPATH") ? properties->values.at("DATAPATH") : "";
  const bool installData = properties->values.count("INSTALLDATA") && properties->values.at("INSTALLDATA") == "1";
  if (target.empty() || !target.is_absolute()) return Fail("TARGETDIR is not an absolute folder");

  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return Fail("cannot find its own folder");
  const fs::path payload = self.parent_path() / kPayload;
  if (!fs::is_directory(payload / "bin")) return Fail("the disc has no tools beside the setup program");

  if (!CopyTree(payload / "bin", target / "bin") || !CopyTree(payload / "doc", target / "doc"))
    return Fail("cannot copy the tools");
  if (installData) {
    if (dataText.empty() || !CopyTree(payload / "Data", HostPath(dataText)))
      return Fail("cannot copy the data");
  }

  auto store = platform::OpenPcRegistry();
  platform::RegKey key;
  if (store->CreateKey(platform::RegRoot::LocalMachine, kToolsKey, &key) != platform::RegResult::Success)
    return Fail("cannot write the registry");
  key.SetString(u"InstallPath", platform::Utf8ToUtf16(target.string()));
  key.SetString(u"DataPath", platform::Utf8ToUtf16(dataText));
  key.SetDword(u"MajorVersion", 1);
  key.SetDword(u"MinorVersion", 0);
  // The installer waits for this value: it comes last.
  key.SetDword(u"SetupStatus", 1);
  return 0;
}
