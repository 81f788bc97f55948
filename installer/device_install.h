#pragma once

// The device installation: each pending device package copied to the
// device's "\Temp" folder in 50 pieces, the package's "SetupStatus" reset,
// the device's package installer started on it, and its "SetupStatus"
// awaited.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/poll.h"
#include "installer/progress_sink.h"
#include "installer/wizard_state.h"
#include "platform/remote_device.h"
#include "platform/wait_clock.h"

namespace sirwand::installer {

inline constexpr char16_t kPackageInstaller[] = u"\\Windows\\wceload.exe";
inline constexpr int kCopyPieces = 50;

// The platform folder of the device packages, relative to the disc (the
// installer's current folder): handheld PC, ARM, SH3, MIPS, in that order of
// precedence; empty when no flag is set.
std::string PackageFolder(const WizardState& state);

// The package paths of every device program, in script order (folder and
// file name, relative to the disc).
std::vector<std::string> PackagePaths(const WizardState& state);

// A package file name is used on the device only when it is a plain file
// name: not empty, no separator, no quote, no control character, not "." or
// "..".
bool IsPlainPackageName(std::string_view name);

// The size of a file on the PC; 0 when it cannot be read.
uint64_t GetLocalFileSize(const std::filesystem::path& path);

// Text in the PC's ANSI code page as UTF-16; nullopt when a byte does not
// convert.
std::optional<std::u16string> AnsiToWide(std::string_view text, uint32_t codePage);

// Writes "SetupStatus" = 0 into the key when it exists on the device.
void ResetDeviceSetupStatus(platform::DeviceLink& link, uint32_t root, std::u16string_view key);

// Waits until the device program's "SetupStatus" reads 1. Lost when the link
// drops or the package installer (processId, when given) has ended without
// the value reaching 1; Cancelled when `cancel` is set.
PollResult WaitForDeviceSetupStatus(const WizardState& state, size_t index, platform::DeviceLink& link,
                                    platform::WaitClock& clock, const std::atomic<bool>* cancel,
                                    std::optional<uint32_t> processId = std::nullopt);

// The worker: installs every device program that is not done and returns
// the finish page's result code (also stored in state.resultCode when it is
// a failure). `discFolder` is the folder the package paths are relative to.
int32_t InstallDevicePrograms(WizardState& state, const std::filesystem::path& discFolder,
                              platform::DeviceLink& link, platform::WaitClock& clock, ProgressSink& sink,
                              const std::atomic<bool>* cancel);

}  // namespace sirwand::installer
