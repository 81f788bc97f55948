/*
 * Answers the link calls from public fields that a test sets, and logs in other public fields what
 * the code under test did. Nearly every answer first asks Up(), which needs a successful Connect
 * and no drop since, so a test has to connect before the device reports anything. Registry and
 * file contents live in maps that outlast a disconnect and can be inspected afterwards. A drop
 * comes from DropLink or from a chosen write, and lasts until the next Connect.
 */
#pragma once

// An in-memory device behind the DeviceLink interface, for the installer's
// tests: what the device reports, its registry, the files written to it and
// the programs started on it, with failures the test switches on.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/remote_device.h"

namespace sirwand::installer::testing {

class FakeDeviceLink final : public platform::DeviceLink {
 public:
  // What the device reports.
  platform::ConnectResult connectResult = platform::ConnectResult::Up;
  // Clearing this or one of the next four fields leaves that single query unanswered while the
  // link stays up.
  std::optional<platform::DeviceVersion> version = platform::DeviceVersion{4, 20, 0};
  std::optional<int32_t> width = 240;
  std::optional<int32_t> height = 320;
  std::optional<uint32_t> processor = platform::kProcessorStrongArm;
  std::optional<platform::StoreInformation> store = platform::StoreInformation{1u << 24, 1u << 22};

  // Failures.
  bool createFails = false;
  // Zero-based index of the WriteFile call that fails, counted through writesOffered across all
  // files; -1 matches no call.
  int writeFailsAt = -1;
  // Same counting as writeFailsAt, but the link itself goes down, so later calls fail too until
  // Connect.
  int disconnectAtWrite = -1;
  // How much of each non-empty write the device takes (all of it when unset).
  std::function<uint32_t(size_t offered)> takes;
  bool startFails = false;
  // Runs when a program is started (the test plays the package installer).
  std::function<void(const std::u16string& program, const std::u16string& commandLine)> onStart;
  // When false, a program still starts successfully but is reported as no longer running.
  bool processRuns = true;

  // What happened.
  int connects = 0;
  int disconnects = 0;
  std::vector<size_t> writesOffered;
  std::map<std::u16string, std::vector<uint8_t>> files;
  std::vector<std::pair<std::u16string, std::u16string>> started;

  // Registry: keys by root and lower-case path without leading backslash.
  void AddKey(platform::RegRoot root, std::u16string_view key) { registry_[Name(root, key)]; }
  // Creates the key if it is missing and ignores the link state, so a test can fill the registry
  // before Connect.
  void SetValue(platform::RegRoot root, std::u16string_view key, std::u16string_view name, uint32_t value) {
    registry_[Name(root, key)][Lower(name)] = value;
  }
  // Works without a link, for looking at the registry after a disconnect; RegQueryDword adds the
  // link check.
  std::optional<uint32_t> Value(platform::RegRoot root, std::u16string_view key, std::u16string_view name) const {
    const auto k = registry_.find(Name(root, key));
    if (k == registry_.end()) return std::nullopt;
    const auto v = k->second.find(Lower(name));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
  }
  // Leaves connected_ and the disconnect count alone, so a lost link can be told apart from a
  // Disconnect call.
  void DropLink() { dropped_ = true; }

  platform::ConnectResult Connect(uint32_t) override {
    ++connects;
    connected_ = connectResult == platform::ConnectResult::Up;
    dropped_ = false;
    return connectResult;
  }
  void Disconnect() override {
    ++disconnects;
    connected_ = false;
  }
  bool IsConnected() override { return Up(); }

  std::optional<platform::DeviceVersion> GetVersion() override { return Up() ? version : std::nullopt; }
  std::optional<int32_t> GetDeviceCaps(int index) override {
    if (!Up()) return std::nullopt;
    if (index == platform::kCapsHorizontalResolution) return width;
    if (index == platform::kCapsVerticalResolution) return height;
    return std::nullopt;
  }
  std::optional<uint32_t> GetProcessorType() override { return Up() ? processor : std::nullopt; }
  std::optional<platform::StoreInformation> GetStoreInformation() override { return Up() ? store : std::nullopt; }

