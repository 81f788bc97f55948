/*
 * Keeps a list of running programs in a file that the device's processes map, and hands out
 * snapshots of it. RegisterDeviceProcess enters the caller in a slot; CreateToolhelp32Snapshot
 * copies the live slots under the file's lock, and Process32First and Process32Next walk that
 * private copy until it is closed. Nothing here takes a slot away at exit: entries of ended
 * programs are cleared by a later registration or snapshot. DeviceProgramsOf reads the list of a
 * given device folder without a handle.
 */
#include "platform/processes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/process_identity.h"
#include "platform/run_folder.h"
#include "platform/run_file_mapping.h"
#include "platform/utf.h"
#include "platform/window_system.h"

namespace sirwand::platform {

// `next` is the index of the entry to hand out next; it equals entries.size() when the walk is
// over.
class ProcessSnapshot {
 public:
  std::vector<PROCESSENTRY32> entries;
  size_t next = 0;
};

namespace {

constexpr uint64_t kMagic = 0x5342574e50524f31ull;  // "SBWNPRO1"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kSlots = 256;
constexpr size_t kMaxNameUnits = 260;

// The bytes are shared between processes, so the struct holds no pointers, and a change to it
// needs a new kVersion. A pid of 0 marks a free slot. One slot takes 4 + 4 + 8 + 520 = 536 bytes.
struct ProcessSlot {
  int32_t pid;
  uint32_t name_length;
  uint64_t start;
  char16_t name[kMaxNameUnits];
};

struct ProcessLayout {
  RunFileHead head;
  ProcessSlot slots[kSlots];
};

// The device's list, mapped once for the life of the process (the window
// system keeps to one folder); nullptr when it cannot be mapped.
ProcessLayout* Map(const RunFolder& folder) {
  // The initialiser runs on the first call only, so a failure is kept as well and the folder of
  // later calls is not looked at.
  static ProcessLayout* mapped = [&folder]() -> ProcessLayout* {
    try {
      return static_cast<ProcessLayout*>(
          MapRunFile(folder, "processes", sizeof(ProcessLayout), kMagic, kVersion, nullptr));
    } catch (const std::system_error&) {
      return nullptr;
    }
  }();
  return mapped;
}

class Snapshots {
 public:
  HSNAPSHOT Add(std::unique_ptr<ProcessSnapshot> snapshot) {
    std::lock_guard guard(mutex_);
    // Taken before the move, which empties `snapshot`.
    HSNAPSHOT handle = snapshot.get();
    snapshots_[handle] = std::move(snapshot);
    return handle;
  }
  // Runs `use` on a live snapshot under the lock; false for a stale handle.
  template <typename Use>
  bool With(HSNAPSHOT handle, Use use) {
    std::lock_guard guard(mutex_);
    auto it = snapshots_.find(handle);
    if (it == snapshots_.end()) return false;
    // Runs with the mutex held, and std::mutex is not recursive, so `use` must not call Add, With
    // or Remove.
    use(*it->second);
    return true;
  }
  bool Remove(HSNAPSHOT handle) {
    std::lock_guard guard(mutex_);
    return snapshots_.erase(handle) != 0;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HSNAPSHOT, std::unique_ptr<ProcessSnapshot>> snapshots_;
};

// The process's snapshots live as long as the process.
Snapshots& TheSnapshots() {
  static Snapshots* snapshots = new Snapshots;
  return *snapshots;
}

std::u16string ExecutableName() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::u16string() : Utf8ToUtf16(path.filename().string());
}

bool Step(HSNAPSHOT handle, PROCESSENTRY32* entry, bool first) {
  bool found = false;
  const bool live = entry != nullptr && TheSnapshots().With(handle, [&](ProcessSnapshot& snapshot) {
    if (first) snapshot.next = 0;
    // Leaves only the lambda: With still returns true, so the end of the list gives false without
    // setting the last error, unlike a stale handle.
    if (snapshot.next >= snapshot.entries.size()) return;
    *entry = snapshot.entries[snapshot.next++];
    found = true;
  });
  if (!live) SetLastError(ERROR_INVALID_PARAMETER);
  return found;
}

}  // namespace

void RegisterDeviceProcess(const RunFolder& folder) {
  ProcessLayout* layout = Map(folder);
  if (layout == nullptr) return;
  const ProcessIdentity& self = CurrentProcess();
  const std::u16string name = ExecutableName().substr(0, kMaxNameUnits);
  RunFileLock lock(&layout->head);
  ProcessSlot* free_slot = nullptr;
  for (auto& slot : layout->slots) {
    // The start time tells a reused id apart: with pid 500 and start 1000 stored, a new process
    // 500 started at 9000 does not keep the slot.
    if (slot.pid != 0 && !IsProcessAlive({slot.pid, slot.start})) slot = ProcessSlot{};
    if (slot.pid == self.pid && slot.start == self.start) return;
    if (slot.pid == 0 && free_slot == nullptr) free_slot = &slot;
  }
  // With 256 live programs listed, the caller stays unlisted and gets no error.
  if (free_slot == nullptr) return;
  free_slot->pid = self.pid;
  free_slot->start = self.start;
  // No terminator is written; name_length alone says where the name ends.
  std::copy(name.begin(), name.end(), free_slot->name);
  free_slot->name_length = static_cast<uint32_t>(name.size());
}

HSNAPSHOT CreateToolhelp32Snapshot(uint32_t flags, uint32_t /*process_id*/) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr || (flags & TH32CS_SNAPPROCESS) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ProcessLayout* layout = Map(system->folder());
  if (layout == nullptr) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto snapshot = std::make_unique<ProcessSnapshot>();
  {
    RunFileLock lock(&layout->head);
    for (auto& slot : layout->slots) {
      if (slot.pid == 0) continue;
      if (!IsProcessAlive({slot.pid, slot.start})) {
        slot = ProcessSlot{};
        continue;
      }
      PROCESSENTRY32 entry;
      entry.th32ProcessID = static_cast<uint32_t>(slot.pid);
      // The length comes from shared memory, so it is capped at the array's size before it is
      // used.
      entry.szExeFile.assign(slot.name, std::min<size_t>(slot.name_length, kMaxNameUnits));
      snapshot->entries.push_back(std::move(entry));
    }
  }
  return TheSnapshots().Add(std::move(snapshot));
}

