/*
 * Loads shared libraries with dlopen under handles that agree between the device's programs,
 * because a handle is computed from the library's slot in a table shared through the run folder.
 * LoadLibrary turns the device path into a canonical host path, takes a hold on its slot and only
 * then opens the file; FreeLibrary gives back one hold per call and closes the file with the last.
 * The process's mutex guards its own map of open libraries, the table's file lock guards slots and
 * holders; where both are needed, the mutex is taken first.
 */
#include "platform/modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "platform/device_folder.h"
#include "platform/process_identity.h"
#include "platform/remote_call.h"
#include "platform/run_file_mapping.h"
#include "platform/run_folder.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr uint64_t kMagic = 0x5342574e4d4f4431ull;  // "SBWNMOD1"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kSlots = 128;
constexpr int kHolders = 32;
constexpr size_t kMaxPathBytes = 1024;
// Module handles lie where the handheld's libraries are mapped, 64 KB apart.
constexpr uintptr_t kFirstHandle = 0x10000000;
constexpr uintptr_t kHandleStep = 0x10000;
// The system library (the platform itself) lies below every loaded one.
constexpr uintptr_t kSystemHandle = 0x0FFF0000;

// One program's holds on a library; a count of 0 marks the entry as free. The start value goes
// with the pid because the system may give a dead program's pid to a new one, which must not
// inherit its holds.
struct Holder {
  int32_t pid;
  uint32_t count;
  uint64_t start;
};

// The slot's index fixes the library's handle, so a slot must not be reused while a live program
// holds it. A path that fills all 1024 bytes has no terminating zero; path_length tells where it
// ends.
struct ModuleSlot {
  uint32_t in_use;
  uint32_t path_length;
  char path[kMaxPathBytes];  // the library's file on this machine
  Holder holders[kHolders];
};

struct ModuleLayout {
  RunFileHead head;
  ModuleSlot slots[kSlots];
};

// The device's table of loaded libraries, shared by its programs through the
// run folder: which file has which handle, and who holds it.
class ModuleTable {
 public:
  explicit ModuleTable(const RunFolder& folder)
      : layout_(static_cast<ModuleLayout*>(
            MapRunFile(folder, "modules", sizeof(ModuleLayout), kMagic, kVersion, nullptr))) {}

  // Adds one hold of this process on the library's slot (making the slot
  // when no live program holds it); the slot's index, or -1 when full.
  int Hold(const std::string& path) {
    RunFileLock guard(&layout_->head);
    const ProcessIdentity& self = CurrentProcess();
    ModuleSlot* found = nullptr;
    ModuleSlot* empty = nullptr;
    // The scan goes on after a match, so that it sweeps dead programs' holds out of every slot.
    // Sweeping comes before the comparison: a slot that only dead programs held counts as free,
    // not as found.
    for (auto& slot : layout_->slots) {
      DropDead(slot);
      if (slot.in_use && PathOf(slot) == path) found = &slot;
      if (!slot.in_use && empty == nullptr) empty = &slot;
    }
    if (found == nullptr) {
      if (empty == nullptr) return -1;
      found = empty;
      // Wipes what the slot's last library left behind. The copy below needs a path of at most
      // kMaxPathBytes, which LibraryFile has seen to.
      std::memset(found, 0, sizeof *found);
      std::memcpy(found->path, path.data(), path.size());
      found->path_length = static_cast<uint32_t>(path.size());
      found->in_use = 1;
    }
    Holder* mine = nullptr;
    for (auto& h : found->holders) {
      if (h.count != 0 && h.pid == self.pid && h.start == self.start) mine = &h;
    }
    // A free entry is taken only when this program has none yet, so it never fills two. When other
    // programs fill all 32 entries the load fails, even though the library has its slot.
    for (auto& h : found->holders) {
      if (mine == nullptr && h.count == 0) mine = &h;
    }
    if (mine == nullptr) return -1;
    // A new entry starts at 0 and the increment makes it 1; a program's third load just takes its
    // count from 2 to 3.
    if (mine->count == 0) *mine = Holder{self.pid, 0, self.start};
    ++mine->count;
    return static_cast<int>(found - layout_->slots);
  }

