/*
 * Reads a file into memory in one piece, or writes one out, through POSIX descriptors for reading
 * and stdio for writing. A read opens the path, checks the file type, compares the reported size
 * with the bound and then reads in chunks, testing the bound again at each one. Failures come back
 * as false, and the read side can also give a message.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace sirwand::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the descriptor on every way out of ReadWholeFile; a negative value owns nothing. Copies
// are deleted because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Fail(error, std::string("the file does not open: ") + std::strerror(errno));
    return -1;
  }
  struct stat info {};
  // The type is taken from the open descriptor, not from the path, so the file that is checked is
  // the one that is read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Fail(error, "not a regular file");
    return -1;
  }
  return fd;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error,
                   uint64_t maxBytes) {
  bytes.clear();
  const Descriptor file(OpenRegularFile(path, error));
  if (file.get() < 0) return false;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Fail(error, "the file does not read");
  const auto tooLarge = [&] {
    bytes.clear();
    bytes.shrink_to_fit();
    return Fail(error, "the file is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
  try {
    bytes.reserve(static_cast<size_t>(info.st_size));
    // Read to the end rather than trusting the size taken beforehand (the
    // file may change under us), but never past the bound.
    uint8_t chunk[65536];
    for (;;) {
      const ssize_t got = read(file.get(), chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        bytes.clear();
        return Fail(error, std::string("the file does not read: ") + std::strerror(errno));
      }
      if (got == 0) break;
      // `bytes` never holds more than `maxBytes`, so the subtraction cannot wrap. With a bound of
      // 100 and 90 bytes held, a chunk of 10 is taken and one of 11 refused.
      if (static_cast<uint64_t>(got) > maxBytes - bytes.size()) return tooLarge();
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
  } catch (const std::bad_alloc&) {
    bytes.clear();
    bytes.shrink_to_fit();
    return Fail(error, "not enough memory to read the file");
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  // Buffered bytes may reach the file only at the close, so its result counts too; release() keeps
  // the deleter from closing the stream a second time.
  return std::fclose(file.release()) == 0;
}

}  // namespace sirwand::platform
