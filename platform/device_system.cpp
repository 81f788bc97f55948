/*
 * Starts and stops the device's programs by reading the process list and polling every 20 ms.
 * RunningPrograms takes a fresh snapshot on each call and nothing is remembered in between.
 * StartDeviceSystem waits for a window rather than for the process, while StopDeviceSystem sends
 * signals and waits until the list shows no other program.
 */
#include "platform/device_system.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/input_panel.h"
#include "platform/process_start.h"
#include "platform/processes.h"
#include "platform/window.h"

namespace sirwand::platform {

namespace {

bool SameNameIgnoringCase(const std::u16string& a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

struct Running {
  uint32_t pid;
  std::u16string exe;
};

std::vector<Running> RunningPrograms() {
  std::vector<Running> programs;
  HSNAPSHOT snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == nullptr) return programs;
  PROCESSENTRY32 entry;
  for (bool more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    programs.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  CloseToolhelp32Snapshot(snapshot);
  return programs;
}

std::vector<uint32_t> OtherPrograms() {
  std::vector<uint32_t> pids;
  const uint32_t self = static_cast<uint32_t>(getpid());
  for (const Running& program : RunningPrograms()) {
    // kill with pid 0 would signal the caller's whole process group, so 0 must not get into this
    // list.
    if (program.pid != self && program.pid != 0) pids.push_back(program.pid);
  }
  return pids;
}

}  // namespace

bool IsDeviceSystemRunning() {
  for (const Running& program : RunningPrograms()) {
    if (SameNameIgnoringCase(program.exe, kDriverHostExe)) return true;
  }
  return false;
}

bool StartDeviceSystem(uint32_t timeout_ms) {
  // A host that already runs is not started twice, but its window is still waited for.
  if (!IsDeviceSystemRunning() && !CreateProcess(kDriverHostProgram, u"")) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (FindWindow(kSipHostWindow, kSipHostWindow) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool StopDeviceSystem(uint32_t timeout_ms) {
  auto start = std::chrono::steady_clock::now();
  // With the default 5000 ms, SIGTERM goes out at once, SIGKILL follows at 2500 ms, and the wait
  // ends at 5000 ms.
  auto kill_at = start + std::chrono::milliseconds(timeout_ms / 2);
  auto deadline = start + std::chrono::milliseconds(timeout_ms);
  for (uint32_t pid : OtherPrograms()) kill(static_cast<pid_t>(pid), SIGTERM);
  bool killed = false;
  for (;;) {
    // Listed again on each pass, so a program started after the SIGTERM round is waited for too,
    // and gets SIGKILL if it is there at half time.
    std::vector<uint32_t> left = OtherPrograms();
    if (left.empty()) return true;
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    if (!killed && now >= kill_at) {
      for (uint32_t pid : left) kill(static_cast<pid_t>(pid), SIGKILL);
      killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace sirwand::platform
