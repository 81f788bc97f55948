/*
 * Tests the device half of the installer against a fake link that keeps files, registry values and
 * started programs in memory. A run checks the names and the store's free space, connects, copies
 * a package to \Temp in pieces, resets SetupStatus, starts the device's package installer and
 * polls until the status is 1. The fixture's onStart hook plays the installer's part, while a hook
 * on the virtual clock changes the registry between polls or raises the cancel flag. Whatever the
 * outcome, the link must be down again at the end.
 */
#include "installer/device_install.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "tests/installer/fake_device_link.h"
#include "tests/installer/recording_sink.h"
#include "tests/installer/script_builder.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::installer {
namespace {

using platform::RegRoot;
using testing::FakeDeviceLink;
using testing::RecordingSink;

constexpr char16_t kVelmora[] = u"\\SOFTWARE\\Vorelith\\Velmora";

// The members are public because the failure table's functions reach them through a
// DeviceInstallTest reference, which protected access would not allow from a derived test class.
class DeviceInstallTest : public ::testing::Test {
 public:
  sirwand::testing::ScopedDeviceFolder scratch_;
  std::filesystem::path disc_ = scratch_.root() / "disc";
  FakeDeviceLink link_;
  platform::VirtualWaitClock clock_;
  RecordingSink sink_;
  WizardState state_;

  // Gives a setup that succeeds: an ARM device with 1 MiB known to be free and an installer that
  // reports 1 as soon as it starts. Tests then break one part of it.
  void SetUp() override {
    std::filesystem::create_directories(disc_ / "Cabs" / "PPC_ARM");
    UseScript({"sirwand.cab"});
    state_.armFlag = true;
    state_.storeFreeBytes = 1u << 20;
    state_.storeFreeKnown = true;
    // The package installer: its setup library reports at once.
    link_.onStart = [this](const std::u16string&, const std::u16string&) { Report(1); };
  }

  void UseScript(const std::vector<std::string>& packages) {
    testing::ScriptText text;
    text.deviceCount = "000" + std::to_string(packages.size());
    for (const auto& name : packages) {
      testing::DeviceRecordText d;
      d.package = name;
      text.device.push_back(d);
    }
    state_.script = CSetupScript::Parse(text.Bytes());
    state_.ResetForScript();
  }

