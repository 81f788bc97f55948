#include "installer/setup_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/installer/script_builder.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::installer {
namespace {

using testing::DeviceRecordText;
using testing::PCRecordText;
using testing::ScriptText;

TEST(SetupScriptTest, ReadsOneDeviceRecordWithItsFieldsInRecordOrder) {
  ScriptText text;
  text.deviceCount = "0001";
  text.prerequisitePath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base";
  DeviceRecordText d;
  d.major = "3";
  d.minor = "7";
  d.prerequisite = "-1";
  text.device.push_back(d);
  const CSetupScript script = CSetupScript::Parse(text.Bytes());

  ASSERT_EQ(script.DeviceCount(), 1);
  EXPECT_EQ(script.PCCount(), 0);
  EXPECT_EQ(script.PrerequisiteRoot(), kRootLocalMachine);
  EXPECT_EQ(script.PrerequisiteKey(), "\\SOFTWARE\\Base");
  EXPECT_EQ(script.ArabicPrerequisiteMessage(), "ar-msg");
  EXPECT_EQ(script.EnglishPrerequisiteMessage(), "Install the base first");
  const CDeviceProgram& p = script.DevicePrograms()[0];
  // The file has the names before the descriptions; the record keeps both
  // Arabic texts first.
  EXPECT_EQ(p.arabicName, "ar-dev");
  EXPECT_EQ(p.arabicDescription, "ar-desc");
  EXPECT_EQ(p.englishName, "Sirwand");
  EXPECT_EQ(p.englishDescription, "Handwriting");
  EXPECT_EQ(p.majorVersion, 3);
  EXPECT_EQ(p.minorVersion, 7);
  EXPECT_EQ(p.packageFile, "sirwand.cab");
  EXPECT_EQ(p.restartFlag, 1);
  EXPECT_EQ(p.availableFlag, 1);
  EXPECT_EQ(p.prerequisiteRow, -1);
  EXPECT_EQ(p.registryRoot, kRootLocalMachine);
  EXPECT_EQ(p.registryKey, "\\SOFTWARE\\Vorelith\\Velmora");
}

TEST(SetupScriptTest, ReadsADesktopRecordWithSizesAbove4GiBAndTheKeyAfterTheFiller) {
  ScriptText text;
  text.pcCount = "0001";
  PCRecordText p;
  p.completeSize = "6442450944";  // 6 GiB
  p.minimumSize = "4294967297";
  p.reserved = "9";
  p.path = "HKEY_CURRENT_USER\\xSoftware\\Vorelith\\OrvantaKit";
  text.pc.push_back(p);
  text.lastSeparator = false;  // the last field may end at the end of the file
  const CSetupScript script = CSetupScript::Parse(text.Bytes());

  ASSERT_EQ(script.PCCount(), 1);
  const CPCProgram& r = script.PCPrograms()[0];
  EXPECT_EQ(r.arabicName, "ar-pc");
  EXPECT_EQ(r.englishDescription, "Command-line tools");
  EXPECT_EQ(r.dataFolder, "\\Data");
  EXPECT_EQ(r.setupProgram, "setup-tools");
  EXPECT_EQ(r.reservedNumber, 9);
  EXPECT_EQ(r.completeSize, 6442450944ull);
  EXPECT_EQ(r.minimumSize, 4294967297ull);
  EXPECT_EQ(r.registryRoot, kRootCurrentUser);
  EXPECT_EQ(r.registryKey, "Software\\Vorelith\\OrvantaKit");
}

TEST(SetupScriptTest, RegistryPathsGiveRootAndKey) {
  struct Case {
    std::string path;
    uint32_t root;
    std::string deviceKey;
    std::string pcKey;
  };
  const Case cases[] = {
      {"HKEY_CLASSES_ROOT\\A", kRootClasses, "\\A", ""},
      {"HKEY_CURRENT_USER\\\\B\\C", kRootCurrentUser, "\\\\B\\C", "B\\C"},
      {"HKEY_LOCAL_MACHINE\\\\D", kRootLocalMachine, "\\\\D", "D"},
      // The first name in the order classes, user, machine wins wherever it is.
      {"HKEY_LOCAL_MACHINE\\HKEY_CLASSES_ROOT", kRootClasses, "\\HKEY_CLASSES_ROOT", "KEY_CLASSES_ROOT"},
      // No root text: the root stays invalid; the desktop key drops the one
      // character after the backslash as its filler.
      {"SOFTWARE\\XY", kNoRoot, "\\XY", "Y"},
      // Without a backslash the device key is the whole field; a desktop key
      // has nothing after its filler.
      {"HKEY_LOCAL_MACHINE", kRootLocalMachine, "HKEY_LOCAL_MACHINE", ""},
      // A backslash at the very end: nothing follows, nothing is read past it.
      {"HKEY_LOCAL_MACHINE\\", kRootLocalMachine, "\\", ""},
  };
  for (const Case& c : cases) {
    ScriptText text;
    text.deviceCount = "0001";
    text.pcCount = "0001";
    text.prerequisitePath = c.path;
    DeviceRecordText d;
    d.path = c.path;
    PCRecordText p;
    p.path = c.path;
    text.device.push_back(d);
    text.pc.push_back(p);
    const CSetupScript script = CSetupScript::Parse(text.Bytes());
    ASSERT_EQ(script.DeviceCount(), 1) << c.path;
    ASSERT_EQ(script.PCCount(), 1) << c.path;
    EXPECT_EQ(script.PrerequisiteRoot(), c.root) << c.path;
    EXPECT_EQ(script.PrerequisiteKey(), c.deviceKey) << c.path;
    EXPECT_EQ(script.DevicePrograms()[0].registryRoot, c.root) << c.path;
    EXPECT_EQ(script.DevicePrograms()[0].registryKey, c.deviceKey) << c.path;
    EXPECT_EQ(script.PCPrograms()[0].registryRoot, c.root) << c.path;
    EXPECT_EQ(script.PCPrograms()[0].registryKey, c.pcKey) << c.path;
  }
}

TEST(SetupScriptTest, NumbersReadAsTheDecimalAtTheStartOfTheField) {
  const std::pair<std::string, int32_t> cases[] = {
      {" -1", -1}, {"x", 0}, {"", 0}, {"+7", 7}, {"12abc", 12}, {"  3 4", 3}, {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const auto& [field, expected] : cases) {
    ScriptText text;
    text.deviceCount = "0001";
    DeviceRecordText d;
    d.prerequisite = field;
    text.device.push_back(d);
    EXPECT_EQ(CSetupScript::Parse(text.Bytes()).DevicePrograms()[0].prerequisiteRow, expected) << field;
  }
}

TEST(SetupScriptTest, CountsAreBoundedByTheRecordsPresent) {
  struct Case {
    std::string bytesOrCounts;
    int devices;  // records in the text
    int pcs;
    int32_t expectedDevices;
    int32_t expectedPcs;
  };
  const Case cases[] = {
      {"0001|0000", 1, 0, 1, 0},
      {"0005|0000", 1, 0, 1, 0},    // more promised than present
      {"-001|0001", 0, 1, 0, 1},    // a negative count reads as none
      {" 2x |0000", 2, 0, 2, 0},    // leading blank, then digits up to the x
      // The records are positional: the desktop record's fields are read as
      // further device records (the last one cut off), none is left over.
      {"9999|9999", 1, 1, 3, 0},
  };
  for (const Case& c : cases) {
    ScriptText text;
    text.deviceCount = c.bytesOrCounts.substr(0, 4);
    text.pcCount = c.bytesOrCounts.substr(5, 4);
    text.device.assign(static_cast<size_t>(c.devices), DeviceRecordText{});
    text.pc.assign(static_cast<size_t>(c.pcs), PCRecordText{});
    const CSetupScript script = CSetupScript::Parse(text.Bytes());
    EXPECT_EQ(script.DeviceCount(), c.expectedDevices) << c.bytesOrCounts;
    EXPECT_EQ(script.PCCount(), c.expectedPcs) << c.bytesOrCounts;
  }
}

TEST(SetupScriptTest, TruncatedTextsNeverReadPastTheirEnd) {
  ScriptText text;
  text.deviceCount = "0001";
  text.device.push_back(DeviceRecordText{});
  const std::string whole = text.Bytes();
  // Every prefix parses without reading outside it (the sanitizer build
  // catches an overrun); a record cut part-way keeps empty texts and zeros.
  for (size_t n = 0; n <= whole.size(); ++n) {
    const CSetupScript script = CSetupScript::Parse(std::string_view(whole).substr(0, n));
    EXPECT_LE(script.DeviceCount(), 1);
  }
  const size_t cut = whole.find("sirwand.cab");
  const CSetupScript partial = CSetupScript::Parse(std::string_view(whole).substr(0, cut + 3));
  ASSERT_EQ(partial.DeviceCount(), 1);
  EXPECT_EQ(partial.DevicePrograms()[0].packageFile, "sir");
  EXPECT_EQ(partial.DevicePrograms()[0].availableFlag, 0);
  EXPECT_EQ(partial.DevicePrograms()[0].registryRoot, kNoRoot);
  EXPECT_EQ(CSetupScript::Parse("00").DeviceCount(), 0);
}

TEST(SetupScriptTest, PrerequisiteRowsAreHandedOutOnlyWhenTheyNameAnotherProgram) {
  ScriptText text;
  text.deviceCount = "0002";
  text.pcCount = "0001";
  DeviceRecordText a, b;
  a.prerequisite = "-1";
  b.prerequisite = "0";
  PCRecordText p;
  p.prerequisite = "2";  // itself
  text.device = {a, b};
  text.pc = {p};
  CSetupScript script = CSetupScript::Parse(text.Bytes());
  EXPECT_EQ(script.PrerequisiteOf(0), std::nullopt);
  EXPECT_EQ(script.PrerequisiteOf(1), 0);
  EXPECT_EQ(script.PrerequisiteOf(2), std::nullopt);
  EXPECT_EQ(script.PrerequisiteOf(3), std::nullopt);
  EXPECT_EQ(script.PrerequisiteOf(-1), std::nullopt);

  text.device[0].prerequisite = "7";  // past the last row
  script = CSetupScript::Parse(text.Bytes());
  EXPECT_EQ(script.PrerequisiteOf(0), std::nullopt);
}

TEST(SetupScriptTest, LoadLooksInTheFolderThenDataThenTheParentsData) {
  sirwand::testing::ScopedDeviceFolder scratch;
  const auto root = scratch.root();
  std::filesystem::create_directories(root / "disc" / "Data");
  std::filesystem::create_directories(root / "Data");
  auto write = [](const std::filesystem::path& path, const std::string& count) {
    ScriptText text;
    text.deviceCount = count;
    text.device.assign(static_cast<size_t>(std::stoi(count)), DeviceRecordText{});
    std::ofstream(path, std::ios::binary) << text.Bytes();
  };
  std::string error;
  EXPECT_FALSE(CSetupScript::Load(root / "disc", &error).has_value());
  EXPECT_FALSE(error.empty());

  write(root / "Data" / "Script.scp", "0003");
  EXPECT_EQ(CSetupScript::Load(root / "disc")->DeviceCount(), 3);
  write(root / "disc" / "Data" / "Script.scp", "0002");
  EXPECT_EQ(CSetupScript::Load(root / "disc")->DeviceCount(), 2);
  write(root / "disc" / "Script.scp", "0001");
  EXPECT_EQ(CSetupScript::Load(root / "disc")->DeviceCount(), 1);
}

}  // namespace
}  // namespace sirwand::installer
