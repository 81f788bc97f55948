#pragma once

// The four exports of a device package's setup library, as the package
// installer calls them (looked up by these names). Each returns one of the
// codes below.

#include <cstdint>

#include "platform/window_types.h"

namespace sirwand::devicesetup {

inline constexpr uint32_t kSetupContinue = 0;
inline constexpr uint32_t kSetupCancel = 1;

inline constexpr char kInstallInitExport[] = "Install_Init";
inline constexpr char kInstallExitExport[] = "Install_Exit";
inline constexpr char kUninstallInitExport[] = "Uninstall_Init";
inline constexpr char kUninstallExitExport[] = "Uninstall_Exit";

// (parent window, first call, previously installed, install folder)
using InstallInitFunction = uint32_t (*)(platform::HWND, int32_t, int32_t, const char16_t*);
// (parent window, install folder, failed folders, files, registry keys,
// registry values, shortcuts)
using InstallExitFunction = uint32_t (*)(platform::HWND, const char16_t*, uint16_t, uint16_t, uint16_t, uint16_t,
                                         uint16_t);
// (parent window, install folder)
using UninstallInitFunction = uint32_t (*)(platform::HWND, const char16_t*);
// (parent window)
using UninstallExitFunction = uint32_t (*)(platform::HWND);

}  // namespace sirwand::devicesetup
