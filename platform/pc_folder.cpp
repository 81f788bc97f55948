/*
 * Works out where the PC's folders are and what the PC reports about itself. A caller gets the
 * root from PcRoot and passes it on; settings are then built in layers, the struct's defaults
 * first, then the machine's locale, then the entries of pc.ini. ReadPcSettings reads the
 * environment and the file anew on every call. Errors while making a folder are dropped, so a
 * folder that cannot be made shows up only when it is used.
 */
#include "platform/pc_folder.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/device_folder.h"
#include "platform/settings_file.h"

namespace fs = std::filesystem;

namespace sirwand::platform {

namespace {

constexpr char kSettingsFile[] = "pc.ini";
constexpr size_t kLocaleBytes = 64;
constexpr uint32_t kArabicLanguageGroup = 13;

fs::path MadeFolder(fs::path folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

std::vector<uint32_t> NumberList(std::string_view text) {
  std::vector<uint32_t> numbers;
  uint64_t value = 0;
  bool any = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    // A comma is supplied past the end, so the last number is stored by the same branch: "1,13"
    // stores 1 at the comma and 13 at i = 4.
    const char c = i < text.size() ? text[i] : ',';
    if (c >= '0' && c <= '9') {
      // Growth stops once the limit is reached, so a long run of digits cannot overflow 64 bits;
      // "4294967296" ends above the limit and is stored as 4294967295.
      if (value < 0xFFFFFFFFu) value = value * 10 + static_cast<uint64_t>(c - '0');
      any = true;
    } else if (c == ',' || c == ' ') {
      if (any) numbers.push_back(value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value));
      value = 0;
      any = false;
    }
  }
  return numbers;
}

// Saturates where a plain cast would wrap: 4294967297 gives 4294967295, not 1.
uint32_t Clamp32(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }

}  // namespace

fs::path PcRoot() {
  const char* named = std::getenv("SIRWAND_PC");
  if (named != nullptr && *named != '\0') return fs::path(named);
  return fs::path(SIRWAND_DEFAULT_PC);
}

std::unique_ptr<RegistryStore> OpenPcRegistry(const fs::path& pcRoot) {
  MadeFolder(pcRoot);
  return std::make_unique<RegistryStore>(pcRoot / "registry.db");
}

fs::path ProgramFilesFolder(const fs::path& pcRoot) { return MadeFolder(pcRoot / "Program Files"); }

fs::path DocumentsFolder(const fs::path& pcRoot) { return MadeFolder(pcRoot / "My Documents"); }

fs::path LinkedDeviceFolder(const PcSettings& settings, const fs::path& pcRoot) {
  if (settings.deviceFolder.empty()) return DeviceRoot();
  return settings.deviceFolder.is_absolute() ? settings.deviceFolder : pcRoot / settings.deviceFolder;
}

PcSettings MachineDefaults() {
  PcSettings settings;
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set and not empty decides alone: with LC_ALL=C, an Arabic LANG is
    // not looked at.
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale.rfind("ar", 0) == 0) {
    settings.locale = "00000401";
    settings.languageGroups = {1, kArabicLanguageGroup};
    settings.ansiCodePage = 1256;
    settings.middleEastEnabled = true;
  }
  return settings;
}

PcSettings ReadPcSettings(const fs::path& pcRoot) {
  PcSettings settings = MachineDefaults();
  const SettingsFile file = SettingsFile::Read(pcRoot / kSettingsFile);
  if (const auto n = file.Number("platform_id")) settings.platformId = Clamp32(*n);
  if (const auto n = file.Number("os_major")) settings.majorVersion = Clamp32(*n);
  if (const auto n = file.Number("os_minor")) settings.minorVersion = Clamp32(*n);
  if (const auto n = file.Number("comctl_version")) settings.commonControlsVersion = Clamp32(*n);
  // The list replaces the default groups as a whole; it is not merged with them.
  if (const auto text = file.Text("language_groups")) settings.languageGroups = NumberList(*text);
  if (const auto text = file.Text("locale")) settings.locale = *text;
  if (const auto n = file.Number("middle_east")) settings.middleEastEnabled = *n != 0;
  if (const auto n = file.Number("ansi_code_page")) settings.ansiCodePage = Clamp32(*n);
  if (const auto n = file.Number("bits_per_pixel")) settings.bitsPerPixel = Clamp32(*n);
  if (const auto text = file.Text("device_folder")) settings.deviceFolder = *text;
  if (const auto n = file.Number("free_bytes")) settings.freeBytesOverride = *n;
  return settings;
}

std::optional<uint16_t> LocaleLanguage(std::string_view value) {
  value = value.substr(0, std::min(value.size(), kLocaleBytes));
  if (const size_t nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
  uint32_t number = 0;
  bool any = false;
  for (char c : value) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // Text after the number is allowed: "0409;0411" stops at the semicolon and gives 0x0409.
    if (d < 0) break;
    number = (number << 4) | static_cast<uint32_t>(d);  // only the low bits count
    any = true;
  }
  if (!any) return std::nullopt;
  return static_cast<uint16_t>(number & 0xFFFFu);
}

std::optional<uint64_t> FreeDiskBytes(const fs::path& folder, const PcSettings& settings, bool* notFound) {
  if (notFound != nullptr) *notFound = false;
  std::error_code error;
  // Tested before the override, so a missing folder is reported as such even when free_bytes is
  // set; a path to a plain file counts as missing too.
  if (!fs::is_directory(folder, error)) {
    if (notFound != nullptr) *notFound = true;
    return std::nullopt;
  }
  if (settings.freeBytesOverride) return settings.freeBytesOverride;
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts blocks of f_frsize bytes; both are widened first, so 2,000,000 blocks of 4096
  // give 8,192,000,000 without a 32-bit overflow.
  return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

}  // namespace sirwand::platform
