#pragma once

// Whole-file reads and writes of binary files on the host: the model files
// are read into memory in one piece and written in one piece.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sirwand::platform {

// Reads the whole file. False when it does not open or cannot be read (a
// folder, a read error); `bytes` is then empty.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// Creates or replaces the file with `bytes`. False on any failure.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace sirwand::platform
