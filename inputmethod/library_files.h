#pragma once

// Where the loaded library lies: its file on this machine, its device path,
// and its resource folder beside it (the library's name without extension).

#include <filesystem>
#include <optional>
#include <string>

namespace sirwand::inputmethod {

std::optional<std::filesystem::path> LibraryFile();
// "\Windows\VlmrRcgn.dll" for the library in the device's Windows folder;
// the usual path when the file lies outside the device folder.
std::u16string LibraryDevicePath();
std::filesystem::path ResourceFolder();

}  // namespace sirwand::inputmethod
