#pragma once

// The device's rendezvous folder <device root>/run: the shared object table
// and one socket per message thread live there. The folder is made with mode
// 0700, so only the device's own user can reach a window. A folder found
// open to others is narrowed, but what others left in it while it was open
// is not trusted: the object table must be private (see IsPrivate), and a
// thread's socket must be listened on by a process of the device's user.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>
#include <string_view>

namespace sirwand::platform {

class RunFolder {
 public:
  // Makes the folder (and the device root) when missing and opens it.
  // Throws std::system_error when that fails.
  explicit RunFolder(const std::filesystem::path& device_root);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A descriptor of the folder for the *at() calls.
  int fd() const { return fd_; }

  // The address of a socket named `name` in the folder. Socket paths are
  // limited to 108 bytes, and a device folder can lie deeper than that, so
  // the address goes through this process's descriptor of the folder.
  sockaddr_un SocketAddress(std::string_view name) const;
  socklen_t SocketAddressLength() const { return sizeof(sockaddr_un); }

  // True for a file of the device's own user that no one else may open: a
  // file that another user owns, or that others could open while the folder
  // was open to them, may still be held by them.
  static bool IsPrivate(const struct stat& info);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace sirwand::platform