  bool RegKeyExists(platform::RegRoot root, std::u16string_view key) override {
    // Only exact names match: adding a key does not make its parent keys exist.
    return Up() && registry_.count(Name(root, key)) != 0;
  }
  std::optional<uint32_t> RegQueryDword(platform::RegRoot root, std::u16string_view key,
                                        std::u16string_view name) override {
    return Up() ? Value(root, key, name) : std::nullopt;
  }
  bool RegSetDword(platform::RegRoot root, std::u16string_view key, std::u16string_view name,
                   uint32_t value) override {
    // This check has to come before SetValue, which would otherwise create the missing key. It
    // also refuses the write when the link is down.
    if (!RegKeyExists(root, key)) return false;
    SetValue(root, key, name, value);
    return true;
  }

  platform::DeviceFileHandle CreateFile(std::u16string_view path) override {
    if (!Up() || createFails) return platform::kInvalidDeviceFile;
    // All handles are the same number, so writes go to the file created last, whichever handle
    // value the caller kept.
    open_ = std::u16string(path);
    // Empties an earlier file of that name, or adds an empty entry, so a file that is never
    // written to still shows up in files.
    files[open_].clear();
    return 7;
  }
  bool WriteFile(platform::DeviceFileHandle file, std::span<const uint8_t> data, uint32_t* written) override {
    *written = 0;
    // Taken before the push, so the first write has index 0. Failed writes are logged and counted
    // as well.
    const int index = static_cast<int>(writesOffered.size());
    writesOffered.push_back(data.size());
    // Set before the Up() test below, so the write that triggers the drop already fails and stores
    // nothing.
    if (index == disconnectAtWrite) dropped_ = true;
    if (!Up() || file != 7 || index == writeFailsAt) return false;
    // An empty write skips takes and succeeds with 0 bytes. Otherwise the result is capped at the
    // size offered: with 4096 bytes offered and takes returning 1000, 1000 are stored and reported
    // with a true result, and the caller has to send the other 3096.
    const uint32_t n = data.empty() || !takes ? static_cast<uint32_t>(data.size())
                                              : std::min<uint32_t>(takes(data.size()), static_cast<uint32_t>(data.size()));
    files[open_].insert(files[open_].end(), data.begin(), data.begin() + n);
    *written = n;
    return true;
  }
  bool CloseHandle(platform::DeviceFileHandle file) override { return file == 7; }

  bool CreateProcess(std::u16string_view program, std::u16string_view commandLine, uint32_t* id) override {
    if (!Up() || startFails) return false;
    started.emplace_back(program, commandLine);
    if (id != nullptr) *id = 42;
    // Runs inside the call, after the start is logged and the id is set, so whatever the hook
    // changes is in place before the caller continues.
    if (onStart) onStart(std::u16string(program), std::u16string(commandLine));
    return true;
  }
  bool IsProcessRunning(uint32_t id) override { return Up() && id == 42 && processRuns; }

 private:
  // Folds only A to Z; other letters keep their case and must match exactly.
  static std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
  }
  // Builds the map key from the low four bits of the root as one character, a colon and the
  // lowered path. With the same root, "\\Software\\A" and "software\\a" therefore reach the same
  // entry.
  static std::u16string Name(platform::RegRoot root, std::u16string_view key) {
    while (!key.empty() && key.front() == u'\\') key.remove_prefix(1);
    return std::u16string(1, static_cast<char16_t>(static_cast<uint32_t>(root) & 0xF)) + u":" + Lower(key);
  }
  // Both flags are needed: connected_ follows Connect and Disconnect, while dropped_ records a
  // loss that the caller was not told about.
  bool Up() const { return connected_ && !dropped_; }

  bool connected_ = false;
  bool dropped_ = false;
  std::u16string open_;
  std::map<std::u16string, std::map<std::u16string, uint32_t>> registry_;
};

}  // namespace sirwand::installer::testing
