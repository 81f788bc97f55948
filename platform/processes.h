#pragma once

// The device's running programs, as a snapshot walked entry by entry. A
// program counts from the moment it joins the window system until it ends.

#include <cstdint>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

namespace sirwand::platform {

class RunFolder;

struct PROCESSENTRY32 {
  uint32_t th32ProcessID = 0;
  std::u16string szExeFile;  // the executable's file name
};

inline constexpr uint32_t TH32CS_SNAPPROCESS = 0x00000002;

class ProcessSnapshot;
using HSNAPSHOT = ProcessSnapshot*;

// The programs running now; nullptr for flags without TH32CS_SNAPPROCESS or
// when the device cannot be reached.
HSNAPSHOT CreateToolhelp32Snapshot(uint32_t flags, uint32_t process_id);
bool Process32First(HSNAPSHOT snapshot, PROCESSENTRY32* entry);
bool Process32Next(HSNAPSHOT snapshot, PROCESSENTRY32* entry);
bool CloseToolhelp32Snapshot(HSNAPSHOT snapshot);

// The programs running now on the device whose folder is `deviceRoot`
// (which need not be this process's own); empty when it has none or its
// list cannot be read. The list is only read, never made.
std::vector<PROCESSENTRY32> DeviceProgramsOf(const std::filesystem::path& deviceRoot);

// Puts the calling program in the device's list (internal to platform/:
// the window system does it when it starts).
void RegisterDeviceProcess(const RunFolder& folder);

}  // namespace sirwand::platform
