#pragma once

// A test device folder reached over the desktop link: the driver-host
// stand-in (DEVICE_STUB, copied to "\Windows\device.exe") makes it count as
// connected while it runs, and the package-installer stand-in (WCELOAD_STUB)
// lies at "\Windows\wceload.exe". Every program started here is ended with
// the object.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_system.h"
#include "platform/process_start.h"
#include "platform/processes.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::testing {

class LinkedDevice {
 public:
  LinkedDevice(const char* deviceStub, const char* wceloadStub) {
    namespace fs = std::filesystem;
    fs::create_directories(root() / "Windows");
    fs::create_directories(root() / "Temp");
    fs::copy_file(deviceStub, root() / "Windows" / "device.exe");
    fs::copy_file(wceloadStub, root() / "Windows" / "wceload.exe");
  }
  ~LinkedDevice() {
    for (pid_t pid : started_) ::kill(pid, SIGKILL);
    // Programs the code under test started there (a package installer that
    // never ends) go too: every process whose program lies in the folder.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ignored;
      const auto exe = std::filesystem::read_symlink(entry.path() / "exe", ignored);
      if (!ignored && exe.string().rfind(root().string() + "/", 0) == 0) ::kill(std::stoi(name), SIGKILL);
    }
  }
  LinkedDevice(const LinkedDevice&) = delete;
  LinkedDevice& operator=(const LinkedDevice&) = delete;

  const std::filesystem::path& root() const { return folder_.root(); }

  // Starts the driver host and waits (at most a generous while) until it
  // shows in the device's list.
  bool StartHost() {
    platform::PROCESS_INFORMATION info;
    if (!platform::CreateProcessOnDevice(root(), platform::kDriverHostProgram, u"", &info)) return false;
    host_ = info.dwProcessId;
    started_.push_back(host_);
    return WaitFor([&] { return HostListed(); });
  }

  // Ends the driver host, as pulling the cable ends the connection.
  bool StopHost() {
    if (host_ == 0) return true;
    ::kill(host_, SIGKILL);
    host_ = 0;
    return WaitFor([&] { return !HostListed(); });
  }

  // A program the test started on the device, ended with the object.
  void Adopt(pid_t pid) { started_.push_back(pid); }

 private:
  bool HostListed() const {
    for (const auto& entry : platform::DeviceProgramsOf(root()))
      if (entry.szExeFile == platform::kDriverHostExe) return true;
    return false;
  }
  template <typename Ready>
  static bool WaitFor(Ready ready) {
    for (int i = 0; i < 1000; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  ScopedDeviceFolder folder_;
  pid_t host_ = 0;
  std::vector<pid_t> started_;
};

}  // namespace sirwand::testing
