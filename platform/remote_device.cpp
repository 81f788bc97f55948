/*
 * Plays the part of a connected device using a local folder: registry calls go to registry.db
 * there, files are written under it and programs are started in it. Connect reads link.ini, waits
 * for the driver host to run and opens the registry; until it has succeeded, the calls that need
 * the device fail. Those calls take the one mutex and ask Live first, which notices when the
 * driver host has ended and then keeps the link down until the next Connect. Faults from the
 * constructor, faults() or link.ini make chosen steps fail on purpose.
 */
#include "platform/remote_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/device_folder.h"
#include "platform/device_system.h"
#include "platform/process_identity.h"
#include "platform/process_start.h"
#include "platform/processes.h"
#include "platform/settings_file.h"
#include "platform/utf.h"

namespace sirwand::platform {

namespace {

constexpr char kLinkSettings[] = "link.ini";
constexpr uint32_t kConnectPollMs = 100;

// Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97); other letters must match exactly.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    const char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

bool DriverHostRuns(const std::filesystem::path& root) {
  for (const PROCESSENTRY32& program : DeviceProgramsOf(root)) {
    if (SameNameIgnoringCase(program.szExeFile, kDriverHostExe)) return true;
  }
  return false;
}

// A registry key name with no component: no key the device can hold.
bool NamesNoKey(std::u16string_view key) { return key.find_first_not_of(u'\\') == std::u16string_view::npos; }

// Larger figures stick at the top instead of wrapping: 5000000000 gives 4294967295, where a plain
// cast would give 705032704.
uint32_t Clamp32(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }

}  // namespace

struct FolderDeviceLink::State {
  std::filesystem::path root;
  // Not owned. Connect waits on it, so it must outlive the link's use.
  WaitClock* clock = nullptr;
  LinkFaults faults;
  std::mutex mutex;
  bool connected = false;
  // Kept apart from connected so that a lost link stays lost even if the driver host comes back;
  // Connect clears it.
  bool dropped = false;
  // Counts WriteFile calls since the last Connect, failed ones included; the write faults are
  // matched against it, from 0.
  int32_t writes = 0;
  // Set whenever connected is true, which lets the registry methods use it unchecked after Live.
  std::unique_ptr<RegistryStore> registry;
  std::map<DeviceFileHandle, int> files;
  // Not reset by Connect, so a handle from an earlier connection cannot name a newer file.
  DeviceFileHandle nextFile = 1;
  // Kept across connections: a program started before a reconnect can still be asked about
  // afterwards.
  std::map<uint32_t, ProcessIdentity> started;
  SettingsFile settings;

  // The device's own figures and the faults of its link.ini, read afresh at
  // each connection.
  void ReadSettings() {
    settings = SettingsFile::Read(root / kLinkSettings);
    // Keys that are absent leave the fault as it was, so removing a line from link.ini does not
    // undo a fault it set at an earlier connection of the same object.
    if (const auto connect = settings.Text("connect")) {
      if (*connect == "refused") faults.connect = ConnectResult::Refused;
      if (*connect == "timeout") faults.connect = ConnectResult::TimedOut;
    }
    if (settings.Number("create_fails").value_or(0) != 0) faults.createFails = true;
    if (settings.Number("start_fails").value_or(0) != 0) faults.startFails = true;
    if (settings.Number("registry_fails").value_or(0) != 0) faults.registryFails = true;
    // The mask keeps the number from turning negative as int32_t: 4294967295 becomes 2147483647. A
    // value of 2 fails the third write of the connection.
    if (const auto n = settings.Number("write_fails_at")) faults.writeFailsAt = static_cast<int32_t>(Clamp32(*n) & 0x7fffffff);
    if (const auto n = settings.Number("disconnect_at_write"))
      faults.disconnectAtWrite = static_cast<int32_t>(Clamp32(*n) & 0x7fffffff);
    if (const auto n = settings.Number("short_write_by")) faults.shortWriteBy = Clamp32(*n);
  }

  bool Up() const { return connected && !dropped; }

  // Up, and the device still there: a driver host that has ended (the
  // device switched off, the cable pulled) drops the connection for good.
  bool Live() {
    if (!Up()) return false;
    // Looks through the device's running programs at each call, so the loss shows at the next
    // operation rather than when it happens.
    if (!DriverHostRuns(root)) dropped = true;
    return !dropped;
  }

