#pragma once

// Whole-file reads and writes of binary files on the host: the model files
// are read into memory in one piece and written in one piece.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sirwand::platform {

// The model formats address their content with 32-bit sizes and offsets, so
// no model file can be larger than this.
inline constexpr uint64_t kMaxModelFileBytes = 0xFFFFFFFFu;

// Opens a file for reading without waiting on it: a FIFO or a device would
// block at the open or never end, so anything but a regular file is refused.
// Returns the descriptor (close-on-exec), or -1 with what went wrong in
// `error` when it is given.
int OpenRegularFile(const std::filesystem::path& path, std::string* error = nullptr);

// Reads the whole of a regular file of at most `maxBytes` bytes. False when
// it does not open, is not a regular file, is larger or cannot be read;
// `bytes` is then empty and `error`, when given, says why.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
                   uint64_t maxBytes = kMaxModelFileBytes);

// Creates or replaces the file with `bytes`. False on any failure.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace sirwand::platform
