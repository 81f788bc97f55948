#include "installer/setup_script.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace sirwand::installer {

namespace {

constexpr std::string_view kSeparator = ",\r\n";
constexpr size_t kHeaderBytes = 12;
constexpr int kDeviceFields = 12;
constexpr int kPCFields = 15;

// Reads the field text one field at a time, never past its end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next field. A field cut off by the end of the text runs to the end;
  // past the end every field is empty.
  std::string Next() {
    if (AtEnd()) return {};
    const size_t end = text_.find(kSeparator, pos_);
    if (end == std::string_view::npos) {
      std::string field(text_.substr(pos_));
      pos_ = text_.size();
      return field;
    }
    std::string field(text_.substr(pos_, end - pos_));
    pos_ = end + kSeparator.size();
    return field;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The decimal value at the start of a text: leading blanks, an optional
// sign, digits up to the first other character; 0 without digits. Values
// beyond the type's range stop at its limit instead of wrapping.
template <typename T>
T ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate in 64 bits; an unsigned target reads a negative text as its
  // two's complement, as the C library's conversions do.
  constexpr uint64_t kCap = std::numeric_limits<uint64_t>::max() / 10 - 1;
  uint64_t value = 0;
  bool capped = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > kCap) {
      capped = true;
      continue;
    }
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if constexpr (std::is_signed_v<T>) {
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (negative) return (capped || value > kMax + 1) ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<int64_t>(value));
    return (capped || value > kMax) ? std::numeric_limits<T>::max() : static_cast<T>(value);
  } else {
    if (capped) value = std::numeric_limits<uint64_t>::max();
    return negative ? static_cast<T>(0 - value) : static_cast<T>(value);
  }
}

uint32_t RootOf(std::string_view path) {
  // The first of the three names, in this order, found anywhere in the path.
  if (path.find("HKEY_CLASSES_ROOT") != std::string_view::npos) return kRootClasses;
  if (path.find("HKEY_CURRENT_USER") != std::string_view::npos) return kRootCurrentUser;
  if (path.find("HKEY_LOCAL_MACHINE") != std::string_view::npos) return kRootLocalMachine;
  return kNoRoot;
}

// Header and device records: from the first backslash, included; the whole
// field when it has none.
std::string DeviceKeyOf(std::string_view path) {
  const size_t slash = path.find('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash));
}

// Desktop records: from two characters after the first backslash. A path
// without a backslash, or one that ends within those two characters, gives
// an empty key (which no registry lookup finds).
std::string PCKeyOf(std::string_view path) {
  const size_t slash = path.find('\\');
  if (slash == std::string_view::npos || slash + 2 > path.size()) return {};
  return std::string(path.substr(slash + 2));
}

int32_t ReadCount(std::string_view bytes, size_t offset) {
  if (offset >= bytes.size()) return 0;
  const int32_t count = ReadNumber<int32_t>(bytes.substr(offset, 4));
  return count < 0 ? 0 : count;
}

}  // namespace

std::optional<platform::RegRoot> ToRegRoot(uint32_t root) {
  switch (root) {
    case kRootClasses:
      return platform::RegRoot::ClassesRoot;
    case kRootCurrentUser:
      return platform::RegRoot::CurrentUser;
    case kRootLocalMachine:
      return platform::RegRoot::LocalMachine;
    default:
      return std::nullopt;
  }
}

CSetupScript CSetupScript::Parse(std::string_view bytes) {
  CSetupScript script;
  const int32_t deviceCount = ReadCount(bytes, 0);
  const int32_t pcCount = ReadCount(bytes, 6);
  FieldReader fields(bytes.size() > kHeaderBytes ? bytes.substr(kHeaderBytes) : std::string_view());

  const std::string prerequisite = fields.Next();
  script.prerequisiteRoot_ = RootOf(prerequisite);
  script.prerequisiteKey_ = DeviceKeyOf(prerequisite);
  script.arabicMessage_ = fields.Next();
  script.englishMessage_ = fields.Next();

  // A record is created only when its text begins before the end of the
  // file: a count larger than the records present stops there, and a
  // record cut off part-way keeps empty texts and zeros in its missing
  // fields.
  for (int32_t i = 0; i < deviceCount && !fields.AtEnd(); ++i) {
    CDeviceProgram p;
    fields.Next();  // a label for whoever edits the script
    p.arabicName = fields.Next();
    p.englishName = fields.Next();
    p.arabicDescription = fields.Next();
    p.englishDescription = fields.Next();
    p.majorVersion = ReadNumber<int32_t>(fields.Next());
    p.minorVersion = ReadNumber<int32_t>(fields.Next());
    p.packageFile = fields.Next();
    p.restartFlag = ReadNumber<int32_t>(fields.Next());
    p.availableFlag = ReadNumber<int32_t>(fields.Next());
    p.prerequisiteRow = ReadNumber<int32_t>(fields.Next());
    const std::string path = fields.Next();
    p.registryRoot = RootOf(path);
    p.registryKey = DeviceKeyOf(path);
    script.device_.push_back(std::move(p));
  }
  for (int32_t i = 0; i < pcCount && !fields.AtEnd(); ++i) {
    CPCProgram p;
    fields.Next();
    p.arabicName = fields.Next();
    p.englishName = fields.Next();
    p.arabicDescription = fields.Next();
    p.englishDescription = fields.Next();
    p.dataFolder = fields.Next();
    p.majorVersion = ReadNumber<int32_t>(fields.Next());
    p.minorVersion = ReadNumber<int32_t>(fields.Next());
    p.setupProgram = fields.Next();
    p.reservedNumber = ReadNumber<int32_t>(fields.Next());
    p.availableFlag = ReadNumber<int32_t>(fields.Next());
    p.prerequisiteRow = ReadNumber<int32_t>(fields.Next());
    p.completeSize = ReadNumber<uint64_t>(fields.Next());
    p.minimumSize = ReadNumber<uint64_t>(fields.Next());
    const std::string path = fields.Next();
    p.registryRoot = RootOf(path);
    p.registryKey = PCKeyOf(path);
    script.pc_.push_back(std::move(p));
  }
  static_assert(kDeviceFields == 12 && kPCFields == 15);
  return script;
}

std::optional<CSetupScript> CSetupScript::Load(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path tries[] = {
      folder / kFileName,
      folder / "Data" / kFileName,
      folder / ".." / "Data" / kFileName,
  };
  int lastError = ENOENT;
  for (const auto& path : tries) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      lastError = errno != 0 ? errno : ENOENT;
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      lastError = EIO;
      continue;
    }
    return Parse(bytes);
  }
  if (error != nullptr) *error = std::strerror(lastError);
  return std::nullopt;
}

std::optional<int32_t> CSetupScript::PrerequisiteOf(int32_t row) const {
  if (!IsRow(row)) return std::nullopt;
  const int32_t prerequisite =
      row < DeviceCount() ? device_[static_cast<size_t>(row)].prerequisiteRow
                          : pc_[static_cast<size_t>(row - DeviceCount())].prerequisiteRow;
  if (!IsRow(prerequisite) || prerequisite == row) return std::nullopt;
  return prerequisite;
}

}  // namespace sirwand::installer
