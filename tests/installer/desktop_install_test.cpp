/*
 * Tests the desktop half of the installer: building a setup program's command line, checking the
 * disk space, and running the setups one after another. A setup reports through the SetupStatus
 * value under its own registry key, which the worker resets before the start and then polls until
 * it reads 1. The worker tests replace the process starter with a function that records commands,
 * and a hook on a virtual clock writes the status at chosen times, so no process runs and no real
 * time passes. Results come back both as a return value and in the WizardState that the wizard's
 * pages share.
 */
#include "installer/desktop_install.h"

#include <gtest/gtest.h>

#include "tests/installer/recording_sink.h"
#include "tests/installer/script_builder.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::installer {
namespace {

using platform::RegRoot;
using testing::RecordingSink;

// Builds the state by parsing a real script text, one desktop record per key, so the tests also
// depend on the parser. The count is written with four digits by putting "000" in front, which
// holds for up to nine keys.
WizardState DesktopState(std::vector<std::string> keys) {
  testing::ScriptText text;
  text.pcCount = "000" + std::to_string(keys.size());
  for (auto& key : keys) {
    testing::PCRecordText p;
    p.path = "HKEY_LOCAL_MACHINE\\\\" + key;
    p.setup = "setup-tools";
    p.dataFolder = "\\Data";
    text.pc.push_back(p);
  }
  WizardState state;
  state.script = CSetupScript::Parse(text.Bytes());
  state.ResetForScript();
  return state;
}

// The disc's own data folder with INSTALLDATA=-1 is chosen only when the type is minimum and the
// key matches exactly. A complete install, another key or the same key in other case gets the
// destination plus the script's data folder and INSTALLDATA=1. Rows with nullopt expect a refusal
// and no line at all.
TEST(SetupCommandLineTest, Table) {
  struct Case {
    int32_t type;
    std::string key;
    std::string destination;
    std::string cwd;
    std::optional<std::string> line;
  };
  // Shared start of the lines built with /disc as the current folder; the row with an empty folder
  // has to spell out its own.
  const std::string pre = "\"/disc\\cabs\\PC_PC\\setup-tools\" /qn TARGETDIR=\"";
  const Case cases[] = {
      {kInstallComplete, "Software\\Vorelith\\OrvantaKit", "/pf/Sirwand", "/disc",
       pre + "/pf/Sirwand\" DATAPATH=\"/pf/Sirwand\\Data\" INSTALLDATA=1"},
      {kInstallMinimum, "Software\\Vorelith\\OrvantaKit", "/pf/Sirwand", "/disc",
       pre + "/pf/Sirwand\" DATAPATH=\"/disc\\Cabs\\PC_PC\\Vorelith software\\Orvanta Kit\" INSTALLDATA=-1"},
      {kInstallMinimum, "Software\\Vorelith\\SirwandTools", "/pf/Sirwand", "/disc",
       pre + "/pf/Sirwand\" DATAPATH=\"/pf/Sirwand\\Data\" INSTALLDATA=1"},
      // The key is compared with case.
      {kInstallMinimum, "SOFTWARE\\Vorelith\\OrvantaKit", "/pf/Sirwand", "/disc",
       pre + "/pf/Sirwand\" DATAPATH=\"/pf/Sirwand\\Data\" INSTALLDATA=1"},
      // One trailing backslash goes.
      {kInstallComplete, "K", "C:\\Sirwand\\", "/disc", pre + "C:\\Sirwand\" DATAPATH=\"C:\\Sirwand\\Data\" INSTALLDATA=1"},
      {kInstallComplete, "K", "C:\\Sirwand\\\\", "/disc",
       pre + "C:\\Sirwand\\\" DATAPATH=\"C:\\Sirwand\\\\Data\" INSTALLDATA=1"},
      // The current folder cannot be read: nothing in front.
      {kInstallComplete, "K", "/pf/S", "", "\"\\cabs\\PC_PC\\setup-tools\" /qn TARGETDIR=\"/pf/S\" DATAPATH=\"/pf/S\\Data\" INSTALLDATA=1"},
      // A quotation mark would end the value and pass the rest as switches.
      {kInstallComplete, "K", "/pf/x\" INSTALLDATA=9 \"", "/disc", std::nullopt},
      {kInstallComplete, "K", "/pf/x\ny", "/disc", std::nullopt},
      {kInstallMinimum, "Software\\Vorelith\\OrvantaKit", "/pf/S", "/di\"sc", std::nullopt},
  };
  for (const Case& c : cases) {
    WizardState state = DesktopState({c.key});
    state.desktopInstallType = c.type;
    state.destinationFolder = c.destination;
    const auto command = BuildSetupCommandLine(state, 0, c.cwd);
    // Must stop the test on a mismatch, because *c.line is read below and a refused row has none.
    ASSERT_EQ(command.has_value(), c.line.has_value()) << c.destination;
    if (!command) continue;
    EXPECT_EQ(command->commandLine, *c.line) << c.destination;
    // The program path is handed over without the quotation marks that surround it in the command
    // line.
    EXPECT_EQ(command->program, c.cwd + "\\cabs\\PC_PC\\setup-tools");
    EXPECT_EQ(state.destinationFolder, c.destination);  // the wizard's text is left alone
  }
}

TEST(SetupCommandLineTest, ScriptTextsThatWouldBreakTheLineAreRefused) {
  WizardState state = DesktopState({"K"});
  state.destinationFolder = "/pf";
  // The parsed script is read-only to callers, so the cast lets the test plant bad texts directly
  // in the record without passing them through the parser.
  auto& p = const_cast<CPCProgram&>(state.script.PCPrograms()[0]);
  p.dataFolder = "\\D\" /evil";
  EXPECT_FALSE(BuildSetupCommandLine(state, 0, "/disc"));
  // Made harmless again, so that the next refusal can come only from the setup program's name,
  // which climbs out of its folder.
  p.dataFolder = "\\D";
  p.setupProgram = "..\\..\\bin\\sh";
  EXPECT_FALSE(BuildSetupCommandLine(state, 0, "/disc"));
  // The script has one program, so index 5 must be refused and not read past the list.
  EXPECT_FALSE(BuildSetupCommandLine(state, 5, "/disc"));
}

// Free space must exceed the required size, so 1000 against 1000 fails. Sizes are shown in whole
// kilobytes rounded down, which makes 1000 bytes read as 0 KB and 4096 as 4 KB. A folder that
// cannot be made fails even with enough space, as in the last row with 11 bytes free for 10.
TEST(CheckDiskSpaceTest, Table) {
  sirwand::testing::ScopedDeviceFolder scratch;
  struct Case {
    const char* name;
    std::string folder;
    uint64_t required;
    std::optional<uint64_t> free;
    bool passes;
    std::u16string text;
  };
  const std::u16string head = u"Not enough free disk space to complete installation\r\nThe required disk space = ";
  const Case cases[] = {
      {"more", "dest", 1000, 1001, true, u""},
      {"equal", "dest", 1000, 1000, false, head + u"0 KB\r\nThe available disk space = 0 KB"},
      {"less", "dest", 4096, 2048, false, head + u"4 KB\r\nThe available disk space = 2 KB"},
      // Whole kilobytes from all 64 bits, right at and above 4 GiB.
      {"large", "dest", 5ull << 30, 4ull << 30, false, head + u"5242880 KB\r\nThe available disk space = 4194304 KB"},
      {"missing but creatable", "new", 10, 11, true, u""},
      {"deep missing", "a/b/c", 10, 11, false, head + u"0 KB\r\nThe available disk space = 0 KB"},
  };
  std::filesystem::create_directories(scratch.root() / "dest");
  for (const Case& c : cases) {
    platform::PcSettings settings;
    // Replaces the disk's real free space, so the outcome does not depend on the machine running
    // the test.
    settings.freeBytesOverride = c.free;
    const auto check = CheckDiskSpace(scratch.root() / c.folder, c.required, false, settings);
    EXPECT_EQ(check.passed, c.passes) << c.name;
    EXPECT_EQ(check.text, c.text) << c.name;
    EXPECT_EQ(check.caption, c.passes ? u"" : u"Error: No disk space") << c.name;
  }
  // The check creates a missing folder when its parent exists. For a/b/c the parent is missing
  // too, and not even the first level may be left behind.
  EXPECT_TRUE(std::filesystem::is_directory(scratch.root() / "new"));
  EXPECT_FALSE(std::filesystem::exists(scratch.root() / "a"));

  platform::PcSettings settings;
  settings.freeBytesOverride = 0;
  // The third argument picks the Arabic texts; 2048 bytes required gives the 2 in the message.
  const auto arabic = CheckDiskSpace(scratch.root() / "dest", 2048, true, settings);
  EXPECT_EQ(arabic.caption, u"خطأ: المساحة غير كافية");
  EXPECT_NE(arabic.text.find(u"= 2 كيلوبايت"), std::u16string::npos);
}

// Two programs still give 3000 and not 6000, because only the first one's size counts. A state
// without programs gives 0.
TEST(RequiredDesktopSizeTest, TheFirstProgramsSizeForTheType) {
  WizardState state = DesktopState({"A", "B"});
  EXPECT_EQ(RequiredDesktopSize(state, kInstallComplete), 3000u);
  EXPECT_EQ(RequiredDesktopSize(state, kInstallMinimum), 1000u);
  EXPECT_EQ(RequiredDesktopSize(WizardState{}, kInstallComplete), 0u);
}

class DesktopWorkerTest : public ::testing::Test {
 protected:
  sirwand::testing::ScopedDeviceFolder scratch_;
  // Declared after scratch_ because its path comes from there; members are also destroyed in
  // reverse, so the store closes before its folder goes.
  platform::RegistryStore pc_{scratch_.root() / "pc.db"};
  platform::VirtualWaitClock clock_;
  RecordingSink sink_;
  std::vector<SetupCommand> commands_;

