/*
 * Keeps windows and named events in one file that processes map into memory, so that a handle made
 * in one process can be resolved in another. A handle packs a slot index and a generation; freeing
 * a slot raises the generation, so old handles no longer match. Window records and event holders
 * change under a mutex inside the mapping, while Route and the users of an event's word work
 * without it. Records name their owner by pid and start, and slots of dead owners are reclaimed
 * when a lookup or a shortage meets them.
 */
#include "platform/shared_object_table.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/run_folder.h"

namespace sirwand::platform {
namespace {

constexpr uint64_t kMagic = 0x5342574e4f424a31ull;  // "SBWNOBJ1"
constexpr uint32_t kVersion = 1;
// The low 10 bits of a handle are the slot index, the upper 22 the generation: generation 3 in
// slot 5 gives 3 * 1024 + 5 = 3077. Masking with kWindowSlots - 1 gets the index back only because
// the slot count is this power of two.
constexpr uint32_t kSlotBits = 10;
static_assert((1u << kSlotBits) == SharedObjectTable::kWindowSlots);
constexpr uint32_t kMaxGeneration = (1u << (32 - kSlotBits)) - 1;
constexpr int kMaxHolders = 16;

// One window's record. The fields that are not atomic may only be touched under the lock. A slot
// whose live is 0 is free, but keeps its generation for the next window.
struct WindowSlot {
  // Read without the lock by Route: written under the lock, live last.
  std::atomic<uint32_t> generation;
  std::atomic<uint32_t> live;
  std::atomic<int32_t> pid;
  std::atomic<int32_t> thread;
  uint64_t start;
  uint64_t serial;  // creation order: Find prefers the newest
  uint32_t style;
  uint32_t ex_style;
  int32_t x, y, width, height;
  uint32_t parent;
  uint32_t reserved[15];  // room for the screen layers' fields
  uint16_t class_length;
  uint16_t title_length;
  char16_t class_name[SharedObjectTable::kMaxNameUnits];
  char16_t title[SharedObjectTable::kMaxNameUnits];
};

// One process's share in an event: count is the number of its opens not yet closed, and 0 marks a
// free entry.
struct EventHolder {
  int32_t pid;
  uint32_t count;
  uint64_t start;
};

// in_use, the name and the holders belong to the lock; word is reached without it through
// EventWord and keeps its value when the event dies.
struct EventSlot {
  std::atomic<uint32_t> word;
  uint32_t in_use;
  uint16_t name_length;
  char16_t name[SharedObjectTable::kMaxNameUnits];
  EventHolder holders[kMaxHolders];
};

// The view points into the shared mapping, so it must be compared or copied before the lock is
// released.
std::u16string_view SlotText(const char16_t* units, uint16_t length) { return {units, length}; }

// Callers check the length against kMaxNameUnits first; the copy itself has no limit.
void StoreText(char16_t* units, uint16_t* length, std::u16string_view text) {
  std::copy(text.begin(), text.end(), units);
  *length = static_cast<uint16_t>(text.size());
}

}  // namespace

// The exact content of the file. A change of fields that leaves the total size the same is noticed
// only through kVersion, so raise that along with it.
struct SharedObjectTable::Layout {
  uint64_t magic;
  uint32_t version;
  uint32_t size;
  pthread_mutex_t mutex;
  uint64_t next_serial;
  WindowSlot windows[kWindowSlots];
  EventSlot events[kEventSlots];
};

// The table's lock: a process-shared robust mutex, so that a process that
// dies while holding it does not stop the device. Records are written so that
// a half-done update leaves nothing live.
class SharedObjectTable::Lock {
 public:
  explicit Lock(Layout* layout) : mutex_(&layout->mutex) {
    // EOWNERDEAD means the lock was obtained after its owner died. Without
    // pthread_mutex_consistent, the next unlock would make the mutex unusable for good.
    if (pthread_mutex_lock(mutex_) == EOWNERDEAD) pthread_mutex_consistent(mutex_);
  }
  ~Lock() { pthread_mutex_unlock(mutex_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  pthread_mutex_t* mutex_;
};

bool ClassNamesEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

SharedObjectTable::SharedObjectTable(const RunFolder& folder) {
  const std::string path = (folder.path() / "objects").string();
  const int fd = ::openat(folder.fd(), "objects", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open the object table " + path);
  auto fail = [fd](int error, const std::string& what) {
    ::close(fd);
    throw std::system_error(error, std::generic_category(), what);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(errno, "cannot read the object table " + path);
  // Whoever else can open the table can hold its locks and hang every
  // process of the device, so a table that is not the device user's alone is
  // not used. Checked before taking any lock of it.
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || !RunFolder::IsPrivate(info)) {
    fail(EPERM, "the object table " + path +
                    " is not a private file of this user (another user's file, or open to others); remove it");
  }
  // The file lock only orders the first processes that map the table; the
  // table's own mutex guards everything after.
  if (::flock(fd, LOCK_EX) != 0) fail(errno, "cannot lock the object table " + path);
  // Asked again because another process may have sized the file while this one waited for the
  // lock.
  if (::fstat(fd, &info) != 0) fail(errno, "cannot read the object table " + path);
  const size_t size = sizeof(Layout);
  bool fresh = static_cast<size_t>(info.st_size) != size;
  if (fresh && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
    fail(errno, "cannot size the object table " + path);
  }
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) fail(errno, "cannot map the object table " + path);
  layout_ = static_cast<Layout*>(memory);
  // A file of the right size can still hold another version or an unfinished set-up; either is
  // initialised from the beginning.
  if (layout_->magic != kMagic || layout_->version != kVersion || layout_->size != size) fresh = true;
  if (fresh) {
    // Zeros make every window slot free with generation 0 and every event unused.
    std::fill_n(static_cast<char*>(memory), size, 0);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&layout_->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    layout_->next_serial = 1;
    layout_->size = static_cast<uint32_t>(size);
    layout_->version = kVersion;
    // Stored last: a process that dies earlier in the set-up leaves a file without the magic,
    // which the next one initialises again.
    layout_->magic = kMagic;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

// Drops only this process's view; the records and the mutex stay in the file for the others.
SharedObjectTable::~SharedObjectTable() { ::munmap(layout_, sizeof(Layout)); }

HWND SharedObjectTable::AddWindow(const WindowRecord& record) {
  if (record.class_name.size() > kMaxNameUnits || record.title.size() > kMaxNameUnits) return 0;
  Lock lock(layout_);
  auto free_slot = [this]() -> WindowSlot* {
    for (auto& slot : layout_->windows) {
      if (slot.live.load(std::memory_order_relaxed) == 0) return &slot;
    }
    return nullptr;
  };
  WindowSlot* slot = free_slot();
  if (slot == nullptr) {
    // Take back the windows of processes that died, then look again.
    for (auto& candidate : layout_->windows) {
      if (!IsProcessAlive({candidate.pid.load(std::memory_order_relaxed), candidate.start})) {
        candidate.live.store(0, std::memory_order_release);
        candidate.generation.fetch_add(1, std::memory_order_release);
      }
    }
    slot = free_slot();
    if (slot == nullptr) return 0;
  }
  // Freeing already raised the generation, so it is used as it stands. Slot 5 first gives handle
  // 1024 + 5 = 1029 and, once freed, 2053. A new slot's 0 becomes 1, and so does 4194304, which no
  // longer fits in 22 bits; generation 0 is thus never given out and values below 1024 are not
  // handles.
  uint32_t generation = slot->generation.load(std::memory_order_relaxed);
  if (generation == 0 || generation > kMaxGeneration) generation = 1;
  slot->generation.store(generation, std::memory_order_relaxed);
  slot->pid.store(record.owner.pid, std::memory_order_relaxed);
  slot->thread.store(record.thread, std::memory_order_relaxed);
  slot->start = record.owner.start;
  slot->serial = layout_->next_serial++;
  slot->style = record.style;
  slot->ex_style = record.ex_style;
  slot->x = record.x;
  slot->y = record.y;
  slot->width = record.width;
  slot->height = record.height;
  slot->parent = record.parent;
  StoreText(slot->class_name, &slot->class_length, record.class_name);
  StoreText(slot->title, &slot->title_length, record.title);
  // Set last, so that a process dying while it fills the record leaves the slot free.
  slot->live.store(1, std::memory_order_release);
  const auto index = static_cast<uint32_t>(slot - layout_->windows);
  return (generation << kSlotBits) | index;
}

bool SharedObjectTable::SetTitle(HWND window, std::u16string_view title) {
  if (title.size() > kMaxNameUnits || (window >> kSlotBits) == 0) return false;
  Lock lock(layout_);
  WindowSlot& slot = layout_->windows[window & (kWindowSlots - 1)];
  if (slot.live.load(std::memory_order_relaxed) == 0 ||
      slot.generation.load(std::memory_order_relaxed) != (window >> kSlotBits)) {
    return false;
  }
  StoreText(slot.title, &slot.title_length, title);
  return true;
}

// A second call with the same handle does nothing: the first raised the generation, so a newer
// window in the slot is left alone.
void SharedObjectTable::RemoveWindow(HWND window) {
  Lock lock(layout_);
  WindowSlot& slot = layout_->windows[window & (kWindowSlots - 1)];
  if (slot.live.load(std::memory_order_relaxed) == 0 ||
      slot.generation.load(std::memory_order_relaxed) != (window >> kSlotBits)) {
    return;
  }
  slot.live.store(0, std::memory_order_release);
  slot.generation.fetch_add(1, std::memory_order_release);
}

void SharedObjectTable::RemoveWindowsOfThread(const ProcessIdentity& owner, int32_t thread) {
  Lock lock(layout_);
  for (auto& slot : layout_->windows) {
    // pid and start must both match, since a later process can get the same pid.
    if (slot.live.load(std::memory_order_relaxed) != 0 && slot.pid.load(std::memory_order_relaxed) == owner.pid &&
        slot.start == owner.start && slot.thread.load(std::memory_order_relaxed) == thread) {
      slot.live.store(0, std::memory_order_release);
      slot.generation.fetch_add(1, std::memory_order_release);
    }
  }
}

// The slot can change at any moment here, so the owner is read between two checks of generation
// and live; a change seen by either gives nullopt.
std::optional<WindowRoute> SharedObjectTable::Route(HWND window) const {
  const WindowSlot& slot = layout_->windows[window & (kWindowSlots - 1)];
  const uint32_t generation = window >> kSlotBits;
  if (generation == 0) return std::nullopt;
  if (slot.generation.load(std::memory_order_acquire) != generation) return std::nullopt;
  if (slot.live.load(std::memory_order_acquire) == 0) return std::nullopt;
  WindowRoute route{slot.pid.load(std::memory_order_acquire), slot.thread.load(std::memory_order_acquire)};
  // A window freed and reused while we read has another generation now.
  if (slot.generation.load(std::memory_order_acquire) != generation) return std::nullopt;
  if (slot.live.load(std::memory_order_acquire) == 0) return std::nullopt;
  return route;
}

std::optional<WindowRecord> SharedObjectTable::Read(HWND window) {
  if ((window >> kSlotBits) == 0) return std::nullopt;
  Lock lock(layout_);
  WindowSlot& slot = layout_->windows[window & (kWindowSlots - 1)];
  if (slot.live.load(std::memory_order_relaxed) == 0 ||
      slot.generation.load(std::memory_order_relaxed) != (window >> kSlotBits)) {
    return std::nullopt;
  }
  WindowRecord record;
  record.owner = {slot.pid.load(std::memory_order_relaxed), slot.start};
  // A dead owner's slot is freed here, so asking about a handle can change the table.
  if (!IsProcessAlive(record.owner)) {
    slot.live.store(0, std::memory_order_release);
    slot.generation.fetch_add(1, std::memory_order_release);
    return std::nullopt;
  }
  record.thread = slot.thread.load(std::memory_order_relaxed);
  // The length comes from memory that other processes write; the cap keeps the view inside the
  // array.
  record.class_name = SlotText(slot.class_name, std::min<uint16_t>(slot.class_length, kMaxNameUnits));
  record.title = SlotText(slot.title, std::min<uint16_t>(slot.title_length, kMaxNameUnits));
  record.style = slot.style;
  record.ex_style = slot.ex_style;
  record.x = slot.x;
  record.y = slot.y;
  record.width = slot.width;
  record.height = slot.height;
  record.parent = slot.parent;
  return record;
}

HWND SharedObjectTable::Find(std::optional<std::u16string_view> class_name,
                             std::optional<std::u16string_view> title) {
  Lock lock(layout_);
  WindowSlot* best = nullptr;
  for (auto& slot : layout_->windows) {
    if (slot.live.load(std::memory_order_relaxed) == 0 || slot.parent != 0) continue;
    // Leaves the newest match in best: with matching serials 7, 12 and 9 in slot order, 12
    // replaces 7 and 9 is passed over.
    if (best != nullptr && slot.serial < best->serial) continue;
    const uint16_t class_length = std::min<uint16_t>(slot.class_length, kMaxNameUnits);
    const uint16_t title_length = std::min<uint16_t>(slot.title_length, kMaxNameUnits);
    if (class_name && !ClassNamesEqual(SlotText(slot.class_name, class_length), *class_name)) continue;
    if (title && SlotText(slot.title, title_length) != *title) continue;
    // Asked only of a window that matches and is newer than best; other dead windows keep their
    // slots for now.
    if (!IsProcessAlive({slot.pid.load(std::memory_order_relaxed), slot.start})) {
      slot.live.store(0, std::memory_order_release);
      slot.generation.fetch_add(1, std::memory_order_release);
      continue;
    }
    best = &slot;
  }
  if (best == nullptr) return 0;
  const auto index = static_cast<uint32_t>(best - layout_->windows);
  return (best->generation.load(std::memory_order_relaxed) << kSlotBits) | index;
}

// Sweeps dead holders first, so that a name held only by dead processes counts as new, then finds
// or makes the event and adds one open for this process. For a new event the word is set to (word
// | 1) + 1, which clears bit 0 and raises the count above it by one: both 4 and 5 become 6.
int SharedObjectTable::OpenEvent(std::u16string_view name, bool* existed) {
  if (existed != nullptr) *existed = false;
  if (name.size() > kMaxNameUnits) return -1;
  const ProcessIdentity& self = CurrentProcess();
  Lock lock(layout_);
  // Drop the holders that died; an event no live process holds is gone.
  for (auto& event : layout_->events) {
    if (!event.in_use) continue;
    bool held = false;
    for (auto& holder : event.holders) {
      if (holder.count != 0 && !IsProcessAlive({holder.pid, holder.start})) holder = EventHolder{};
      held = held || holder.count != 0;
    }
    if (!held) event.in_use = 0;
  }
  EventSlot* found = nullptr;
  EventSlot* empty = nullptr;
  for (auto& event : layout_->events) {
    if (event.in_use && SlotText(event.name, std::min<uint16_t>(event.name_length, kMaxNameUnits)) == name) {
      found = &event;
      break;
    }
    if (!event.in_use && empty == nullptr) empty = &event;
  }
  if (found == nullptr) {
    if (empty == nullptr) return -1;
    found = empty;
    std::fill(std::begin(found->holders), std::end(found->holders), EventHolder{});
    StoreText(found->name, &found->name_length, name);
    // A new event starts not signalled; the change count goes on from where
    // the slot left it, so a waiter of a dead event never misses a change.
    found->word.store((found->word.load(std::memory_order_relaxed) | 1u) + 1u, std::memory_order_release);
    // A process that dies between here and taking a holder entry leaves an event without holders,
    // which the next sweep frees.
    found->in_use = 1;
  } else if (existed != nullptr) {
    *existed = true;
  }
  EventHolder* mine = nullptr;
  for (auto& holder : found->holders) {
    // A process has one entry per event and counts its opens there, so two opens need two
    // CloseEvent calls.
    if (holder.count != 0 && holder.pid == self.pid && holder.start == self.start) mine = &holder;
  }
  for (auto& holder : found->holders) {
    if (mine == nullptr && holder.count == 0) mine = &holder;
  }
  // All 16 entries are held by other processes; existed is already true in this case.
  if (mine == nullptr) return -1;
  if (mine->count == 0) *mine = EventHolder{self.pid, 0, self.start};
  ++mine->count;
  return static_cast<int>(found - layout_->events);
}

void SharedObjectTable::CloseEvent(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kEventSlots)) return;
  const ProcessIdentity& self = CurrentProcess();
  Lock lock(layout_);
  EventSlot& event = layout_->events[slot];
  bool held = false;
  bool dropped = false;
  for (auto& holder : event.holders) {
    if (!dropped && holder.count != 0 && holder.pid == self.pid && holder.start == self.start) {
      --holder.count;
      dropped = true;
    }
    // Looked at after the decrement, so this process's remaining opens keep the event. Holders
    // that died count too until OpenEvent sweeps them.
    held = held || holder.count != 0;
  }
  if (!held) event.in_use = 0;
}

// slot must be one that OpenEvent returned, as it is not checked here. The reference points into
// the mapping and ends with this table object.
std::atomic<uint32_t>& SharedObjectTable::EventWord(int slot) { return layout_->events[slot].word; }

}  // namespace sirwand::platform
