/*
 * Checks where a PC's settings come from: defaults taken from the machine's locale, overridden by
 * the lines of "pc.ini" in the PC folder. The settings then decide the free space reported and the
 * device folder that the link reaches. Tests that touch files work in a scratch folder. The
 * environment is shared by the whole process, so changes to it go through an object that puts the
 * old value back.
 */
#include "platform/pc_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/device_folder.h"
#include "platform/settings_file.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

// Sets one environment variable for the life of the object.
class ScopedVariable {
 public:
  // A null value removes the variable. The name is kept as a pointer, not copied, so it must
  // outlive the object; the callers here pass literals.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv may overwrite the text that getenv points to. An
    // empty optional means the variable was not set, which differs from being set to nothing.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedVariable() {
    if (previous_) setenv(name_, previous_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(PcFolderTest, DefaultsFollowThisMachinesLocale) {
  struct Case {
    const char* lang;
    uint32_t codePage;
    std::string locale;
    bool middleEast;
    bool arabicGroup;
  };
  for (const Case& c : {Case{"ar_EG.UTF-8", 1256, "00000401", true, true}, Case{"en_US.UTF-8", 1252, "00000409", false, false},
                        Case{"C", 1252, "00000409", false, false}}) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed; otherwise the
    // settings of the machine running the test would decide.
    ScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
    const PcSettings s = MachineDefaults();
    EXPECT_EQ(s.ansiCodePage, c.codePage) << c.lang;
    EXPECT_EQ(s.locale, c.locale) << c.lang;
    EXPECT_EQ(s.middleEastEnabled, c.middleEast) << c.lang;
    // For the Arabic case group 13 must appear exactly once: both a missing and a doubled entry
    // make the comparison false.
    EXPECT_EQ(std::count(s.languageGroups.begin(), s.languageGroups.end(), 13u) == 1, c.arabicGroup) << c.lang;
  }
}

TEST(PcFolderTest, SettingsFileOverridesTheDefaults) {
  testing::ScopedDeviceFolder scratch;
  ScopedVariable lang("LC_ALL", "en_US.UTF-8");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is read. The lines mix decimal and hexadecimal numbers, an upper-case key, a line without
  // "=" and a value that is no number.
  std::ofstream(scratch.root() / "pc.ini") << "# a PC with Arabic support\n"
                                              "platform_id = 2\nos_major = 4\n"
                                              "comctl_version = 0x5004F\n"
                                              "language_groups = 1, 13\n"
                                              "LOCALE = 00000401\n"
                                              "ansi_code_page = 1256\nbits_per_pixel = 4\n"
                                              "free_bytes = 12345\n"
                                              "bogus line\nos_minor = x\n";
  const PcSettings s = ReadPcSettings(scratch.root());
  EXPECT_EQ(s.majorVersion, 4u);
  EXPECT_EQ(s.minorVersion, 1u);  // a broken value leaves the default
  EXPECT_EQ(s.commonControlsVersion, 0x5004Fu);
  EXPECT_EQ(s.languageGroups, (std::vector<uint32_t>{1, 13}));
  EXPECT_EQ(s.locale, "00000401");
  EXPECT_EQ(s.ansiCodePage, 1256u);
  EXPECT_EQ(s.bitsPerPixel, 4u);
  EXPECT_EQ(FreeDiskBytes(scratch.root(), s), 12345u);
  bool notFound = false;
  // The folder is looked for first: a missing one gives no figure, even though the settings hold
  // 12345.
  EXPECT_EQ(FreeDiskBytes(scratch.root() / "missing", s, &notFound), std::nullopt);
  EXPECT_TRUE(notFound);
  EXPECT_GT(FreeDiskBytes(scratch.root(), PcSettings{}).value_or(0), 0u);  // the real figure

  // The device the link reaches.
  EXPECT_EQ(LinkedDeviceFolder(s, scratch.root()), DeviceRoot());
  // The settings were read as a copy, so the added line counts only after another read. Its
  // relative path is taken from the PC folder.
  std::ofstream(scratch.root() / "pc.ini", std::ios::app) << "device_folder = handheld\n";
  EXPECT_EQ(LinkedDeviceFolder(ReadPcSettings(scratch.root()), scratch.root()), scratch.root() / "handheld");
}

TEST(PcFolderTest, LocaleValueIsReadNoFurtherThanItsBytes) {
  // The digits are hexadecimal and the low 16 bits count: "10401" is 0x10401 and gives 0x0401, and
  // eighty ones give 0x1111. Reading stops at a zero byte, so the seven bytes of "0401", zero and
  // "99" also give 0x0401.
  const std::pair<std::string, std::optional<uint16_t>> cases[] = {
      {"00000401", 0x0401}, {"0409", 0x0409}, {"401", 0x0401}, {"10401", 0x0401},
      {std::string("0401\0" "99", 7), 0x0401}, {"", std::nullopt}, {"zz", std::nullopt},
      {std::string(80, '1'), 0x1111},
  };
  for (const auto& [value, language] : cases) {
    // A copy with no terminator after it: the sanitizer build sees any
    // read past its end.
    const std::vector<char> bytes(value.begin(), value.end());
    EXPECT_EQ(LocaleLanguage(std::string_view(bytes.data(), bytes.size())), language) << value;
  }
}

TEST(PcFolderTest, RegistryAndSpecialFoldersLieInThePcFolder) {
  testing::ScopedDeviceFolder scratch;
  ScopedVariable pc("SIRWAND_PC", scratch.root().c_str());
  EXPECT_EQ(PcRoot(), scratch.root());
  EXPECT_TRUE(std::filesystem::is_directory(ProgramFilesFolder()));
  EXPECT_TRUE(std::filesystem::is_directory(DocumentsFolder()));
  auto store = OpenPcRegistry();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, u"Software\\T", &key), RegResult::Success);
  EXPECT_TRUE(std::filesystem::exists(scratch.root() / "registry.db"));
}

TEST(SettingsFileTest, WriteSettingReplacesOnlyItsOwnLine) {
  testing::ScopedDeviceFolder scratch;
  const auto file = scratch.root() / "x.ini";
  std::ofstream(file) << "# keep\na = 1\nb = 2\n";
  // The key is written as "A" while the file has "a"; the line must be found regardless of case,
  // and the value of b must survive.
  ASSERT_TRUE(WriteSetting(file, "A", "3"));
  const SettingsFile s = SettingsFile::Read(file);
  EXPECT_EQ(s.Number("a"), 3u);
  EXPECT_EQ(s.Number("b"), 2u);
  EXPECT_EQ(SettingsFile::Parse("n = 0x10\nm = 18446744073709551616\n").Number("n"), 16u);
  // The number is 2 to the power of 64, one more than 64 bits can hold; it must give no value and
  // not wrap to 0.
  EXPECT_EQ(SettingsFile::Parse("m = 18446744073709551616\n").Number("m"), std::nullopt);  // does not fit
}

}  // namespace
}  // namespace sirwand::platform
