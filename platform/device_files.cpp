/*
 * Carries out file calls on device paths with host files, and enforces share modes between
 * programs. Paths are resolved by HostPath, and each open is recorded in a table mapped from the
 * run folder, where programs see one another's access and share modes. CreateFile, DeleteFile,
 * CopyFile and MoveFile take the process mutex, then the table's lock, and hold both from the
 * conflict check until the change is done. ReadFile and WriteFile take the mutex only to find the
 * descriptor; the attribute, time and folder calls take neither lock. Host errors become the
 * device's codes through SetLastError.
 */
#include "platform/device_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <system_error>

#include "platform/device_folder.h"
#include "platform/modules.h"
#include "platform/process_identity.h"
#include "platform/run_file_mapping.h"
#include "platform/run_folder.h"
#include "platform/screen_types.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace sirwand::platform {

// The object behind a HANDLE: the descriptor used for transfers and the slot that records the open
// in the shared table. CreateFile makes it and CloseHandle deletes it.
class FileObject {
 public:
  int fd = -1;
  int slot = -1;
};

namespace {
namespace fs = std::filesystem;

constexpr uint64_t kMagic = 0x5342574e46494c31ull;  // "SBWNFIL1"
constexpr uint32_t kVersion = 1;
// The limit is for all programs together; an open that finds every slot taken by a living program
// fails with ERROR_NOT_ENOUGH_QUOTA.
constexpr uint32_t kSlots = 256;
constexpr uint32_t kReadWrite = GENERIC_READ | GENERIC_WRITE;
// 100-ns steps between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochSteps = 116444736000000000ull;

// One open of one file by one program.
struct OpenSlot {
  // Zero marks a free slot, so assigning OpenSlot{} releases one.
  uint32_t in_use;
  uint32_t access;
  uint32_t share;
  // pid and start together name the opener. IsProcessAlive is asked about the pair, so entries
  // left behind by an ended program can be reclaimed.
  int32_t pid;
  uint64_t start;
  uint64_t device;
  uint64_t inode;
};

// Mapped by each program that opens files, so they must all agree on its layout. The slots hold
// fixed-width numbers and no pointers, which would mean nothing in another process.
struct OpenLayout {
  RunFileHead head;
  OpenSlot slots[kSlots];
};

// Names the file itself and not its path, so two hard links to one file meet the same conflicts.
struct FileId {
  uint64_t device;
  uint64_t inode;
};

// A would-be open (or a delete, a move) against one that holds the file.
// An open that neither reads nor writes (one that asks about the file only)
// takes part in no conflict.
bool Conflicts(uint32_t access, uint32_t share, uint32_t held_access, uint32_t held_share) {
  // The test runs both ways: each side must share what the other does. Say a file is held for
  // GENERIC_READ with FILE_SHARE_READ. A new GENERIC_WRITE open that shares both still conflicts,
  // at the second test below, because the holder does not share writing.
  if ((access & kReadWrite) == 0 || (held_access & kReadWrite) == 0) return false;
  if ((access & GENERIC_READ) && !(held_share & FILE_SHARE_READ)) return true;
  if ((access & GENERIC_WRITE) && !(held_share & FILE_SHARE_WRITE)) return true;
  if ((held_access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
  if ((held_access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
  return false;
}

// The device's table of open files, shared by its programs through the run
// folder. Every call holds its lock.
class OpenTable {
 public:
  explicit OpenTable(const RunFolder& folder)
      : layout_(static_cast<OpenLayout*>(MapRunFile(folder, "files", sizeof(OpenLayout), kMagic, kVersion, nullptr))) {}

  RunFileHead* head() { return &layout_->head; }

  // With the lock held: does an open of any program, or a loaded library,
  // stand against this access and share mode? `deleting` asks for a delete
  // or a move, which every open must share with FILE_SHARE_DELETE.
  bool InUse(const FileId& id, const fs::path& path, uint32_t access, uint32_t share, bool deleting) {
    for (auto& slot : layout_->slots) {
      // Slots of ended programs are cleared in passing, so a program that died without closing a
      // file does not keep it locked.
      if (slot.in_use && !IsProcessAlive({slot.pid, slot.start})) slot = OpenSlot{};
      if (!slot.in_use || slot.device != id.device || slot.inode != id.inode) continue;
      // When deleting, `access` and `share` are not looked at, and even an open with access 0
      // stands in the way unless it shares FILE_SHARE_DELETE.
      if (deleting ? !(slot.share & FILE_SHARE_DELETE) : Conflicts(access, share, slot.access, slot.share)) return true;
    }
    // A loaded library is held for reading, sharing reading only.
    if (deleting || Conflicts(access, share, GENERIC_READ, FILE_SHARE_READ)) {
      // An open for reading that shares reading passes Conflicts and skips this lookup; writes and
      // deletes reach it. A path that cannot be resolved counts as not loaded.
      std::error_code error;
      const fs::path canonical = fs::canonical(path, error);
      if (!error && IsHostFileLoadedAsLibrary(canonical.native())) return true;
    }
    return false;
  }

  // With the lock held: records an open; -1 when the table is full.
  int Add(const FileId& id, uint32_t access, uint32_t share) {
    // Takes the first slot that is free or whose program has ended. The caller's lock keeps two
    // programs from choosing the same one.
    for (uint32_t i = 0; i < kSlots; ++i) {
      OpenSlot& slot = layout_->slots[i];
      if (slot.in_use && !IsProcessAlive({slot.pid, slot.start})) slot = OpenSlot{};
      if (slot.in_use) continue;
      const ProcessIdentity& self = CurrentProcess();
      slot = OpenSlot{1, access, share, self.pid, self.start, id.device, id.inode};
      return static_cast<int>(i);
    }
    return -1;
  }

  // Takes the table's lock itself, unlike InUse and Add, which rely on the caller's. An index out
  // of range is ignored.
  void Remove(int index) {
    if (index < 0 || index >= static_cast<int>(kSlots)) return;
    RunFileLock guard(&layout_->head);
    layout_->slots[index] = OpenSlot{};
  }

 private:
  OpenLayout* layout_;
};

class Files {
 public:
  // Guards `open`. Where both locks are needed, this one is taken before the table's lock; the
  // reverse order in a new function could deadlock two threads.
  std::mutex mutex;
  std::optional<OpenTable> table;
  std::set<FileObject*> open;  // the handles of this process
};

// The process's open files live as long as the process.
Files* TheFiles() {
  // Set up once, on the first call. Without a window system, or when mapping the table throws, the
  // table stays empty, and this and later calls give nullptr with ERROR_ACCESS_DENIED.
  static Files* files = [] {
    auto* made = new Files;
    if (WindowSystem* system = WindowSystem::Instance()) {
      try {
        made->table.emplace(system->folder());
      } catch (const std::system_error&) {
      }
    }
    return made;
  }();
  if (files->table) return files;
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

std::optional<fs::path> HostPath(std::u16string_view device_path) {
  auto resolved = ResolveDevicePath(device_path);
  if (!resolved) SetLastError(ERROR_ACCESS_DENIED);
  return resolved;
}

// The error of a failed host call on a path, in the device's terms.
void SetErrorFromErrno(int error) {
  // Codes without a case of their own, such as EACCES or ELOOP, come out as ERROR_ACCESS_DENIED.
  switch (error) {
    case ENOENT:
      SetLastError(ERROR_FILE_NOT_FOUND);
      break;
    case ENOTDIR:
      SetLastError(ERROR_PATH_NOT_FOUND);
      break;
    case EEXIST:
      SetLastError(ERROR_FILE_EXISTS);
      break;
    default:
      SetLastError(ERROR_ACCESS_DENIED);
      break;
  }
}

// Follows symbolic links to the file they lead to. An empty result leaves errno as stat set it,
// and FreeToRemove reads it right after, so nothing that may change errno belongs in between.
std::optional<FileId> IdOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// Looks at the parent, which lets CreateFile tell a missing folder (ERROR_PATH_NOT_FOUND) from a
// missing file (ERROR_FILE_NOT_FOUND).
bool FolderExists(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path.parent_path(), error);
}

// Counts 100-ns steps from 1601: 1 s and 500 ns after the Unix epoch gives kUnixEpochSteps +
// 10000000 + 5. Times before 1970 are reported as 1970, since a negative second count would wrap
// in the unsigned cast.
FILETIME ToFileTime(const struct timespec& time) {
  if (time.tv_sec < 0) return kUnixEpochSteps;
  return kUnixEpochSteps + static_cast<uint64_t>(time.tv_sec) * 10000000ull +
         static_cast<uint64_t>(time.tv_nsec) / 100u;
}

// The reverse of ToFileTime, for the modification time alone; UTIME_OMIT keeps the access time.
// 15000000 steps past 1970 become 1 s and 5000000 * 100 = 500000000 ns. Earlier times are raised
// to 1970.
bool SetHostTime(const fs::path& path, FILETIME time) {
  const uint64_t steps = time > kUnixEpochSteps ? time - kUnixEpochSteps : 0;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(steps / 10000000ull);
  times[1].tv_nsec = static_cast<long>((steps % 10000000ull) * 100u);
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Checks that the file at `path` (existing) may be deleted or moved now.
bool FreeToRemove(Files& files, const fs::path& path) {
  const auto id = IdOf(path);
  if (!id) {
    SetErrorFromErrno(errno);
    return false;
  }
  // The caller must hold both locks, or another program could open the file between this answer
  // and the removal. The two zeros go unused, because InUse skips access and share when deleting.
  if (files.table->InUse(*id, path, 0, 0, true)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  return true;
}

}  // namespace

HANDLE CreateFile(std::u16string_view device_path, uint32_t access, uint32_t share_mode, uint32_t disposition,
                  uint32_t /*attributes*/) {
  Files* files = TheFiles();
  if (files == nullptr) return INVALID_HANDLE_VALUE;
  const auto path = HostPath(device_path);
  if (!path) return INVALID_HANDLE_VALUE;
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (!FolderExists(*path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::error_code error;
  if (fs::is_directory(*path, error)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  std::lock_guard local(files->mutex);
  // Held until the slot is added; otherwise two programs could both pass InUse and then both open
  // the file.
  RunFileLock shared(files->table->head());
  const auto existing = IdOf(*path);
  if (existing) {
    if (disposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    if (files->table->InUse(*existing, *path, access, share_mode, false)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, although
  // IdOf has looked through it.
  int flags = O_CLOEXEC | O_NOFOLLOW;
  const uint32_t rw = access & kReadWrite;
  flags |= rw == kReadWrite ? O_RDWR : rw == GENERIC_WRITE ? O_WRONLY : O_RDONLY;
  // With O_EXCL, a file that was absent above is either created by this very call or the open
  // fails. That is why the unlink below, when no slot is left, can only remove a file made here.
  if (!existing) flags |= O_CREAT | O_EXCL;
  if (existing && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) flags |= O_TRUNC;
  // CREATE_ALWAYS or TRUNCATE_EXISTING with access 0 still has to empty the file, so it is opened
  // for writing; the slot goes on recording the access that was asked for.
  if ((flags & O_TRUNC) && rw == 0) flags = (flags & ~O_RDONLY) | O_WRONLY;
  const int fd = ::open(path->c_str(), flags, 0644);
  if (fd < 0) {
    SetErrorFromErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  // Taken from the descriptor, because a new file had no identity before the open.
  struct stat info {};
  ::fstat(fd, &info);
  const int slot = files->table->Add({static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)},
                                     access, share_mode);
  if (slot < 0) {
    ::close(fd);
    if (!existing) ::unlink(path->c_str());
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return INVALID_HANDLE_VALUE;
  }
  auto* object = new FileObject{fd, slot};
  files->open.insert(object);
  // A successful open sets the last error too: CREATE_ALWAYS or OPEN_ALWAYS on an existing file
  // leaves ERROR_ALREADY_EXISTS, even when its contents have just been emptied. Other successes
  // reset it to ERROR_SUCCESS.
  const bool kept = existing && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(kept ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return object;
}

bool CloseHandle(HANDLE file) {
  Files* files = TheFiles();
  if (files == nullptr) return false;
  std::lock_guard local(files->mutex);
  // The handle is looked up by address before anything is read through it, so an unknown or
  // already closed one is refused without touching its memory.
  if (files->open.erase(file) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  files->table->Remove(file->slot);
  ::close(file->fd);
  delete file;
  return true;
}

namespace {

// The descriptor of an open handle for a read or write; -1 (error set) for a
// handle that is not open or a transfer without its buffer.
int DescriptorOf(HANDLE file, bool has_buffer) {
  Files* files = TheFiles();
  if (files == nullptr) return -1;
  int fd = -1;
  {
    // The mutex covers the lookup only, so a slow transfer does not hold up opens and closes.
    std::lock_guard local(files->mutex);
    if (files->open.count(file) != 0) fd = file->fd;
  }
  if (fd < 0 || !has_buffer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return fd;
}

}  // namespace

// Makes one host read, repeated only when a signal interrupts it, so the result may be short: with
// 30 bytes left in a file, asking for 100 gives true and *done = 30. At the end of the file it
// gives true and 0.
bool ReadFile(HANDLE file, void* buffer, uint32_t size, uint32_t* done) {
  if (done != nullptr) *done = 0;
  const int fd = DescriptorOf(file, buffer != nullptr || size == 0);
  if (fd < 0) return false;
  ssize_t got;
  do {
    got = ::read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    SetLastError(ERROR_READ_FAULT);
    return false;
  }
  if (done != nullptr) *done = static_cast<uint32_t>(got);
  return true;
}

bool WriteFile(HANDLE file, const void* buffer, uint32_t size, uint32_t* done) {
  if (done != nullptr) *done = 0;
  const int fd = DescriptorOf(file, buffer != nullptr || size == 0);
  if (fd < 0) return false;
  uint32_t written = 0;
  // The host may take only part of the data, so each pass goes on from `written`. A result of 0
  // counts as a failure, which keeps the loop from spinning, and *done then tells how much had
  // gone out.
  while (written < size) {
    const ssize_t put = ::write(fd, static_cast<const char*>(buffer) + written, size - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      SetLastError(ERROR_WRITE_FAULT);
      if (done != nullptr) *done = written;
      return false;
    }
    written += static_cast<uint32_t>(put);
  }
  if (done != nullptr) *done = written;
  return true;
}

bool DeleteFile(std::u16string_view device_path) {
  Files* files = TheFiles();
  if (files == nullptr) return false;
  const auto path = HostPath(device_path);
  if (!path) return false;
  std::lock_guard local(files->mutex);
  RunFileLock shared(files->table->head());
  struct stat info {};
  // lstat looks at the name itself, which is also what unlink removes.
  if (::lstat(path->c_str(), &info) != 0) {
    SetErrorFromErrno(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!FreeToRemove(*files, *path)) return false;
  if (::unlink(path->c_str()) != 0) {
    SetErrorFromErrno(errno);
    return false;
  }
  return true;
}

namespace {

// The host paths of a copy's or move's two names; fails (error set) when
// either name is bad or the target's folder does not exist.
std::optional<std::pair<fs::path, fs::path>> SourceAndTarget(std::u16string_view source, std::u16string_view target) {
  auto from = HostPath(source);
  auto to = HostPath(target);
  if (!from || !to) return std::nullopt;
  if (!FolderExists(*to)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return std::pair{std::move(*from), std::move(*to)};
}

}  // namespace

bool CopyFile(std::u16string_view source, std::u16string_view target, bool fail_if_exists) {
  Files* files = TheFiles();
  if (files == nullptr) return false;
  const auto paths = SourceAndTarget(source, target);
  if (!paths) return false;
  const fs::path* from = &paths->first;
  const fs::path* to = &paths->second;
  std::lock_guard local(files->mutex);
  RunFileLock shared(files->table->head());
  struct stat info {};
  // Only a regular file can be copied; a folder as source also gives ERROR_FILE_NOT_FOUND.
  if (::stat(from->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  const FileId source_id{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  // Checked like an open for reading that shares reading and writing, so a program that has the
  // file open for writing blocks the copy only if it does not share reading.
  if (files->table->InUse(source_id, *from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  if (const auto target_id = IdOf(*to)) {
    if (fail_if_exists) {
      SetLastError(ERROR_FILE_EXISTS);
      return false;
    }
    // Asked as a delete, because the rename below replaces the target: its opens must all share
    // FILE_SHARE_DELETE, and a loaded library is refused.
    if (files->table->InUse(*target_id, *to, GENERIC_WRITE, 0, true)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  }
  // Written beside the target, then put in its place in one step.
  fs::path partial = *to;
  partial += ".copying";
  std::error_code error;
  // Clears what an interrupted copy may have left; a missing file is no error here.
  fs::remove(partial, error);
  // The source's time is set before the rename, so the target does not appear under its name half
  // written or with the time of the copying.
  if (!fs::copy_file(*from, partial, fs::copy_options::overwrite_existing, error) ||
      !SetHostTime(partial, ToFileTime(info.st_mtim))) {
    fs::remove(partial, error);
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  if (::rename(partial.c_str(), to->c_str()) != 0) {
    // errno is read before the clean-up, which could change it.
    SetErrorFromErrno(errno);
    fs::remove(partial, error);
    return false;
  }
  return true;
}

bool MoveFile(std::u16string_view source, std::u16string_view target) {
  Files* files = TheFiles();
  if (files == nullptr) return false;
  const auto paths = SourceAndTarget(source, target);
  if (!paths) return false;
  const fs::path* from = &paths->first;
  const fs::path* to = &paths->second;
  std::lock_guard local(files->mutex);
  RunFileLock shared(files->table->head());
  struct stat info {};
  // rename would replace an existing file without a word, so a target name already in use is
  // refused first. lstat also notices a link that leads nowhere.
  if (::lstat(to->c_str(), &info) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  if (!FreeToRemove(*files, *from)) return false;
  if (::rename(from->c_str(), to->c_str()) != 0) {
    SetErrorFromErrno(errno);
    return false;
  }
  return true;
}

uint32_t GetFileAttributes(std::u16string_view device_path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesEx(device_path, &data) ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

bool GetFileAttributesEx(std::u16string_view device_path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  const auto path = HostPath(device_path);
  if (!path || data == nullptr) return false;
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) {
    SetErrorFromErrno(errno);
    return false;
  }
  data->dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  // Both times come from the host's modification time, which is also what SetFileCreationTime
  // writes. A creation time set there therefore comes back as the last write time too, and a later
  // write to the file changes both.
  data->ftCreationTime = ToFileTime(info.st_mtim);
  data->ftLastWriteTime = data->ftCreationTime;
  data->nFileSize = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  return true;
}

bool SetFileCreationTime(std::u16string_view device_path, FILETIME time) {
  const auto path = HostPath(device_path);
  if (!path) return false;
  if (!SetHostTime(*path, time)) {
    SetErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool CreateDirectory(std::u16string_view device_path) {
  const auto path = HostPath(device_path);
  if (!path) return false;
  if (::mkdir(path->c_str(), 0755) != 0) {
    // Mapped apart from SetErrorFromErrno because the codes differ here: an existing name gives
    // ERROR_ALREADY_EXISTS, and ENOENT means that a parent folder is missing, as mkdir makes only
    // the last folder of the path.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace sirwand::platform