  // Fills the file with 1, 2, 3 and so on, wrapping from 255 to 0, so that a lost, repeated or
  // misplaced piece shows when the returned bytes are compared with the device's copy.
  std::vector<uint8_t> Package(size_t size, const std::string& name = "sirwand.cab") {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    std::ofstream(disc_ / "Cabs" / "PPC_ARM" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  // Adds the key before the value, since a test may call this while the device has no such key
  // yet.
  void Report(uint32_t status) {
    link_.AddKey(RegRoot::LocalMachine, kVelmora);
    link_.SetValue(RegRoot::LocalMachine, kVelmora, u"SetupStatus", status);
  }

  int32_t Run(const std::atomic<bool>* cancel = nullptr) {
    return InstallDevicePrograms(state_, disc_, link_, clock_, sink_, cancel);
  }
};

// A piece is the size divided by 50, rounded down, and the last one takes the rest: 1049 gives 49
// pieces of 20, which is 980, and a last one of 69. With 10 bytes the first 49 writes are empty,
// and an empty package still makes 50 writes and succeeds.
TEST_F(DeviceInstallTest, CopiesInFiftyPiecesStartsTheInstallerAndSucceeds) {
  struct Case {
    size_t size;
    size_t piece;  // the first 49 pieces
    size_t last;
  };
  for (const Case c : {Case{1000, 20, 20}, Case{10, 0, 10}, Case{1049, 20, 69}, Case{0, 0, 0}}) {
    // The link is kept between sizes, so its records are emptied to count only this run.
    link_.writesOffered.clear();
    link_.started.clear();
    const std::vector<uint8_t> bytes = Package(c.size);
    sink_ = RecordingSink{};
    ASSERT_EQ(Run(), kResultSuccess) << c.size;
    // Stops here on a wrong count, since the lines below index up to 49.
    ASSERT_EQ(link_.writesOffered.size(), 50u) << c.size;
    for (size_t i = 0; i < 49; ++i) EXPECT_EQ(link_.writesOffered[i], c.piece) << c.size;
    EXPECT_EQ(link_.writesOffered[49], c.last) << c.size;
    EXPECT_EQ(link_.files[u"\\Temp\\sirwand.cab"], bytes) << c.size;
    ASSERT_EQ(link_.started.size(), 1u);
    EXPECT_EQ(link_.started[0].first, u"\\Windows\\wceload.exe");
    // The quotation marks keep a package name with a space in it as one argument.
    EXPECT_EQ(link_.started[0].second, u"\"\\Temp\\sirwand.cab\"");
    EXPECT_EQ(sink_.lines.front(), u"Connecting...");
    EXPECT_EQ(sink_.lines[2], u"Sirwand: Copying Files...");
    EXPECT_EQ(sink_.lines[3], u"Sirwand: Installing...");
    EXPECT_EQ(sink_.lines.back(), u"Finished");
    EXPECT_EQ(sink_.bar, 100);
    // Extra disconnects are allowed, but a connect without one is not.
    EXPECT_GE(link_.disconnects, link_.connects);
    EXPECT_FALSE(link_.IsConnected());
  }
}

TEST_F(DeviceInstallTest, ShortWritesAreFinishedNotCountedAsCopied) {
  const std::vector<uint8_t> bytes = Package(1000);
  // Takes half of an offer, rounded up: a piece of 20 goes as 10, 5, 3, 1 and 1. Rounding up
  // matters, because a last single byte would otherwise be taken as 0, which counts as a failed
  // copy.
  link_.takes = [](size_t offered) { return static_cast<uint32_t>((offered + 1) / 2); };
  ASSERT_EQ(Run(), kResultSuccess);
  EXPECT_EQ(link_.files[u"\\Temp\\sirwand.cab"], bytes);

  // A device that takes nothing of a piece fails the copy instead of looping.
  link_.takes = [](size_t) { return 0u; };
  EXPECT_EQ(Run(), kResultCopyFailed);
  EXPECT_EQ(state_.resultCode, kResultCopyFailed);
  EXPECT_TRUE(link_.started.size() == 1u);  // only the first run started it
}

// The started flag tells failures before the installer's start from those after it. Losing the
// link while copying is a copy failure, but losing it while waiting is kResultNoConnection.
TEST_F(DeviceInstallTest, FailuresEndWithTheirResultCodes) {
  struct Case {
    const char* name;
    std::function<void(DeviceInstallTest&)> arrange;
    int32_t code;
    bool started;
  };
  const Case cases[] = {
      {"create", [](DeviceInstallTest& t) { t.link_.createFails = true; }, kResultCopyFailed, false},
      {"write", [](DeviceInstallTest& t) { t.link_.writeFailsAt = 7; }, kResultCopyFailed, false},
      {"disconnect while copying", [](DeviceInstallTest& t) { t.link_.disconnectAtWrite = 20; }, kResultCopyFailed,
       false},
      {"missing package", [](DeviceInstallTest& t) { std::filesystem::remove_all(t.disc_ / "Cabs"); },
       kResultCopyFailed, false},
      {"start", [](DeviceInstallTest& t) { t.link_.startFails = true; }, kResultInstallerNotStarted, false},
      {"no connection", [](DeviceInstallTest& t) { t.link_.connectResult = platform::ConnectResult::TimedOut; },
       kResultNoConnection, false},
      // The installer ends (cancelled on the device) without reporting.
      {"installer ended",
       [](DeviceInstallTest& t) {
         t.link_.onStart = [&t](const std::u16string&, const std::u16string&) {
           // A status of 0 with the process gone means that the installer ended without success,
           // so waiting longer would bring nothing.
           t.Report(0);
           t.link_.processRuns = false;
         };
       },
       kResultInstallerNotStarted, true},
      {"disconnect while waiting",
       [](DeviceInstallTest& t) {
         t.link_.onStart = [&t](const std::u16string&, const std::u16string&) { t.link_.DropLink(); };
       },
       kResultNoConnection, true},
  };
  for (const Case& c : cases) {
    // A new link drops the faults of the case before, but also the onStart hook from SetUp, which
    // is therefore set again. The folder and package are remade too, as one case deletes them.
    link_ = FakeDeviceLink{};
    link_.onStart = [this](const std::u16string&, const std::u16string&) { Report(1); };
    std::filesystem::create_directories(disc_ / "Cabs" / "PPC_ARM");
    Package(500);
    state_.resultCode = kResultSuccess;
    // Runs after the defaults are in place, so that a case's own onStart replaces the succeeding
    // one.
    c.arrange(*this);
    EXPECT_EQ(Run(), c.code) << c.name;
    EXPECT_EQ(state_.resultCode, c.code) << c.name;
    EXPECT_EQ(link_.started.empty(), !c.started) << c.name;
    EXPECT_GE(link_.disconnects, link_.connects) << c.name;
    EXPECT_FALSE(link_.IsConnected()) << c.name;
  }
}

// Polls come every 2000 ms. The old 1 is reset to 0 before the start, the installer then writes 5,
// which is not taken as an end, and the 1 written at 6000 ends the third wait.
TEST_F(DeviceInstallTest, WaitsForSetupStatusMissingThenZeroThenOne) {
  Package(100);
  link_.onStart = nullptr;
  link_.AddKey(RegRoot::LocalMachine, kVelmora);
  link_.SetValue(RegRoot::LocalMachine, kVelmora, u"SetupStatus", 1);  // stale, from an earlier run
  link_.onStart = [this](const std::u16string&, const std::u16string&) {
    // The reset happened before the start.
    ASSERT_EQ(link_.Value(RegRoot::LocalMachine, kVelmora, u"SetupStatus"), 0u);
    link_.SetValue(RegRoot::LocalMachine, kVelmora, u"SetupStatus", 5);
  };
  clock_.SetHook([this](uint64_t now) {
    if (now == 6000) Report(1);  // the third poll
  });
  EXPECT_EQ(Run(), kResultSuccess);
  EXPECT_EQ(clock_.WaitCount(), 3u);
  EXPECT_EQ(clock_.Now(), 6000u);
}

// A missing key is not an error while waiting. It appears without a value at 2000, holds 0 from
// 4000 and 1 at 8000, and only the last ends the wait.
TEST_F(DeviceInstallTest, KeyMissingWhenStartingIsNotCreatedAndIsAwaited) {
  Package(100);
  link_.onStart = nullptr;
  clock_.SetHook([this](uint64_t now) {
    if (now == 2000) link_.AddKey(RegRoot::LocalMachine, kVelmora);
    if (now == 4000) Report(0);
    if (now == 8000) Report(1);
  });
  EXPECT_EQ(Run(), kResultSuccess);
  EXPECT_EQ(clock_.Now(), 8000u);
}

TEST_F(DeviceInstallTest, CancelEndsTheWait) {
  Package(100);
  link_.onStart = nullptr;
  std::atomic<bool> cancel{false};
  clock_.SetHook([&](uint64_t now) {
    if (now >= 10000) cancel = true;
  });
  // The installer stays silent, so only the flag can end this run. Ending at exactly 10000 shows
  // that the flag is seen right after the wait in which it was raised.
  EXPECT_EQ(Run(&cancel), kResultCancelled);
  EXPECT_EQ(clock_.Now(), 10000u);
}

TEST_F(DeviceInstallTest, SpaceTestSumsInSixtyFourBitsAndFailsAtEquality) {
  Package(300);
  // sum + largest = 600 must be below the free store.
  for (const auto& [free, code] : {std::pair{600u, kResultNoDeviceSpace}, std::pair{601u, kResultSuccess}}) {
    state_.storeFreeBytes = free;
    // Counted afresh for each size, because a known lack of space must end the run before any
    // connection is made.
    link_.connects = 0;
    EXPECT_EQ(Run(), code) << free;
    EXPECT_EQ(link_.connects, code == kResultSuccess ? 1 : 0) << free;
  }

  // Two packages of 3 GiB (sparse files): 9 GiB would wrap to 1 GiB in 32 bits.
  UseScript({"a.cab", "b.cab"});
  for (const char* name : {"a.cab", "b.cab"}) {
    // The empty file has to exist before resize_file can stretch it to 3 GiB without writing data.
    std::ofstream(disc_ / "Cabs" / "PPC_ARM" / name).close();
    std::filesystem::resize_file(disc_ / "Cabs" / "PPC_ARM" / name, 3ull << 30);
  }
  // The largest 32-bit value, just under 4 GiB. A sum wrapped to 1 GiB would fit in it and wrongly
  // pass, so the refusal proves the wide sum.
  state_.storeFreeBytes = 0xFFFFFFFFu;
  EXPECT_EQ(Run(), kResultNoDeviceSpace);
}

// While storeFreeKnown is false the stored 0 means nothing, so the space test has to wait for the
// connection and ask the device. The package needs more than 600 bytes free: 500 fails and 900
// passes.
TEST_F(DeviceInstallTest, UnreadStoreIsAskedOnceConnectedNotTakenAsZero) {
  Package(300);
  state_.storeFreeKnown = false;
  state_.storeFreeBytes = 0;
  link_.connectResult = platform::ConnectResult::TimedOut;
  EXPECT_EQ(Run(), kResultNoConnection);  // the connection's failure, not "no space"

  link_.connectResult = platform::ConnectResult::Up;
  link_.store = platform::StoreInformation{1000, 500};
  EXPECT_EQ(Run(), kResultNoDeviceSpace);
  // Marked unread again so that the next run asks for the new figures.
  state_.storeFreeKnown = false;
  link_.store = platform::StoreInformation{1000, 900};
  EXPECT_EQ(Run(), kResultSuccess);
}

// Names with a path separator, a quotation mark or a line break, as well as ".." and the empty
// name, could leave the folder or break the installer's command line. They are refused before
// anything is written to the device; a space is allowed.
TEST_F(DeviceInstallTest, PackageNamesThatAreNotPlainFileNamesAreRefused) {
  for (const std::string name : {"..\\Windows\\x.cab", "a\" /evil", "sub/x.cab", "..", "", "a\r\nb"}) {
    EXPECT_FALSE(IsPlainPackageName(name)) << name;
    UseScript({name});
    link_.files.clear();
    EXPECT_EQ(Run(), kResultCopyFailed) << name;
    EXPECT_TRUE(link_.files.empty()) << name;
  }
  EXPECT_TRUE(IsPlainPackageName("Sirwand Arm.cab"));
}

TEST_F(DeviceInstallTest, DoneProgramsAreNeitherSizedNorCopied) {
  UseScript({"a.cab", "b.cab"});
  Package(100, "a.cab");
  Package(100, "b.cab");
  // Flags go by the package's place in the script, so a.cab is skipped and b.cab is copied. They
  // are set after UseScript, which resets the state for its script.
  state_.deviceDone = {true, false};
  EXPECT_EQ(Run(), kResultSuccess);
  EXPECT_EQ(link_.files.count(u"\\Temp\\a.cab"), 0u);
  EXPECT_EQ(link_.files.count(u"\\Temp\\b.cab"), 1u);
}

// The two codes are separate: a device success replaces resultCode, while desktopResultCode keeps
// the desktop's failure.
TEST_F(DeviceInstallTest, ASuccessReplacesAnEarlierDesktopFailureCode) {
  Package(100);
  state_.resultCode = kResultInstallerNotStarted;
  state_.desktopResultCode = kResultInstallerNotStarted;
  EXPECT_EQ(Run(), kResultSuccess);
  EXPECT_EQ(state_.resultCode, kResultSuccess);
  EXPECT_EQ(state_.desktopResultCode, kResultInstallerNotStarted);
}

// The handheld flag wins over ARM, ARM over SH3 and SH3 over MIPS, so the second row with three
// flags set still gives PPC_ARM. With no flag the folder is empty.
TEST(PackageFolderTest, PrecedenceOfThePlatformFolders) {
  struct Case {
    bool hpc, arm, sh3, mips;
    const char* folder;
  };
  const Case cases[] = {
      {1, 1, 0, 0, ".\\Cabs\\HPC_ARM\\"}, {0, 1, 1, 1, ".\\Cabs\\PPC_ARM\\"}, {0, 0, 1, 1, ".\\Cabs\\PPC_SH3\\"},
      {0, 0, 0, 1, ".\\Cabs\\PPC_MIPS\\"}, {0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    WizardState state;
    state.handheldPcFlag = c.hpc;
    state.armFlag = c.arm;
    state.sh3Flag = c.sh3;
    state.mipsFlag = c.mips;
    EXPECT_EQ(PackageFolder(state), c.folder);
  }
}

// The code page decides what a byte means: D3 and C7 are Arabic letters in 1256 but accented Latin
// ones in 1252. An unknown page gives nullopt and not a guessed text.
TEST(AnsiToWideTest, ConvertsTheScriptsCodePage) {
  EXPECT_EQ(AnsiToWide("Sirwand", 1252), u"Sirwand");
  EXPECT_EQ(AnsiToWide("\xd3\xc7", 1256), u"\u0633\u0627");  // seen, alef
  EXPECT_EQ(AnsiToWide("\xe9", 1252), u"\u00e9");
  EXPECT_EQ(AnsiToWide("\xff", 999999), std::nullopt);  // no such code page
}

}  // namespace
}  // namespace sirwand::installer
