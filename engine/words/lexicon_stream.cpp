/*
 * Serves reads at any offset from a window of bytes, which is either a 4096-byte piece of an open
 * file or a whole block in memory. The typed reads all go through ReadBytes, which checks the
 * length, has Fill move the window when the position leaves it, and advances the position. Seek
 * moves only the position, so going back to bytes still in the window costs no system call.
 */
#include "engine/words/lexicon_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/binary_file.h"

namespace sirwand {

LexiconStream::LexiconStream(int fd, int64_t size, std::vector<char> memory)
    : fd_(fd), size_(size), buffer_(std::move(memory)) {
  if (fd_ < 0) {
    // The window covers everything from the start, so a stream over bytes never has to fill it.
    bufferLength_ = size_;
  } else {
    // bufferLength_ stays 0 here, which makes the first read call Fill.
    buffer_.resize(static_cast<size_t>(kBufferSize));
  }
}

LexiconStream::~LexiconStream() {
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<LexiconStream> LexiconStream::Open(const std::filesystem::path& path, std::string* error) {
  const int fd = platform::OpenRegularFile(path, error);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    // No stream owns the descriptor yet, so it must be closed here; after construction the
    // destructor does it.
    close(fd);
    if (error != nullptr) *error = "the file does not read";
    return nullptr;
  }
  return std::unique_ptr<LexiconStream>(new LexiconStream(fd, static_cast<int64_t>(info.st_size), {}));
}

std::unique_ptr<LexiconStream> LexiconStream::FromBytes(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  return std::unique_ptr<LexiconStream>(
      new LexiconStream(-1, static_cast<int64_t>(size), std::vector<char>(bytes, bytes + size)));
}

bool LexiconStream::Seek(int64_t offset) {
  // An offset equal to the size is allowed; only a read of one or more bytes fails there. A
  // refused seek leaves the position as it was.
  if (offset < 0 || offset > size_) return false;
  position_ = offset;
  return true;
}

bool LexiconStream::Fill() {
  if (fd_ < 0) return false;
  // pread may return fewer bytes than asked for, so the window's length is what came back, and
  // ReadBytes loops for the rest.
  const ssize_t got = pread(fd_, buffer_.data(), static_cast<size_t>(kBufferSize), static_cast<off_t>(position_));
  if (got <= 0) return false;
  bufferStart_ = position_;
  bufferLength_ = got;
  return true;
}

bool LexiconStream::ReadBytes(char* out, int64_t count) {
  // The position never exceeds the size, so the subtraction cannot overflow as position_ + count
  // could.
  if (count < 0 || count > size_ - position_) return false;
  int64_t done = 0;
  while (done < count) {
    if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferLength_) {
      // The file shrank under us: nothing more is trusted from it.
      if (!Fill()) return false;
    }
    const int64_t available = bufferStart_ + bufferLength_ - position_;
    // A read may straddle two windows: 4 bytes at 4094 with the window at 0 take 2 bytes, then
    // refill at 4096 and take 2 more.
    const int64_t take = std::min(available, count - done);
    std::memcpy(out + done, buffer_.data() + (position_ - bufferStart_), static_cast<size_t>(take));
    done += take;
    position_ += take;
  }
  return true;
}

bool LexiconStream::ReadU8(uint8_t& value) {
  char byte;
  if (!ReadBytes(&byte, 1)) return false;
  value = static_cast<uint8_t>(byte);
  return true;
}

bool LexiconStream::ReadI8(int8_t& value) {
  uint8_t byte;
  if (!ReadU8(byte)) return false;
  value = static_cast<int8_t>(byte);
  return true;
}

bool LexiconStream::ReadI16(int16_t& value) {
  char bytes[2];
  if (!ReadBytes(bytes, 2)) return false;
  // Low byte first. The casts to unsigned stop a byte of 0x80 or more from spreading its sign: FE
  // FF gives 0xFFFE, which is -2.
  value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) |
                                                     (static_cast<uint8_t>(bytes[1]) << 8)));
  return true;
}

bool LexiconStream::ReadU32(uint32_t& value) {
  char bytes[4];
  if (!ReadBytes(bytes, 4)) return false;
  value = static_cast<uint32_t>(static_cast<uint8_t>(bytes[0])) |
          (static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 8) |
          (static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 16) |
          (static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24);
  return true;
}

}  // namespace sirwand
