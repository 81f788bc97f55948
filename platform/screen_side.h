#pragma once

// Which screen the process's windows live on. Device programs use the
// handheld's screen in the device folder (240 x 320); a desktop program (the
// installer, the tools that look at the desktop) uses the PC's screen in the
// PC folder (640 x 480). Both are the same window system in a folder of their
// own, so a desktop window can never be found or tapped from the device.

#include <filesystem>

namespace sirwand::platform {

// Makes the process a desktop program whose windows live in `pc_root`. Call
// it before the first window call; false (nothing changed) once the
// process's window system has started on another folder.
bool UseDesktopScreen(const std::filesystem::path& pc_root);

// True after UseDesktopScreen.
bool OnDesktopScreen();

// The folder whose run/ holds the process's screen and windows: the PC
// folder of a desktop program, the device root otherwise.
std::filesystem::path WindowRoot();

}  // namespace sirwand::platform