  void SetStatus(std::u16string_view key, uint32_t value) {
    platform::RegKey k;
    pc_.CreateKey(RegRoot::LocalMachine, key, &k);
    k.SetDword(u"SetupStatus", value);
  }
  // Gives nullopt when the key cannot be opened, which keeps a missing key apart from a status of
  // 0.
  std::optional<uint32_t> Status(std::u16string_view key) {
    platform::RegKey k;
    if (pc_.OpenKey(RegRoot::LocalMachine, key, &k) != platform::RegResult::Success) return std::nullopt;
    return k.QueryDword(u"SetupStatus");
  }
  // Wraps a test's behaviour as a process starter. The command is recorded before behave runs, so
  // a start that fails is counted too, and behave receives the number of the start, beginning at
  // 0.
  PcProcessStarter Starter(std::function<std::optional<StartedSetup>(size_t)> behave) {
    return [this, behave](const SetupCommand& command, const std::filesystem::path&) {
      commands_.push_back(command);
      return behave(commands_.size() - 1);
    };
  }
};

TEST_F(DesktopWorkerTest, RunsEachSetupAfterResettingItsStaleStatusAndWaitsForIt) {
  WizardState state = DesktopState({"Software\\A", "Software\\B"});
  state.destinationFolder = "/pf";
  SetStatus(u"Software\\A", 1);  // left by an earlier installation
  bool resetSeen = false;
  const auto start = Starter([&](size_t n) -> std::optional<StartedSetup> {
    // Looks at the status at the moment of the start. Resetting it any later could wipe out a fast
    // setup's report, and not resetting it would let the old 1 pass as success.
    if (n == 0) resetSeen = Status(u"Software\\A") == 0u;
    return StartedSetup{};
  });
  // The first setup reports at 4000 and the second at 6000. The clock ending at 6000 shows that
  // the waits follow one another and that nothing waits after the last report.
  clock_.SetHook([&](uint64_t now) {
    if (now == 4000) SetStatus(u"Software\\A", 1);
    if (now == 6000) SetStatus(u"Software\\B", 1);
  });
  EXPECT_EQ(InstallPCPrograms(state, "/disc", pc_, start, clock_, sink_, nullptr), kResultSuccess);
  EXPECT_TRUE(resetSeen);
  EXPECT_EQ(commands_.size(), 2u);
  EXPECT_EQ(clock_.Now(), 6000u);
  EXPECT_EQ(sink_.lines.front(), u"Tools: Installing...");
  EXPECT_EQ(sink_.lines.back(), u"Finished");
}

// Two programs are listed but one command is expected, so the second is not tried after a failure.
// A setup that ends without reporting gives the same code as one that did not start.
TEST_F(DesktopWorkerTest, FailuresSkipTheRest) {
  struct Case {
    const char* name;
    std::function<std::optional<StartedSetup>(size_t)> behave;
    int32_t code;
  };
  const Case cases[] = {
      {"start fails", [](size_t) { return std::nullopt; }, kResultInstallerNotStarted},
      {"setup ends without reporting",
       [](size_t) { return StartedSetup{[] { return false; }}; }, kResultInstallerNotStarted},
  };
  for (const Case& c : cases) {
    WizardState state = DesktopState({"Software\\A", "Software\\B"});
    state.destinationFolder = "/pf";
    // The list outlives a case, and Starter also numbers the starts from its size.
    commands_.clear();
    EXPECT_EQ(InstallPCPrograms(state, "/disc", pc_, Starter(c.behave), clock_, sink_, nullptr), c.code) << c.name;
    EXPECT_EQ(commands_.size(), 1u) << c.name;
    EXPECT_EQ(state.resultCode, c.code) << c.name;
    EXPECT_EQ(state.desktopResultCode, c.code) << c.name;
  }
}

TEST_F(DesktopWorkerTest, CancelEndsTheWait) {
  WizardState state = DesktopState({"Software\\A"});
  std::atomic<bool> cancel{false};
  // The setup does not report here, so the flag raised at 8000 is what ends the wait.
  clock_.SetHook([&](uint64_t now) {
    if (now == 8000) cancel = true;
  });
  const auto start = Starter([](size_t) { return StartedSetup{}; });
  EXPECT_EQ(InstallPCPrograms(state, "/disc", pc_, start, clock_, sink_, &cancel), kResultCancelled);
}

// The answer depends on the device programs being done, and the call also stores the new result. A
// success overwrites the earlier kResultNoConnection, while a failure code stays for the wizard to
// show.
TEST(DesktopDoneTest, FinishPageOnlyWhenEveryDeviceProgramIsDone) {
  WizardState state;
  state.deviceDone = {true};
  state.resultCode = kResultNoConnection;  // a failed system check went on
  EXPECT_TRUE(DesktopDoneGoesToFinish(state, kResultSuccess));
  EXPECT_EQ(state.resultCode, kResultSuccess);
  state.deviceDone = {false};
  state.resultCode = kResultInstallerNotStarted;
  EXPECT_FALSE(DesktopDoneGoesToFinish(state, kResultInstallerNotStarted));
  EXPECT_EQ(state.resultCode, kResultInstallerNotStarted);
}

}  // namespace
}  // namespace sirwand::installer
