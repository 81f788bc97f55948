/*
 * Turns plain structs of strings into the bytes of a setup script. A test changes the fields it
 * cares about, adds records to ScriptText and passes Bytes() to the parser. Values stay text, so
 * malformed numbers and paths can be written as easily as good ones.
 */
#pragma once

// Setup-script bytes built inline: the two counts and the fields, each
// followed by ",\r\n" (the last one optionally not).

#include <string>
#include <vector>

namespace sirwand::installer::testing {

// Defaults describe an available program without a prerequisite; the package name is the one the
// installation tests put on their disc.
struct DeviceRecordText {
  std::string arabicName = "ar-dev";
  std::string englishName = "Sirwand";
  std::string arabicDescription = "ar-desc";
  std::string englishDescription = "Handwriting";
  std::string major = "1";
  std::string minor = "0";
  std::string package = "sirwand.cab";
  std::string restart = "1";
  std::string available = "1";
  std::string prerequisite = "-1";
  std::string path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorelith\\Velmora";

  std::vector<std::string> Fields() const {
    // Fields have no names in the script, so this order is the format: 12 per device record,
    // starting with a label that has no member here.
    return {"label", arabicName, englishName, arabicDescription, englishDescription, major, minor,
            package, restart,    available,   prerequisite,      path};
  }
};

struct PCRecordText {
  std::string arabicName = "ar-pc";
  std::string englishName = "Tools";
  std::string arabicDescription = "ar-pc-desc";
  std::string englishDescription = "Command-line tools";
  std::string dataFolder = "\\Data";
  std::string major = "1";
  std::string minor = "0";
  std::string setup = "setup-tools";
  std::string reserved = "0";
  std::string available = "1";
  std::string prerequisite = "-1";
  std::string completeSize = "3000";
  std::string minimumSize = "1000";
  // Two backslashes in the script, since the parser drops one filler character after the first
  // backslash of a desktop key; the key read is "Software\\Vorelith\\SirwandTools".
  std::string path = "HKEY_LOCAL_MACHINE\\\\Software\\Vorelith\\SirwandTools";

  std::vector<std::string> Fields() const {
    // 15 fields, three more than a device record, so a wrong device count shifts how all later
    // fields are read.
    return {"label", arabicName, englishName, arabicDescription, englishDescription,
            dataFolder, major,   minor,       setup,             reserved,
            available,  prerequisite, completeSize, minimumSize, path};
  }
};

struct ScriptText {
  // Not derived from the vectors below, so a test must set the counts itself and can promise more
  // or fewer records than it adds.
  std::string deviceCount = "0000";
  std::string pcCount = "0000";
  std::string prerequisitePath;
  std::string arabicMessage = "ar-msg";
  std::string englishMessage = "Install the base first";
  std::vector<DeviceRecordText> device;
  std::vector<PCRecordText> pc;
  bool lastSeparator = true;

  std::string Bytes() const {
    // The three prerequisite fields are written even when empty, and device records come before
    // desktop ones.
    std::vector<std::string> fields{prerequisitePath, arabicMessage, englishMessage};
    for (const auto& d : device)
      for (auto& f : d.Fields()) fields.push_back(f);
    for (const auto& p : pc)
      for (auto& f : p.Fields()) fields.push_back(f);
    std::string out = deviceCount + "\r\n" + pcCount + "\r\n";
    for (size_t i = 0; i < fields.size(); ++i) {
      out += fields[i];
      // With lastSeparator off, only the final field ends without a separator.
      if (lastSeparator || i + 1 < fields.size()) out += ",\r\n";
    }
    return out;
  }
};

}  // namespace sirwand::installer::testing
