#include "installer/device_install.h"

#include <fstream>
#include <iterator>

#include "engine/core/code_page.h"
#include "installer/installer_texts.h"
#include "platform/device_folder.h"
#include "platform/system_code_page.h"

namespace sirwand::installer {

namespace {

using platform::ConnectResult;
using platform::DeviceLink;

constexpr char16_t kSetupStatus[] = u"SetupStatus";
constexpr char16_t kDeviceTempFolder[] = u"\\Temp\\";
constexpr uint64_t kMaxPackageBytes = UINT32_MAX;

struct Key {
  platform::RegRoot root;
  std::u16string path;
};

std::optional<Key> DeviceKeyOf(const WizardState& state, size_t index) {
  const CDeviceProgram& p = state.script.DevicePrograms()[index];
  const auto root = ToRegRoot(p.registryRoot);
  const auto path = AnsiToWide(p.registryKey, state.ansiCodePage);
  if (!root || !path) return std::nullopt;
  return Key{*root, *path};
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxPackageBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() > kMaxPackageBytes) return std::nullopt;
  return bytes;
}

// Writes one piece whole: a device that takes fewer bytes than offered is
// given the rest again, so a short write never passes for a copied piece. A
// write that fails, or takes nothing of a non-empty piece, fails the copy.
bool WritePiece(DeviceLink& link, platform::DeviceFileHandle file, std::span<const uint8_t> piece) {
  if (piece.empty()) {
    uint32_t written = 0;
    return link.WriteFile(file, piece, &written);
  }
  while (!piece.empty()) {
    uint32_t written = 0;
    if (!link.WriteFile(file, piece, &written) || written == 0 || written > piece.size()) return false;
    piece = piece.subspan(written);
  }
  return true;
}

// Copies the package to the device in kCopyPieces pieces, stepping the bar
// after each.
bool CopyToDevice(DeviceLink& link, std::u16string_view devicePath, const std::vector<uint8_t>& bytes,
                  ProgressSink& sink) {
  const platform::DeviceFileHandle file = link.CreateFile(devicePath);
  if (file == platform::kInvalidDeviceFile) return false;
  const size_t pieceSize = bytes.size() / kCopyPieces;
  size_t offset = 0;
  bool ok = true;
  for (int piece = 0; piece < kCopyPieces && ok; ++piece) {
    const size_t size = piece + 1 < kCopyPieces ? pieceSize : bytes.size() - offset;
    ok = WritePiece(link, file, std::span<const uint8_t>(bytes).subspan(offset, size));
    offset += size;
    sink.StepBar();
  }
  const bool closed = link.CloseHandle(file);
  return ok && closed && offset == bytes.size();
}

int32_t Fail(WizardState& state, int32_t code) {
  state.resultCode = code;
  return code;
}

}  // namespace

std::string PackageFolder(const WizardState& state) {
  if (state.handheldPcFlag) return ".\\Cabs\\HPC_ARM\\";
  if (state.armFlag) return ".\\Cabs\\PPC_ARM\\";
  if (state.sh3Flag) return ".\\Cabs\\PPC_SH3\\";
  if (state.mipsFlag) return ".\\Cabs\\PPC_MIPS\\";
  return {};
}

std::vector<std::string> PackagePaths(const WizardState& state) {
  std::vector<std::string> paths;
  const std::string folder = PackageFolder(state);
  for (const CDeviceProgram& p : state.script.DevicePrograms()) paths.push_back(folder + p.packageFile);
  return paths;
}

bool IsPlainPackageName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == '"' || c == ':' || c == '*' || c == '?' ||
        c == '<' || c == '>' || c == '|')
      return false;
  }
  return true;
}

