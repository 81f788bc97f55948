#pragma once

// The desktop connection to the handheld, as the desktop side sees it: one
// connection at a time, and through it the device's version, processor,
// screen, free store, registry, files and programs.
//
// DeviceLink is the interface the installer uses; FolderDeviceLink reaches a
// device folder on this machine (its registry store, its files, its programs)
// and counts as connected while that device's driver host runs. What the
// device reports about itself (system version, processor, screen size, free
// store) comes from the settings file "link.ini" in the device folder, and
// tests inject failures, time-outs and short writes there or through
// LinkFaults.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/wait_clock.h"

namespace sirwand::platform {

// Processor type numbers the device reports.
inline constexpr uint32_t kProcessorStrongArm = 2577;
inline constexpr uint32_t kProcessorHitachiSh3 = 10003;
inline constexpr uint32_t kProcessorMipsR4000 = 4000;

// Device capability indexes.
inline constexpr int kCapsHorizontalResolution = 8;
inline constexpr int kCapsVerticalResolution = 10;

struct DeviceVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
};

struct StoreInformation {
  uint32_t storeSize = 0;
  uint32_t freeSize = 0;
};

enum class ConnectResult {
  Up,        // connected, result word not negative
  Refused,   // the event came, with a negative result
  TimedOut,  // no answer within the time-out
};

using DeviceFileHandle = int32_t;
inline constexpr DeviceFileHandle kInvalidDeviceFile = -1;

class DeviceLink {
 public:
  virtual ~DeviceLink() = default;

  // Starts a connection and waits at most timeout_ms for it. Every attempt,
  // also a failed one, is ended with Disconnect.
  virtual ConnectResult Connect(uint32_t timeout_ms) = 0;
  virtual void Disconnect() = 0;
  // True while a connection is up and the device still answers.
  virtual bool IsConnected() = 0;

  // Each call below fails (nullopt / false / kInvalidDeviceFile) without a
  // connection.
  virtual std::optional<DeviceVersion> GetVersion() = 0;
  virtual std::optional<int32_t> GetDeviceCaps(int index) = 0;
  virtual std::optional<uint32_t> GetProcessorType() = 0;
  virtual std::optional<StoreInformation> GetStoreInformation() = 0;

  // Registry: a key is named by its root and path ("\SOFTWARE\X" and
  // "SOFTWARE\X" are the same key).
  virtual bool RegKeyExists(RegRoot root, std::u16string_view key) = 0;
  virtual std::optional<uint32_t> RegQueryDword(RegRoot root, std::u16string_view key, std::u16string_view name) = 0;
  // Writes into an existing key only; false when the key is missing.
  virtual bool RegSetDword(RegRoot root, std::u16string_view key, std::u16string_view name, uint32_t value) = 0;

  // Files: created for writing, replacing any file of that name.
  virtual DeviceFileHandle CreateFile(std::u16string_view devicePath) = 0;
  // Writes up to data.size() bytes; *written is what the device took (it may
  // be fewer). False when the write failed.
  virtual bool WriteFile(DeviceFileHandle file, std::span<const uint8_t> data, uint32_t* written) = 0;
  virtual bool CloseHandle(DeviceFileHandle file) = 0;

  // Starts a device program with a command line, without waiting for it.
  virtual bool CreateProcess(std::u16string_view program, std::u16string_view commandLine,
                             uint32_t* processId = nullptr) = 0;
  // True while the device program with that id runs.
  virtual bool IsProcessRunning(uint32_t processId) = 0;
};

// Failures a test injects into a FolderDeviceLink (added to those of the
// device's link.ini).
struct LinkFaults {
  std::optional<ConnectResult> connect;       // Refused or TimedOut instead of Up
  bool createFails = false;                   // every CreateFile fails
  int32_t writeFailsAt = -1;                  // the n-th write (from 0) fails
  int32_t disconnectAtWrite = -1;             // the link drops before the n-th write
  uint32_t shortWriteBy = 0;                  // every write takes that many bytes fewer
  bool startFails = false;                    // every CreateProcess fails
  bool registryFails = false;                 // every registry call fails
};

class FolderDeviceLink final : public DeviceLink {
 public:
  // A link to the device folder `root`, waiting on `clock` (not owned).
  FolderDeviceLink(std::filesystem::path root, WaitClock* clock, LinkFaults faults = {});
  ~FolderDeviceLink() override;

  ConnectResult Connect(uint32_t timeout_ms) override;
  void Disconnect() override;
  bool IsConnected() override;

  std::optional<DeviceVersion> GetVersion() override;
  std::optional<int32_t> GetDeviceCaps(int index) override;
  std::optional<uint32_t> GetProcessorType() override;
  std::optional<StoreInformation> GetStoreInformation() override;

  bool RegKeyExists(RegRoot root, std::u16string_view key) override;
  std::optional<uint32_t> RegQueryDword(RegRoot root, std::u16string_view key, std::u16string_view name) override;
  bool RegSetDword(RegRoot root, std::u16string_view key, std::u16string_view name, uint32_t value) override;

  DeviceFileHandle CreateFile(std::u16string_view devicePath) override;
  bool WriteFile(DeviceFileHandle file, std::span<const uint8_t> data, uint32_t* written) override;
  bool CloseHandle(DeviceFileHandle file) override;

  bool CreateProcess(std::u16string_view program, std::u16string_view commandLine,
                     uint32_t* processId = nullptr) override;
  bool IsProcessRunning(uint32_t processId) override;

  // The faults in force (the test's own and those of link.ini).
  LinkFaults& faults();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sirwand::platform
