/*
 * Makes the run folder, checks its owner and mode, and keeps a descriptor of it open for the
 * object's life. File and socket access by other code goes through that descriptor.
 */
#include "platform/run_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace sirwand::platform {

RunFolder::RunFolder(const std::filesystem::path& device_root) : path_(device_root / "run") {
  std::error_code error;
  std::filesystem::create_directories(device_root, error);
  // An existing folder is fine here; its owner and mode are checked below. A failure to make the
  // device root shows up as this call's error.
  if (::mkdir(path_.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + path_.string());
  }
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path_.string());
  // The mode is what keeps other users out; the umask must not widen it and
  // a folder left by an older run is narrowed again.
  struct stat info {};
  // Asks about the open descriptor, not the path, so the folder checked is the folder used. The
  // destructor does not run when a constructor throws, hence the explicit closes.
  if (::fstat(fd_, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd_);
    throw std::system_error(EACCES, std::generic_category(), path_.string() + " is not ours");
  }
  if ((info.st_mode & 0777) != 0700 && ::fchmod(fd_, 0700) != 0) {
    const int saved = errno;
    ::close(fd_);
    throw std::system_error(saved, std::generic_category(), "cannot narrow " + path_.string());
  }
}

bool RunFolder::IsPrivate(const struct stat& info) {
  // Mode 0600 passes; 0640 leaves 040 after the mask and fails.
  return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

RunFolder::~RunFolder() {
  if (fd_ >= 0) ::close(fd_);
}

sockaddr_un RunFolder::SocketAddress(std::string_view name) const {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Descriptor 5 and name "t1" give "/proc/self/fd/5/t1", which holds only in this process and
  // while the folder is open. snprintf returns the length it needed, so a result at or above the
  // buffer size means the path was cut.
  const int n = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%.*s", fd_,
                              static_cast<int>(name.size()), name.data());
  if (n < 0 || static_cast<size_t>(n) >= sizeof address.sun_path) {
    throw std::length_error("socket name too long");
  }
  return address;
}

}  // namespace sirwand::platform