std::vector<PROCESSENTRY32> DeviceProgramsOf(const std::filesystem::path& deviceRoot) {
  std::vector<PROCESSENTRY32> programs;
  const std::filesystem::path file = deviceRoot / "run" / "processes";
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return programs;
  struct stat info {};
  // A list that others could have written to is not read (see RunFolder).
  if (::fstat(fd, &info) != 0 || !RunFolder::IsPrivate(info) ||
      static_cast<size_t>(info.st_size) != sizeof(ProcessLayout)) {
    ::close(fd);
    return programs;
  }
  // The size had to match first, since touching mapped pages past the end of a shorter file raises
  // SIGBUS.
  void* memory = ::mmap(nullptr, sizeof(ProcessLayout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (memory == MAP_FAILED) return programs;
  auto* layout = static_cast<ProcessLayout*>(memory);
  if (layout->head.magic == kMagic && layout->head.version == kVersion && layout->head.size == sizeof(ProcessLayout)) {
    // The lock works on the head inside the mapping, so its scope has to close before munmap.
    RunFileLock lock(&layout->head);
    for (const auto& slot : layout->slots) {
      // Ended programs are passed over but their slots are left as they are.
      if (slot.pid == 0 || !IsProcessAlive({slot.pid, slot.start})) continue;
      PROCESSENTRY32 entry;
      entry.th32ProcessID = static_cast<uint32_t>(slot.pid);
      entry.szExeFile.assign(slot.name, std::min<size_t>(slot.name_length, kMaxNameUnits));
      programs.push_back(std::move(entry));
    }
  }
  ::munmap(memory, sizeof(ProcessLayout));
  return programs;
}

bool Process32First(HSNAPSHOT snapshot, PROCESSENTRY32* entry) { return Step(snapshot, entry, true); }

bool Process32Next(HSNAPSHOT snapshot, PROCESSENTRY32* entry) { return Step(snapshot, entry, false); }

bool CloseToolhelp32Snapshot(HSNAPSHOT snapshot) { return TheSnapshots().Remove(snapshot); }

}  // namespace sirwand::platform
