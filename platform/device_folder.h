#pragma once

// The handheld's file system is a folder on this machine, the device root:
// the environment variable SIRWAND_DEVICE, or the default device folder that
// the build lays out. Device paths ("\Windows\X.bin", ".\LogFile.txt") map
// under that root.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sirwand::platform {

// The device root as named now (SIRWAND_DEVICE when set and not empty).
std::filesystem::path DeviceRoot();

// Maps a device path to a path under the device root. The device has no
// current folder, so "\X", ".\X" and "X" all mean the same file. Both slashes
// separate components. Each component matches an existing entry regardless of
// case, as on the device; components that do not exist yet keep the case
// given. A path that would leave the root (through "..", a drive letter or a
// link pointing outside) or that holds a NUL gives nullopt.
std::optional<std::filesystem::path> ResolveDevicePath(std::u16string_view devicePath);
std::optional<std::filesystem::path> ResolveDevicePath(std::string_view devicePathUtf8);

// The same mapping against an explicit root (the desktop side keeps a folder
// of its own).
std::optional<std::filesystem::path> ResolveUnderRoot(const std::filesystem::path& root,
                                                      std::string_view pathUtf8);

}  // namespace sirwand::platform