  void CloseFiles() {
    for (const auto& [handle, fd] : files) ::close(fd);
    files.clear();
  }
};

FolderDeviceLink::FolderDeviceLink(std::filesystem::path root, WaitClock* clock, LinkFaults faults)
    : state_(std::make_unique<State>()) {
  state_->root = std::move(root);
  state_->clock = clock;
  state_->faults = faults;
}

FolderDeviceLink::~FolderDeviceLink() { state_->CloseFiles(); }

LinkFaults& FolderDeviceLink::faults() { return state_->faults; }

// Starts from a clean state even when already connected: open files are closed and the write count
// restarts. With a timeout of 250 the driver host is looked for at 0, 100, 200 and 250 ms before
// giving up; with 0, just once.
ConnectResult FolderDeviceLink::Connect(uint32_t timeout_ms) {
  std::unique_lock lock(state_->mutex);
  State& s = *state_;
  s.CloseFiles();
  s.registry.reset();
  s.connected = false;
  s.dropped = false;
  s.writes = 0;
  s.ReadSettings();
  if (s.faults.connect == ConnectResult::Refused) return ConnectResult::Refused;
  uint32_t waited = 0;
  for (;;) {
    // A simulated timeout ignores a running driver host, so the caller sits through the full wait.
    if (s.faults.connect != ConnectResult::TimedOut && DriverHostRuns(s.root)) break;
    if (waited >= timeout_ms) return ConnectResult::TimedOut;
    const uint32_t step = std::min(kConnectPollMs, timeout_ms - waited);
    // Released during the wait so that other calls can answer meanwhile; they find the link down,
    // as connected is still false.
    lock.unlock();
    s.clock->Wait(step, nullptr);
    lock.lock();
    waited += step;
  }
  try {
    s.registry = std::make_unique<RegistryStore>(s.root / "registry.db");
  } catch (const std::exception&) {
    // The store's constructor throws when the database cannot be opened; callers see a refusal
    // instead of an exception.
    return ConnectResult::Refused;
  }
  s.connected = true;
  return ConnectResult::Up;
}

void FolderDeviceLink::Disconnect() {
  std::lock_guard lock(state_->mutex);
  state_->CloseFiles();
  state_->registry.reset();
  state_->connected = false;
}

bool FolderDeviceLink::IsConnected() {
  std::lock_guard lock(state_->mutex);
  return state_->Live();
}

// Answers from the settings read at Connect, so an edit to link.ini shows after the next
// connection. Without entries the version is 4.20, build 0.
std::optional<DeviceVersion> FolderDeviceLink::GetVersion() {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live()) return std::nullopt;
  DeviceVersion version;
  version.major = Clamp32(state_->settings.Number("version_major").value_or(4));
  version.minor = Clamp32(state_->settings.Number("version_minor").value_or(20));
  version.build = Clamp32(state_->settings.Number("version_build").value_or(0));
  return version;
}

// Falls back to a 240 by 320 screen; any index other than the two resolutions has no answer.
std::optional<int32_t> FolderDeviceLink::GetDeviceCaps(int index) {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live()) return std::nullopt;
  const auto& settings = state_->settings;
  if (index == kCapsHorizontalResolution)
    return static_cast<int32_t>(Clamp32(settings.Number("screen_width").value_or(240)) & 0x7fffffff);
  if (index == kCapsVerticalResolution)
    return static_cast<int32_t>(Clamp32(settings.Number("screen_height").value_or(320)) & 0x7fffffff);
  return std::nullopt;
}

std::optional<uint32_t> FolderDeviceLink::GetProcessorType() {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live()) return std::nullopt;
  return Clamp32(state_->settings.Number("processor").value_or(kProcessorStrongArm));
}

std::optional<StoreInformation> FolderDeviceLink::GetStoreInformation() {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live()) return std::nullopt;
  StoreInformation store;
  // Unless the device folder says otherwise, room for the product's own
  // package, which with its models needs twice its 33 MB during installation.
  store.storeSize = Clamp32(state_->settings.Number("store_size").value_or(256u << 20));
  store.freeSize = Clamp32(state_->settings.Number("store_free").value_or(128u << 20));
  return store;
}

bool FolderDeviceLink::RegKeyExists(RegRoot root, std::u16string_view key) {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live() || state_->faults.registryFails || NamesNoKey(key)) return false;
  RegKey opened;
  return state_->registry->OpenKey(root, key, &opened) == RegResult::Success;
}

