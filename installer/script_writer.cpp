/*
 * Flattens the records into one list of fields, then joins that list behind a header of two
 * counts. The file carries no field names: CSetupScript::Parse knows a field by its position
 * alone, so a change of order or number here needs the same change there.
 */
#include "installer/script_writer.h"

#include <cstdio>

namespace sirwand::installer {

namespace {

constexpr std::string_view kSeparator = ",\r\n";
constexpr size_t kMaxCount = 9999;

std::string RootName(uint32_t root) {
  switch (root) {
    case kRootClasses:
      return "HKEY_CLASSES_ROOT";
    case kRootCurrentUser:
      return "HKEY_CURRENT_USER";
    case kRootLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    default:
      return {};
  }
}

std::string Count(size_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%04zu", n);
  return text;
}

}  // namespace

std::optional<std::string> WriteSetupScript(const ScriptContents& contents) {
  if (contents.device.size() > kMaxCount || contents.pc.size() > kMaxCount) return std::nullopt;
  std::vector<std::string> fields{contents.prerequisitePath, contents.arabicMessage, contents.englishMessage};
  for (const CDeviceProgram& p : contents.device) {
    const std::vector<std::string> record{
        "device program",          p.arabicName,    p.englishName,
        p.arabicDescription,       p.englishDescription,
        std::to_string(p.majorVersion), std::to_string(p.minorVersion),
        p.packageFile,             std::to_string(p.restartFlag),
        std::to_string(p.availableFlag), std::to_string(p.prerequisiteRow),
        RootName(p.registryRoot) + p.registryKey};
    fields.insert(fields.end(), record.begin(), record.end());
  }
  for (const CPCProgram& p : contents.pc) {
    // The path gets two backslashes after the root because PCKeyOf skips two characters from the
    // first one: "HKEY_LOCAL_MACHINE\\Software\X" reads back as "Software\X".
    const std::vector<std::string> record{
        "desktop program",         p.arabicName,    p.englishName,
        p.arabicDescription,       p.englishDescription,
        p.dataFolder,              std::to_string(p.majorVersion),
        std::to_string(p.minorVersion), p.setupProgram,
        std::to_string(p.reservedNumber), std::to_string(p.availableFlag),
        std::to_string(p.prerequisiteRow), std::to_string(p.completeSize),
        std::to_string(p.minimumSize),
        RootName(p.registryRoot) + "\\\\" + p.registryKey};
    fields.insert(fields.end(), record.begin(), record.end());
  }
  // Four digits and a line end per count make exactly 12 bytes, such as "0003" and "0001"; Parse
  // reads the second count at offset 6 and the fields from offset 12.
  std::string out = Count(contents.device.size()) + "\r\n" + Count(contents.pc.size()) + "\r\n";
  for (const std::string& field : fields) {
    // Such a field would read back as two and shift all later ones; a plain comma does no harm.
    if (field.find(kSeparator) != std::string::npos) return std::nullopt;
    out += field;
    out += kSeparator;
  }
  return out;
}

}  // namespace sirwand::installer
