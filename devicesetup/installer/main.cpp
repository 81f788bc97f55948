// The package installer as a device program:
//   wceload.exe PACKAGE.cab      installs a package (a device path, with or
//                                without double quotes around it)
//   wceload.exe /remove NAME     removes an installed package
// Exit status 0 when done, 1 when refused (the reason on standard error), 2
// when the setup library cancelled.

#include <cstdio>
#include <string>

#include "devicesetup/installer/package_installer.h"
#include "platform/utf.h"

int main(int argc, char** argv) {
  namespace ds = sirwand::devicesetup;
  std::string message;
  ds::InstallerResult result;
  if (argc == 3 && std::string(argv[1]) == "/remove") {
    result = ds::RemovePackage(argv[2], &message);
  } else if (argc == 2 && argv[1][0] != '/') {
    std::string package = argv[1];
    if (package.size() >= 2 && package.front() == '"' && package.back() == '"') {
      package = package.substr(1, package.size() - 2);
    }
    result = ds::InstallPackage(sirwand::platform::Utf8ToUtf16(package), &message);
  } else {
    std::fprintf(stderr, "usage: wceload.exe PACKAGE.cab | wceload.exe /remove NAME\n");
    return 1;
  }
  std::fprintf(stderr, "wceload: %s\n", message.c_str());
  return static_cast<int>(result);
}
