#pragma once

// The device's package installer ("\Windows\wceload.exe"): installs a device
// package and removes it again.
//
// Installing: the package is read and checked whole first (a damaged or cut
// short cabinet, a manifest that does not parse, a file whose size or
// checksum differs, a name or folder that would leave its place) and refused
// before anything is written. Then the setup library is kept in the
// package's record folder "\Windows\AppMgr\<name>\" and loaded; Install_Init
// runs (a cancel ends the installation there); the files go to their
// folders, the registry values and shortcuts are written; the files named by
// "register" have their DllRegisterServer run; Install_Exit runs with the
// counts of what failed; and the record "installed.txt" lists everything
// written, for the removal.
//
// Removing: the setup library kept at installation is loaded and
// Uninstall_Init runs; when it cancels, nothing of the package is removed
// (what Uninstall_Init did itself stays done). Otherwise the files, values,
// shortcuts and the folders the installation made (when empty) go, then
// Uninstall_Exit runs and the record goes.

#include <string>

namespace sirwand::devicesetup {

inline constexpr char16_t kRecordFolder[] = u"\\Windows\\AppMgr";

enum class InstallerResult {
  kDone = 0,
  kRefused = 1,    // a bad package or name, or no such installation
  kCancelled = 2,  // the setup library cancelled
};

// `package` is a device path; the reason of a refusal is in *message.
InstallerResult InstallPackage(const std::u16string& package, std::string* message);
InstallerResult RemovePackage(const std::string& name, std::string* message);

}  // namespace sirwand::devicesetup
