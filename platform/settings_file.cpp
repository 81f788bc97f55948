/*
 * Reads and rewrites small text files of settings. Reading goes through a size-bounded loader and
 * a line parser into a map keyed by lower-case name; lookups lower the asked name the same way,
 * and numbers are converted from the stored text at each call. Writing works on the raw lines
 * instead of the map, so comments and other settings keep their text.
 */
#include "platform/settings_file.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace sirwand::platform {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, and bytes above 127 are negative
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::optional<std::string> ReadBounded(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // Checked before reading, so that a huge file is not loaded, and again afterwards because the
  // file can grow in between.
  if (error || size > SettingsFile::kMaxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > SettingsFile::kMaxBytes) return std::nullopt;
  return text;
}

}  // namespace

SettingsFile SettingsFile::Read(const std::filesystem::path& file) {
  const auto text = ReadBounded(file);
  return text ? Parse(*text) : SettingsFile();
}

SettingsFile SettingsFile::Parse(std::string_view text) {
  SettingsFile settings;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, equals));
    if (name.empty()) continue;
    // The last line for a name wins, and only the first '=' splits: "Key = a=b" stores "a=b" under
    // "key". Trim also removes the '\r' of a CRLF line.
    settings.values_[Lower(name)] = std::string(Trim(line.substr(equals + 1)));
  }
  return settings;
}

std::optional<std::string> SettingsFile::Text(std::string_view name) const {
  const auto it = values_.find(Lower(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<uint64_t> SettingsFile::Number(std::string_view name) const {
  const auto text = Text(name);
  if (!text || text->empty()) return std::nullopt;
  std::string_view digits = *text;
  int base = 10;
  // A bare "0x" stays decimal and fails on the 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  uint64_t value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    // Tests for overflow before it can happen. In decimal, 1844674407370955161 may still take a 5,
    // which gives UINT64_MAX, but with a 6 the limit drops to 1844674407370955160 and the number
    // is refused.
    if (value > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return value;
}

bool WriteSetting(const std::filesystem::path& file, std::string_view name, std::string_view value) {
  std::vector<std::string> lines;
  if (const auto text = ReadBounded(file)) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
      const size_t equals = line.find('=');
      const size_t hash = line.find('#');
      const bool setting = equals != std::string::npos && (hash == std::string::npos || equals < hash);
      // Drops each earlier line of the name, duplicates included; the new one goes to the end. A
      // line whose '#' comes before its '=' is a comment to Parse too, so it is kept.
      if (setting && Lower(Trim(std::string_view(line).substr(0, equals))) == Lower(name)) continue;
      lines.push_back(line);
    }
  }
  lines.push_back(std::string(name) + " = " + std::string(value));
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& line : lines) out << line << '\n';
  return static_cast<bool>(out);
}

}  // namespace sirwand::platform