  void Release(int index) {
    if (index < 0 || index >= static_cast<int>(kSlots)) return;
    RunFileLock guard(&layout_->head);
    const ProcessIdentity& self = CurrentProcess();
    ModuleSlot& slot = layout_->slots[index];
    for (auto& h : slot.holders) {
      if (h.count != 0 && h.pid == self.pid && h.start == self.start) {
        --h.count;
        break;
      }
    }
    // Frees the slot if that was the last hold, after which its handle may go to another library.
    DropDead(slot);
  }

  bool HeldElsewhere(const std::string& path) { return Held(path, false); }
  bool HeldAnywhere(const std::string& path) { return Held(path, true); }

 private:
  // Without counting_self this program's own holds are passed over, so a library that it alone has
  // loaded counts as not held.
  bool Held(const std::string& path, bool counting_self) {
    RunFileLock guard(&layout_->head);
    const ProcessIdentity& self = CurrentProcess();
    for (auto& slot : layout_->slots) {
      DropDead(slot);
      if (!slot.in_use || PathOf(slot) != path) continue;
      for (const auto& h : slot.holders) {
        if (h.count != 0 && (counting_self || !(h.pid == self.pid && h.start == self.start))) return true;
      }
    }
    return false;
  }

  static std::string_view PathOf(const ModuleSlot& slot) {
    return {slot.path, std::min<size_t>(slot.path_length, kMaxPathBytes)};
  }
  // Takes back the holds of programs that died; a slot nobody holds is free.
  static void DropDead(ModuleSlot& slot) {
    // Writes to the shared table, so the caller must hold its lock.
    if (!slot.in_use) return;
    bool held = false;
    for (auto& h : slot.holders) {
      if (h.count != 0 && !IsProcessAlive({h.pid, h.start})) h = Holder{};
      held = held || h.count != 0;
    }
    if (!held) slot.in_use = 0;
  }

  ModuleLayout* layout_ = nullptr;
};

// What this process keeps for one handle. The count matches this program's count in the slot's
// holder entry, and the library stays open until it falls to 0.
struct Loaded {
  void* library = nullptr;
  int slot = -1;
  uint32_t count = 0;
};

class Modules {
 public:
  std::mutex mutex;
  std::optional<ModuleTable> table;
  std::map<uintptr_t, Loaded> loaded;  // by handle
};

// The process's libraries stay loaded as long as the process needs them;
// the list lives as long as the process.
Modules* TheModules() {
  // Made once, at the first call, and a failure then is final: the table stays empty and later
  // calls return nullptr too.
  static Modules* modules = [] {
    auto* made = new Modules;
    if (WindowSystem* system = WindowSystem::Instance()) {
      try {
        made->table.emplace(system->folder());
      } catch (const std::system_error&) {
      }
    }
    return made;
  }();
  return modules->table ? modules : nullptr;
}

