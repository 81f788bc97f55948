#pragma once

// The setup script "Script.scp": which device packages and which desktop
// programs the installer offers, their names and descriptions in Arabic and
// English, versions, registry keys, prerequisites and sizes, and the one
// prerequisite the device must already have.
//
// The file is plain bytes: two four-character decimal counts, then fields
// that each end with ",\r\n". Every count and every row read from it is
// untrusted: the reader bounds the counts by the records actually present,
// and RowOf / PrerequisiteOf hand out only rows that exist.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace sirwand::installer {

// Registry roots as the script names them; 0 is "no valid root".
inline constexpr uint32_t kNoRoot = 0;
inline constexpr uint32_t kRootClasses = static_cast<uint32_t>(platform::RegRoot::ClassesRoot);
inline constexpr uint32_t kRootCurrentUser = static_cast<uint32_t>(platform::RegRoot::CurrentUser);
inline constexpr uint32_t kRootLocalMachine = static_cast<uint32_t>(platform::RegRoot::LocalMachine);

// The root a script value stands for; nullopt for kNoRoot or any other value.
std::optional<platform::RegRoot> ToRegRoot(uint32_t root);

// One device package. Texts are the script's bytes in the PC's ANSI code page.
struct CDeviceProgram {
  std::string arabicName;
  std::string arabicDescription;
  std::string englishName;
  std::string englishDescription;
  int32_t majorVersion = 1;
  int32_t minorVersion = 0;
  std::string packageFile;
  int32_t restartFlag = 0;
  int32_t availableFlag = 0;
  int32_t prerequisiteRow = 0;
  uint32_t registryRoot = kNoRoot;
  std::string registryKey;
};

// One desktop program with its quiet setup program.
struct CPCProgram {
  std::string arabicName;
  std::string arabicDescription;
  std::string englishName;
  std::string englishDescription;
  std::string dataFolder;
  int32_t majorVersion = 1;
  int32_t minorVersion = 0;
  std::string setupProgram;
  int32_t reservedNumber = 0;
  int32_t availableFlag = 0;
  int32_t prerequisiteRow = 0;
  uint64_t completeSize = 0;
  uint64_t minimumSize = 0;
  uint32_t registryRoot = kNoRoot;
  std::string registryKey;
};

class CSetupScript {
 public:
  static constexpr std::string_view kFileName = "Script.scp";

  // An empty script: no programs, no prerequisite.
  CSetupScript() = default;

  // Parses the bytes of a script file. Never reads outside `bytes`; a count
  // that is negative reads as 0, and records missing from the text are not
  // created (so the counts below are the records actually present).
  static CSetupScript Parse(std::string_view bytes);

  // Reads "Script.scp" from `folder`, else from folder/Data, else from
  // folder/../Data. nullopt (with `error` set to the file error's text when
  // given) when none of the three can be read.
  static std::optional<CSetupScript> Load(const std::filesystem::path& folder, std::string* error = nullptr);

  int32_t DeviceCount() const { return static_cast<int32_t>(device_.size()); }
  int32_t PCCount() const { return static_cast<int32_t>(pc_.size()); }
  const std::vector<CDeviceProgram>& DevicePrograms() const { return device_; }
  const std::vector<CPCProgram>& PCPrograms() const { return pc_; }

  uint32_t PrerequisiteRoot() const { return prerequisiteRoot_; }
  const std::string& PrerequisiteKey() const { return prerequisiteKey_; }
  const std::string& ArabicPrerequisiteMessage() const { return arabicMessage_; }
  const std::string& EnglishPrerequisiteMessage() const { return englishMessage_; }

  // Rows number the device programs first, then the desktop programs.
  int32_t RowCount() const { return DeviceCount() + PCCount(); }
  bool IsRow(int32_t row) const { return row >= 0 && row < RowCount(); }
  // The prerequisite row of a program row, when that names an existing row
  // other than the program itself; nullopt for -1, an out-of-range row, a
  // self-reference or a row that is not a program.
  std::optional<int32_t> PrerequisiteOf(int32_t row) const;

 private:
  std::vector<CDeviceProgram> device_;
  std::vector<CPCProgram> pc_;
  uint32_t prerequisiteRoot_ = kNoRoot;
  std::string prerequisiteKey_;
  std::string arabicMessage_;
  std::string englishMessage_;
};

}  // namespace sirwand::installer
