// sirwand-disc lays out a disc from this build, and the desktop
// installation runs the disc's quiet setup program into a PC folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "installer/desktop_install.h"
#include "installer/system_check.h"
#include "platform/bmp_file.h"
#include "platform/pc_folder.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"

namespace sirwand::installer {
namespace {

namespace fs = std::filesystem;
using sirwand::testing::ReadTextFile;
using sirwand::testing::RunTool;

// InstallPCPrograms needs somewhere to report progress; these tests judge only its result and the
// files it leaves, so every report is dropped.
class NullSink final : public ProgressSink {
 public:
  void Status(std::u16string) override {}
  void SetBar(int) override {}
  void StepBar() override {}
  void InformationSound() override {}
};

class DiscTest : public ::testing::Test {
 protected:
  // Must stay declared before the two paths, because members are initialised in this order and
  // both are built from its root.
  sirwand::testing::ScopedDeviceFolder scratch_;
  fs::path disc_ = scratch_.root() / "disc";
  fs::path package_ = scratch_.root() / "Sirwand.cab";

  void SetUp() override { std::ofstream(package_, std::ios::binary) << "MSCF package bytes"; }
};

TEST_F(DiscTest, LaysOutEveryFileTheInstallerReads) {
  const auto result = RunTool("sirwand-disc", {"build", "--out", disc_.string(), "--package", package_.string()});
  EXPECT_EQ(result.Err.find("device package"), std::string::npos) << result.Err;
  // Only status 2, a wrong command line, is refused. Status 1, which the tool gives for an
  // incomplete disc, passes here, and the checks below look at the files one by one.
  EXPECT_NE(result.ExitStatus, 2) << result.Err;

  for (const char* folder : {"HPC_ARM", "PPC_ARM", "PPC_SH3", "PPC_MIPS"})
    EXPECT_EQ(ReadTextFile(disc_ / "Cabs" / folder / "Sirwand.cab"), "MSCF package bytes") << folder;
  for (const char* file : {"ReadmeEn.txt", "ReadmeAr.txt", "Cabs/PC_PC/sirwand-tools-setup",
                           "Cabs/PC_PC/Sirwand Tools/bin/sirwand-recognize", "Cabs/PC_PC/Sirwand Tools/doc/README.txt"})
    EXPECT_TRUE(fs::is_regular_file(disc_ / file)) << file;

  const std::string arabic = ReadTextFile(disc_ / "ArWelcome.rtf");
  EXPECT_EQ(arabic.rfind("{\\rtf1", 0), 0u);
  // The RTF controls for a right-to-left paragraph, aligned to the right.
  EXPECT_NE(arabic.find("\\rtlpar\\qr"), std::string::npos);
  EXPECT_NE(arabic.find("\\'d3"), std::string::npos);  // seen, in code page 1256
  EXPECT_NE(ReadTextFile(disc_ / "EnWelcome.rtf").find("Welcome to Vorelith Sirwand"), std::string::npos);

  const std::string splash = ReadTextFile(disc_ / "splash.bmp");
  // 54 is the 14-byte file header plus the 40-byte info header, and 1024 is a palette of 256
  // entries of 4 bytes. A larger file has pixel data too, and reading byte 28 below stays in
  // range.
  ASSERT_GT(splash.size(), 54u + 1024u);
  EXPECT_EQ(splash.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(splash[28]), 8);  // bits per pixel

  // The script is read back with the installer's own loader, so the tool that writes it and the
  // installer that reads it are held to the same format.
  const auto script = CSetupScript::Load(disc_);
  ASSERT_TRUE(script.has_value());
  // The counts are asserted, not just expected, because the checks below index element 0 of each
  // list.
  ASSERT_EQ(script->DeviceCount(), 1);
  ASSERT_EQ(script->PCCount(), 1);
  EXPECT_EQ(script->DevicePrograms()[0].packageFile, "Sirwand.cab");
  EXPECT_EQ(script->DevicePrograms()[0].registryKey, "\\SOFTWARE\\Vorelith\\Velmora");
  EXPECT_EQ(script->PCPrograms()[0].setupProgram, "sirwand-tools-setup");
  EXPECT_GT(script->PCPrograms()[0].minimumSize, 0u);
  // Only the order of the two sizes is checked, as the exact figures depend on the built tools.
  EXPECT_GT(script->PCPrograms()[0].completeSize, script->PCPrograms()[0].minimumSize);
}

TEST_F(DiscTest, TakesTheBuildsOwnPackageUnlessOneIsNamed) {
  // Without --package the disc carries the cabinet this build packs.
  const auto built = RunTool("sirwand-disc", {"build", "--out", disc_.string()});
  EXPECT_EQ(built.Err.find("device package"), std::string::npos) << built.Err;
  // Only the cabinet signature is compared, since the bytes of a built package are not known in
  // advance, unlike those of the fixture's package.
  for (const char* folder : {"HPC_ARM", "PPC_ARM", "PPC_SH3", "PPC_MIPS"})
    EXPECT_EQ(ReadTextFile(disc_ / "Cabs" / folder / "Sirwand.cab").substr(0, 4), "MSCF") << folder;

  // A named package that is not there is named, and the disc is incomplete.
  const fs::path other = scratch_.root() / "other";
  // A second output folder, so that files left by the first run cannot satisfy the checks on this
  // one.
  const auto result = RunTool("sirwand-disc", {"build", "--out", other.string(), "--package",
                                               (scratch_.root() / "absent.cab").string()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Err.find("missing the device package"), std::string::npos) << result.Err;
  // A missing package does not stop the layout: the script is still written.
  EXPECT_TRUE(fs::is_regular_file(other / "Script.scp"));
  EXPECT_EQ(RunTool("sirwand-disc", {"build"}).ExitStatus, 2);
}

TEST_F(DiscTest, WatermarksInBothLanguagesAndBothDepths) {
  ASSERT_NE(RunTool("sirwand-disc", {"build", "--out", disc_.string(), "--package", package_.string()}).ExitStatus, 2);
  struct Case {
    const char* file;
    uint16_t bitsPerPixel;
  };
  std::vector<std::vector<uint32_t>> pixels;
  // The order fixes the indices used at the end: 0 and 2 are the 24-bit pictures, 1 and 3 the
  // 8-bit ones.
  for (const Case& c : {Case{"Watermark133.bmp", 24}, Case{"Watermark134.bmp", 8}, Case{"Watermark141.bmp", 24},
                        Case{"Watermark142.bmp", 8}}) {
    std::string error;
    const auto dib = platform::ReadBmpFile(disc_ / c.file, &error);
    // A failed assertion leaves the test, so the picture is not used without a value and the
    // comparisons at the end always find four entries.
    ASSERT_TRUE(dib.has_value()) << c.file << ": " << error;
    EXPECT_EQ(dib->bits_per_pixel, c.bitsPerPixel) << c.file;
    EXPECT_EQ(dib->width, 164) << c.file;
    EXPECT_EQ(dib->height, 336) << c.file;
    pixels.push_back(dib->pixels);
  }
  // The English and Arabic pictures differ (the names change places).
  EXPECT_NE(pixels[0], pixels[2]);
  EXPECT_NE(pixels[1], pixels[3]);
}

TEST_F(DiscTest, DesktopInstallationFromTheDiscIntoAPcFolder) {
  ASSERT_NE(RunTool("sirwand-disc", {"build", "--out", disc_.string(), "--package", package_.string()}).ExitStatus, 2);
  const fs::path pc = scratch_.root() / "pc";
  setenv("SIRWAND_PC", pc.c_str(), 1);
  // Opened after SIRWAND_PC is set and kept for both rounds, so the complete installation runs
  // over the files and registry entries of the minimum one.
  auto registry = platform::OpenPcRegistry();

  for (const int32_t type : {kInstallMinimum, kInstallComplete}) {
    WizardState state;
    state.script = *CSetupScript::Load(disc_);
    // Comes before the type and folder are set, so that the reset cannot undo them.
    state.ResetForScript();
    state.desktopInstallType = type;
    // The destination is handed over with a trailing backslash, while the checks below use the
    // path without it; the files must land in that same folder.
    state.destinationFolder = (platform::ProgramFilesFolder() / "Sirwand").string() + "\\";
    platform::VirtualWaitClock clock;
    NullSink sink;
    ASSERT_EQ(InstallPCPrograms(state, disc_, *registry, StartPcProgram, clock, sink, nullptr), kResultSuccess);
    const fs::path dest = platform::ProgramFilesFolder() / "Sirwand";
    EXPECT_TRUE(fs::is_regular_file(dest / "bin" / "sirwand-eval"));
    EXPECT_TRUE(fs::is_regular_file(dest / "doc" / "README.txt"));
    // The tools' key is not the one whose Minimum installation leaves its
    // data on the disc: both types install the data.
    EXPECT_TRUE(fs::is_regular_file(dest / "Data" / "1.ink"));

    // This test makes no such folder, so program 0 can't be reported as installed because of
    // anything on a device.
    platform::FolderDeviceLink noDevice(scratch_.root() / "no-device", &clock);
    DetectInstalled(state, noDevice, *registry);
    EXPECT_TRUE(state.pcDone[0]);  // installed now
  }
  unsetenv("SIRWAND_PC");
}

}  // namespace
}  // namespace sirwand::installer
