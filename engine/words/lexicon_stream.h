#pragma once

// A read-only lexicon file: a buffered stream with absolute seeks and byte
// reads, as the look-ups need; a file is never read whole. Every read checks
// the bytes left, so a damaged file never makes a reader look outside it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sirwand {

class LexiconStream {
 public:
  // Opens a regular file for reading, never waiting on it; null when it does
  // not open or is not a regular file (`error`, when given, says which).
  static std::unique_ptr<LexiconStream> Open(const std::filesystem::path& path, std::string* error = nullptr);
  // A stream over a copy of the given bytes (tests and fuzzing).
  static std::unique_ptr<LexiconStream> FromBytes(const void* data, size_t size);

  ~LexiconStream();
  LexiconStream(const LexiconStream&) = delete;
  LexiconStream& operator=(const LexiconStream&) = delete;

  int64_t Size() const { return size_; }

  // Each answers false (and reads nothing) when the bytes are not there.
  bool Seek(int64_t offset);
  bool ReadU8(uint8_t& value);
  bool ReadI8(int8_t& value);
  bool ReadI16(int16_t& value);
  bool ReadU32(uint32_t& value);
  bool ReadBytes(char* out, int64_t count);

 private:
  static constexpr int64_t kBufferSize = 4096;

  LexiconStream(int fd, int64_t size, std::vector<char> memory);
  bool Fill();

  int fd_;                    // -1 for a stream over bytes
  int64_t size_;
  int64_t position_ = 0;
  std::vector<char> buffer_;  // the file's bytes from bufferStart_, or all of a stream over bytes
  int64_t bufferStart_ = 0;
  int64_t bufferLength_ = 0;
};

}  // namespace sirwand
