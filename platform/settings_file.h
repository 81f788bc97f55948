#pragma once

// Small settings files of "name = value" lines ("#" starts a comment), as
// the PC folder's pc.ini and the device folder's link.ini hold them. Names
// compare regardless of ASCII case. A file that cannot be read, or is larger
// than the limit, gives no settings.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sirwand::platform {

class SettingsFile {
 public:
  static constexpr uintmax_t kMaxBytes = 64 * 1024;

  static SettingsFile Read(const std::filesystem::path& file);
  static SettingsFile Parse(std::string_view text);

  std::optional<std::string> Text(std::string_view name) const;
  // A whole decimal (or 0x hexadecimal) number that fits; nullopt otherwise.
  std::optional<uint64_t> Number(std::string_view name) const;

 private:
  std::map<std::string, std::string> values_;  // lower-case names
};

// Sets one setting in a file, keeping its other lines (the file is made when
// missing). False when it cannot be written.
bool WriteSetting(const std::filesystem::path& file, std::string_view name, std::string_view value);

}  // namespace sirwand::platform
