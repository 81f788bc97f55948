#pragma once

// The desktop side (the PC) is a folder of its own on this machine: the
// environment variable SIRWAND_PC, or the build's default PC folder. It holds
// the PC's registry store, its special folders (program files, the user's
// documents), and the settings file "pc.ini" with what the installer asks
// the PC about itself; settings missing from the file come from this
// machine's locale.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace sirwand::platform {

// The PC folder as named now (SIRWAND_PC when set and not empty).
std::filesystem::path PcRoot();

// The PC's registry store: registry.db in the PC folder.
std::unique_ptr<RegistryStore> OpenPcRegistry(const std::filesystem::path& pcRoot = PcRoot());

// The PC's special folders (made when missing).
std::filesystem::path ProgramFilesFolder(const std::filesystem::path& pcRoot = PcRoot());
std::filesystem::path DocumentsFolder(const std::filesystem::path& pcRoot = PcRoot());

struct PcSettings {
  // The operating system: 2 for the NT family, 1 for the older family.
  uint32_t platformId = 2;
  uint32_t majorVersion = 5;
  uint32_t minorVersion = 1;
  // Common controls: major << 16 | minor; 0 when it cannot be read.
  uint32_t commonControlsVersion = 0x00060000u;
  // Language groups installed (13 is Arabic).
  std::vector<uint32_t> languageGroups{1};
  // The default locale as its registry text holds it ("00000409").
  std::string locale = "00000409";
  bool middleEastEnabled = false;
  uint32_t ansiCodePage = 1252;
  uint32_t bitsPerPixel = 32;
  // The device folder the desktop connection reaches (empty: the default).
  std::filesystem::path deviceFolder;
  // Free bytes reported for every folder instead of the real figure.
  std::optional<uint64_t> freeBytesOverride;
};

// The device folder the desktop connection reaches: the settings' device
// folder (relative to the PC folder when not absolute), else the device root
// as named now.
std::filesystem::path LinkedDeviceFolder(const PcSettings& settings, const std::filesystem::path& pcRoot = PcRoot());

// The defaults of this machine: its locale (LC_ALL, LC_MESSAGES, LANG) gives
// the locale, the language groups and the ANSI code page; an Arabic locale
// gives 0401, groups 1 and 13, code page 1256 and the Middle-East metric.
PcSettings MachineDefaults();

// The settings of a PC folder: pc.ini over the machine's defaults. Lines are
// "name = value"; unknown names and broken values are ignored.
PcSettings ReadPcSettings(const std::filesystem::path& pcRoot = PcRoot());

// The language a default-locale value names: the text (at most its first 64
// bytes, up to a NUL or its end, so a value without a terminator is read no
// further) holds a hexadecimal number whose low 16 bits are the language.
// nullopt when it starts with no hexadecimal digit.
std::optional<uint16_t> LocaleLanguage(std::string_view value);

// Free bytes available to the user on the volume of `folder` (the settings'
// override when it is set). nullopt, with *notFound set when the folder does
// not exist, when it cannot be asked.
std::optional<uint64_t> FreeDiskBytes(const std::filesystem::path& folder, const PcSettings& settings,
                                      bool* notFound = nullptr);

}  // namespace sirwand::platform
