// A test double of the device's package installer: it notes its command
// line in "wceload.log" of the device folder and, as the device's
// "wceload.mode" file says, reports the package installed through the
// registry ("report", the default), ends without reporting ("cancel"), or
// never ends ("hang").

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/device_folder.h"
#include "platform/registry.h"

using namespace sirwand::platform;

int main(int argc, char** argv) {
  const std::filesystem::path root = DeviceRoot();
  const std::string command = argc > 1 ? argv[1] : "";
  std::ofstream(root / "wceload.log", std::ios::app) << command << '\n';
  std::string mode = "report";
  std::ifstream(root / "wceload.mode") >> mode;

  // The command line is the package's device path in quotation marks.
  const bool quoted = command.size() >= 2 && command.front() == '"' && command.back() == '"';
  const auto package = quoted ? ResolveDevicePath(command.substr(1, command.size() - 2)) : std::nullopt;
  if (!package || !std::filesystem::is_regular_file(*package)) return 1;

  if (mode == "hang") {
    for (;;) ::pause();
  }
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  if (store->CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\Vorelith\\Velmora", &key) != RegResult::Success) return 1;
  key.SetDword(u"SetupStatus", 0);
  if (mode == "cancel") return 2;
  key.SetDword(u"MajorVersion", 1);
  key.SetDword(u"MinorVersion", 0);
  key.SetDword(u"SetupStatus", 1);
  return 0;
}