uint64_t GetLocalFileSize(const std::filesystem::path& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

std::optional<std::u16string> AnsiToWide(std::string_view text, uint32_t codePage) {
  // Plain ASCII is the same in every code page the PC may use.
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::u16string(text.begin(), text.end());
  if (codePage == 1256) return sirwand::Cp1256ToUtf16(text);
  return platform::SystemCodePageToUtf16(codePage, text);
}

void ResetDeviceSetupStatus(DeviceLink& link, uint32_t root, std::u16string_view key) {
  const auto regRoot = ToRegRoot(root);
  if (!regRoot || !link.RegKeyExists(*regRoot, key)) return;
  link.RegSetDword(*regRoot, key, kSetupStatus, 0);
}

PollResult WaitForDeviceSetupStatus(const WizardState& state, size_t index, DeviceLink& link,
                                    platform::WaitClock& clock, const std::atomic<bool>* cancel,
                                    std::optional<uint32_t> processId) {
  if (index >= state.script.DevicePrograms().size()) return PollResult::Lost;
  const std::optional<Key> key = DeviceKeyOf(state, index);
  auto statusIsOne = [&] { return key && link.RegQueryDword(key->root, key->path, kSetupStatus) == 1u; };
  return PollUntil(clock, cancel, [&] {
    if (!link.IsConnected()) return PollStep::Lost;
    if (statusIsOne()) return PollStep::Done;
    // The package installer has ended (finished or cancelled on the device):
    // one more read, since it may have written the value as it ended.
    if (processId && !link.IsProcessRunning(*processId)) return statusIsOne() ? PollStep::Done : PollStep::Lost;
    return PollStep::Again;
  });
}

int32_t InstallDevicePrograms(WizardState& state, const std::filesystem::path& discFolder, DeviceLink& link,
                              platform::WaitClock& clock, ProgressSink& sink, const std::atomic<bool>* cancel) {
  const bool ar = state.arabic;
  const auto& programs = state.script.DevicePrograms();
  if (state.deviceDone.size() != programs.size()) state.ResetForScript();
  const std::vector<std::string> paths = PackagePaths(state);

  // The packages with their sizes on the PC, summed in 64 bits so that no
  // number of packages wraps the sum.
  uint64_t sum = 0;
  uint64_t largest = 0;
  for (size_t i = 0; i < programs.size(); ++i) {
    if (state.deviceDone[i]) continue;
    const auto local = platform::ResolveUnderRoot(discFolder, paths[i]);
    const uint64_t size = local ? GetLocalFileSize(*local) : 0;
    sum += size;
    largest = std::max(largest, size);
  }
  auto enoughSpace = [&](uint32_t freeBytes) { return sum + largest < freeBytes; };
  // Measured against the store only when the system check read it: a store
  // that could not be read is asked again once connected, never taken as 0.
  if (state.storeFreeKnown && !enoughSpace(state.storeFreeBytes)) return Fail(state, kResultNoDeviceSpace);

  sink.Status(texts::kConnecting.Pick(ar));
  struct Ender {
    DeviceLink& link;
    ~Ender() { link.Disconnect(); }
  } ender{link};
  if (link.Connect(kConnectTimeoutMs) != ConnectResult::Up) {
    sink.Status(texts::kInstallConnectFailed.Pick(ar));
    return Fail(state, kResultNoConnection);
  }
  sink.Status(texts::kConnected.Pick(ar));
  if (!state.storeFreeKnown) {
    if (const auto store = link.GetStoreInformation()) {
      state.storeFreeBytes = store->freeSize;
      state.storeFreeKnown = true;
      if (!enoughSpace(store->freeSize)) return Fail(state, kResultNoDeviceSpace);
    }
  }

  for (size_t i = 0; i < programs.size(); ++i) {
    if (state.deviceDone[i]) continue;
    const CDeviceProgram& p = programs[i];
    const std::u16string name = state.DeviceProgramName(i);
    sink.SetBar(0);
    sink.StepBar();
    sink.Status(name + texts::kCopyingFiles.Pick(ar));

    // The package name becomes a device path and part of a command line: it
    // must stay a plain file name.
    const auto wideName = AnsiToWide(p.packageFile, state.ansiCodePage);
    if (!IsPlainPackageName(p.packageFile) || !wideName) return Fail(state, kResultCopyFailed);
    const auto local = platform::ResolveUnderRoot(discFolder, paths[i]);
    const auto bytes = local ? ReadWholeFile(*local) : std::nullopt;
    if (!bytes) return Fail(state, kResultCopyFailed);
    const std::u16string devicePath = kDeviceTempFolder + *wideName;
    if (!CopyToDevice(link, devicePath, *bytes, sink)) {
      // A link that went away while copying is a copy failure too.
      return Fail(state, kResultCopyFailed);
    }

    sink.SetBar(0);
    sink.Status(name + texts::kInstalling.Pick(ar));
    if (const auto key = AnsiToWide(p.registryKey, state.ansiCodePage))
      ResetDeviceSetupStatus(link, p.registryRoot, *key);
    uint32_t processId = 0;
    if (!link.CreateProcess(kPackageInstaller, u"\"" + devicePath + u"\"", &processId))
      return Fail(state, kResultInstallerNotStarted);
    sink.SetBar(50);
    switch (WaitForDeviceSetupStatus(state, i, link, clock, cancel, processId)) {
      case PollResult::Done:
        break;
      case PollResult::Cancelled:
        return Fail(state, kResultCancelled);
      case PollResult::Lost:
        return Fail(state, link.IsConnected() ? kResultInstallerNotStarted : kResultNoConnection);
    }
    sink.SetBar(100);
  }

  sink.Status(texts::kDisconnecting.Pick(ar));
  link.Disconnect();
  sink.Status(texts::kCheckFinished.Pick(ar));
  // The device side succeeded: an earlier desktop failure stays in
  // desktopResultCode, but the finish page reports this installation (and
  // restarts the device when a package asks for it).
  state.resultCode = kResultSuccess;
  return kResultSuccess;
}

}  // namespace sirwand::installer
