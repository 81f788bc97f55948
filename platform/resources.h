#pragma once

// A program's resources by numeric id: bitmaps, dialog templates and
// strings, read from the program's resource folder, whose files a person
// edits: "bitmap-<id>.png", "dialog-<id>.dlg" (platform/dialog_template.h)
// and "strings.txt" (lines "<id> <text>", UTF-8; '#' starts a comment line).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dialog_template.h"
#include "platform/screen_types.h"

namespace sirwand::platform {

// What GetLastError reports for an id the folder does not hold, and for a
// file that cannot be understood.
inline constexpr uint32_t ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
inline constexpr uint32_t ERROR_RESOURCE_DATA_INVALID = 13;

// The module handle of a resource folder, the same for every call with the
// same folder; it lives as long as the process.
HINSTANCE LoadResourceFolder(const std::filesystem::path& folder);

// nullptr (and the last error) for a missing id, an unknown module or a
// broken file.
HBITMAP LoadBitmap(HINSTANCE module, uint32_t id);
// The string of an id; std::nullopt (and the last error) when missing.
std::optional<std::u16string> LoadString(HINSTANCE module, uint32_t id);
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, uint32_t id);

}  // namespace sirwand::platform