std::optional<std::string> LibraryFile(std::u16string_view device_path) {
  std::u16string path(device_path);
  if (path.find(u'\\') == std::u16string::npos && path.find(u'/') == std::u16string::npos) {
    path = u"\\Windows\\" + path;
  }
  // A name without an extension means the library file "<name>.dll".
  const size_t name_start = path.find_last_of(u"\\/") + 1;
  // The dot is looked for after the last separator only, so "\My.Dir\tool" still becomes
  // "\My.Dir\tool.dll"; a bare "tool" ends up as "\Windows\tool.dll".
  if (path.find(u'.', name_start) == std::u16string::npos) path += u".dll";
  const auto resolved = ResolveDevicePath(path);
  if (!resolved) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  std::error_code error;
  // The canonical path is the library's key in the table: links and different spellings that lead
  // to one file give the same string, hence the same slot and handle.
  const auto canonical = std::filesystem::canonical(*resolved, error);
  if (error || !std::filesystem::is_regular_file(canonical, error)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return std::nullopt;
  }
  if (canonical.native().size() > kMaxPathBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  return canonical.native();
}

HMODULE LoadLibraryHeld(std::u16string_view device_path) {
  Modules* modules = TheModules();
  if (modules == nullptr) return nullptr;
  const auto file = LibraryFile(device_path);
  if (!file) return nullptr;
  // Held across the table's hold, dlopen and the count, so that another thread's load or free
  // cannot come between them and set the two counts apart.
  std::lock_guard guard(modules->mutex);
  const int slot = modules->table->Hold(*file);
  if (slot < 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Slot 0 gives 0x10000000, slot 3 gives 0x10030000 and the last one, 127, gives 0x107F0000.
  const uintptr_t handle = kFirstHandle + static_cast<uintptr_t>(slot) * kHandleStep;
  // The lookup makes an empty entry for a handle not yet loaded here, so a failed dlopen must
  // erase it again and give back the hold just taken.
  Loaded& entry = modules->loaded[handle];
  if (entry.library == nullptr) {
    // RTLD_NOW resolves the library's symbols at once, so a missing one fails the load here
    // instead of a later call.
    entry.library = ::dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (entry.library == nullptr) {
      modules->loaded.erase(handle);
      modules->table->Release(slot);
      SetLastError(ERROR_BAD_EXE_FORMAT);
      return nullptr;
    }
    entry.slot = slot;
  }
  // The table holds the slot once per load, as counted here.
  ++entry.count;
  return reinterpret_cast<HMODULE>(handle);
}

}  // namespace

HMODULE LoadLibrary(std::u16string_view device_path) {
  HMODULE module = LoadLibraryHeld(device_path);
  // A program holding a library can be asked to free it (remote_call.h).
  if (module != nullptr) StartAnsweringRemoteCalls();
  return module;
}

void* GetProcAddress(HMODULE module, const char* name) {
  // The system library is not in the map of loaded ones, so its handle is answered first and needs
  // no table.
  if (reinterpret_cast<uintptr_t>(module) == kSystemHandle && name != nullptr) {
    const void* found = SystemFunctionAddress(name);
    if (found == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
    return const_cast<void*>(found);
  }
  Modules* modules = TheModules();
  if (modules == nullptr || name == nullptr) return nullptr;
  // Keeps a FreeLibrary on another thread from closing the library during the lookup.
  std::lock_guard guard(modules->mutex);
  auto it = modules->loaded.find(reinterpret_cast<uintptr_t>(module));
  void* found = it == modules->loaded.end() ? nullptr : ::dlsym(it->second.library, name);
  if (found == nullptr) SetLastError(it == modules->loaded.end() ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
  return found;
}

bool FreeLibrary(HMODULE module) {
  Modules* modules = TheModules();
  if (modules == nullptr) return false;
  std::lock_guard guard(modules->mutex);
  // The map has this process's loads only: the system library's handle, or one that only another
  // program has loaded, ends in ERROR_MOD_NOT_FOUND.
  auto it = modules->loaded.find(reinterpret_cast<uintptr_t>(module));
  if (it == modules->loaded.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  modules->table->Release(it->second.slot);
  if (--it->second.count == 0) {
    ::dlclose(it->second.library);
    modules->loaded.erase(it);
  }
  return true;
}

bool IsLibraryLoadedElsewhere(std::u16string_view device_path) {
  Modules* modules = TheModules();
  if (modules == nullptr) return false;
  // Resolved just as for a load, so that both sides compare canonical paths. The table's own lock
  // is enough here, as the map is not touched.
  const auto file = LibraryFile(device_path);
  return file && modules->table->HeldElsewhere(*file);
}

HMODULE GetModuleHandle(std::u16string_view name) {
  std::u16string lower(name);
  // Folds ASCII letters only, which is enough for the names compared below: "CoreDll.DLL" matches
  // too.
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (lower == u"coredll" || lower == u"coredll.dll") return reinterpret_cast<HMODULE>(kSystemHandle);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

bool IsHostFileLoadedAsLibrary(const std::string& canonical_path) {
  Modules* modules = TheModules();
  return modules != nullptr && modules->table->HeldAnywhere(canonical_path);
}

}  // namespace sirwand::platform
