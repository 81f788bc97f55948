#pragma once

// A small folder picker on the desktop screen: the folder being looked at,
// the folders directly under it in a list (a tap goes into one), a button
// that goes up one level, OK (the folder being looked at is chosen) and
// Cancel (nothing is chosen). It never leaves the top folder it is given.
// Names come from the file system: they are shown, never run, and a name
// that is not valid text shows with replacement marks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_types.h"

namespace sirwand::setupwizard {

namespace picker_ids {
inline constexpr uint32_t kPath = 1101;
inline constexpr uint32_t kFolders = 1102;
inline constexpr uint32_t kUp = 1103;
inline constexpr uint32_t kOk = 1;
inline constexpr uint32_t kCancel = 2;
}  // namespace picker_ids

struct ListedFolder {
  std::filesystem::path path;
  std::u16string name;  // as shown
};

// A folder lists at most this many folders.
inline constexpr size_t kMaxListedFolders = 4096;

// The folders directly under `folder`, by name (case folded); none when it
// cannot be read.
std::vector<ListedFolder> ListFolders(const std::filesystem::path& folder);

// The name shown for a file-system name: UTF-8 as text, anything that is
// not (broken bytes, control characters) as U+FFFD.
std::u16string ShownName(const std::string& bytes);

class FolderPicker {
 public:
  // `top`: the highest folder the picker shows; `start`: the folder it
  // opens on (its nearest existing folder inside `top`, else `top`).
  FolderPicker(std::filesystem::path top, const std::filesystem::path& start, std::u16string title,
               bool right_to_left);
  ~FolderPicker();
  FolderPicker(const FolderPicker&) = delete;
  FolderPicker& operator=(const FolderPicker&) = delete;

  bool Create();
  // Runs modally (Create first when needed) until OK or Cancel; the folder
  // chosen, nullopt when cancelled.
  std::optional<std::filesystem::path> Run();

  platform::HWND window() const { return window_; }
  bool ended() const { return ended_; }
  const std::optional<std::filesystem::path>& chosen() const { return chosen_; }
  const std::filesystem::path& current() const { return current_; }

  static platform::LRESULT Proc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

 private:
  void Enter(std::filesystem::path folder);
  void OnCommand(uint32_t id, uint32_t code);
  void End(std::optional<std::filesystem::path> chosen);

  std::filesystem::path top_;
  std::filesystem::path current_;
  std::u16string title_;
  bool rtl_ = false;
  std::vector<ListedFolder> folders_;
  platform::HWND window_ = 0;
  platform::HFONT font_ = nullptr;
  bool ended_ = false;
  std::optional<std::filesystem::path> chosen_;
};

}  // namespace sirwand::setupwizard
