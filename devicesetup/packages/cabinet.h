#pragma once

// Cabinet files (the device's package format) through the gcab library:
// files by name, written with MSZIP compression and read back into memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sirwand::devicesetup {

struct CabinetFile {
  std::string name;
  std::string bytes;
};

// Limits on what a cabinet may hold when read, so that a damaged or hostile
// one cannot exhaust the device.
inline constexpr uint64_t kMaxCabinetBytes = 256ull << 20;
inline constexpr uint64_t kMaxUnpackedBytes = 512ull << 20;
inline constexpr size_t kMaxCabinetFiles = 4096;

// False with the reason in *error.
bool WriteCabinet(const std::filesystem::path& path, const std::vector<CabinetFile>& files, std::string* error);

// Every file of the cabinet; nullopt with the reason in *error when the
// file is missing, too large, damaged or cut short.
std::optional<std::vector<CabinetFile>> ReadCabinet(const std::filesystem::path& path, std::string* error);

}  // namespace sirwand::devicesetup