// An empty result covers a lost link, a missing key and an unreadable value alike.
std::optional<uint32_t> FolderDeviceLink::RegQueryDword(RegRoot root, std::u16string_view key,
                                                        std::u16string_view name) {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live() || state_->faults.registryFails || NamesNoKey(key)) return std::nullopt;
  RegKey opened;
  if (state_->registry->OpenKey(root, key, &opened) != RegResult::Success) return std::nullopt;
  return opened.QueryDword(name);
}

bool FolderDeviceLink::RegSetDword(RegRoot root, std::u16string_view key, std::u16string_view name,
                                   uint32_t value) {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live() || state_->faults.registryFails || NamesNoKey(key)) return false;
  RegKey opened;
  // Opens without creating, so setting a value under a missing key fails.
  if (state_->registry->OpenKey(root, key, &opened) != RegResult::Success) return false;
  return opened.SetDword(name, value) == RegResult::Success;
}

DeviceFileHandle FolderDeviceLink::CreateFile(std::u16string_view devicePath) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  if (!s.Live() || s.faults.createFails) return kInvalidDeviceFile;
  const auto path = ResolveUnderRoot(s.root, Utf16ToUtf8(devicePath));
  if (!path) return kInvalidDeviceFile;
  // An existing file is emptied. O_NOFOLLOW refuses a path whose last component is a symbolic
  // link, and O_CLOEXEC keeps the descriptor out of programs executed later.
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return kInvalidDeviceFile;
  const DeviceFileHandle handle = s.nextFile++;
  s.files[handle] = fd;
  return handle;
}

bool FolderDeviceLink::WriteFile(DeviceFileHandle file, std::span<const uint8_t> data, uint32_t* written) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  if (written != nullptr) *written = 0;
  // Counted before any check, so a write that fails still moves the fault positions on.
  const int32_t index = s.writes++;
  if (s.connected && !s.dropped && index == s.faults.disconnectAtWrite) {
    // The cable is pulled: everything fails until the next connection.
    s.dropped = true;
    // No index is negative, so the fault fires once and does not repeat after a reconnect unless
    // link.ini sets it again.
    s.faults.disconnectAtWrite = -1;
  }
  if (!s.Live() || index == s.faults.writeFailsAt) return false;
  const auto it = s.files.find(file);
  if (it == s.files.end()) return false;
  // A short write still succeeds: 4096 bytes with shortWriteBy 96 puts down 4000 and reports 4000,
  // so callers must compare *written. A shortfall above the size writes nothing.
  const size_t want = data.size() - std::min<size_t>(data.size(), s.faults.shortWriteBy);
  size_t done = 0;
  while (done < want) {
    const ssize_t n = ::write(it->second, data.data() + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    // *written stays 0 here even if earlier rounds of the loop put some bytes in the file.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  if (written != nullptr) *written = static_cast<uint32_t>(done);
  return true;
}

// Works on a dropped link too, since the descriptor stays open until it is closed here, by
// Connect, by Disconnect or by the destructor.
bool FolderDeviceLink::CloseHandle(DeviceFileHandle file) {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->files.find(file);
  if (it == state_->files.end()) return false;
  const bool ok = ::close(it->second) == 0;
  // Forgotten even when close reports an error, so the descriptor is not closed a second time.
  state_->files.erase(it);
  return ok;
}

bool FolderDeviceLink::CreateProcess(std::u16string_view program, std::u16string_view commandLine,
                                     uint32_t* processId) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  if (!s.Live() || s.faults.startFails) return false;
  PROCESS_INFORMATION info;
  if (!CreateProcessOnDevice(s.root, program, commandLine, &info)) return false;
  const uint32_t pid = static_cast<uint32_t>(info.dwProcessId);
  // A program that has already ended has no identity: it counts as ended.
  if (const auto identity = IdentityOf(info.dwProcessId)) s.started[pid] = *identity;
  if (processId != nullptr) *processId = pid;
  return true;
}

bool FolderDeviceLink::IsProcessRunning(uint32_t processId) {
  std::lock_guard lock(state_->mutex);
  if (!state_->Live()) return false;
  const auto it = state_->started.find(processId);
  // Knows only programs started through this object; any other id counts as not running.
  return it != state_->started.end() && IsProcessAlive(it->second);
}

}  // namespace sirwand::platform
