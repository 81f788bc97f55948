/*
 * Drives the installer's system checks against a fake device link, a recording status sink and a
 * scratch PC registry. StateFor turns record counts into a parsed script inside a WizardState; a
 * test then sets up the link and the PC store, calls one check, and reads the result from both the
 * return value and the flags left in the state. CheckSystem, CheckDevicePrerequisite and
 * DetectInstalled are tested on their own first, then together through RunSystemCheck, which turns
 * their findings into the next page. Tables carry a name per row, which is streamed into failures
 * to tell the rows apart.
 */
#include "installer/system_check.h"

#include <gtest/gtest.h>

#include "tests/installer/fake_device_link.h"
#include "tests/installer/recording_sink.h"
#include "tests/installer/script_builder.h"
#include "tests/support/scoped_device_folder.h"

namespace sirwand::installer {
namespace {

using platform::ConnectResult;
using platform::RegRoot;
using testing::FakeDeviceLink;
using testing::RecordingSink;

// Planted on the fake device, while kTools goes into the PC store. Detection finds both through
// the script's default records, so the spellings here have to agree with those records.
constexpr char16_t kVelmora[] = u"\\SOFTWARE\\Vorelith\\Velmora";
constexpr char16_t kTools[] = u"Software\\Vorelith\\SirwandTools";

// Counts are written as text behind three zeros, so 2 becomes "0002"; the result has four digits
// for counts 0 to 9. The record lists are sized from the same numbers, which keeps counts and
// records in agreement. The reset comes last, when the new script is already in place.
WizardState StateFor(int devices, int pcs, std::string prerequisite = "") {
  testing::ScriptText text;
  text.deviceCount = "000" + std::to_string(devices);
  text.pcCount = "000" + std::to_string(pcs);
  text.prerequisitePath = std::move(prerequisite);
  text.device.assign(static_cast<size_t>(devices), testing::DeviceRecordText{});
  text.pc.assign(static_cast<size_t>(pcs), testing::PCRecordText{});
  WizardState state;
  state.script = CSetupScript::Parse(text.Bytes());
  state.ResetForScript();
  return state;
}

// Gives each test a PC registry of its own in a scratch folder. The store lives as long as the
// test, not as long as a table row, so tests that loop over rows delete the key themselves.
class PcRegistry : public ::testing::Test {
 protected:
  // Must stay above pc_: the store's path is taken from this folder during construction, and
  // reverse destruction lets the store go before the folder.
  sirwand::testing::ScopedDeviceFolder scratch_;
  platform::RegistryStore pc_{scratch_.root() / "pc.db"};

  // Writes just the values that are given, so nullopt leaves a value absent rather than zero, and
  // the key exists even without values. A failed ASSERT here returns from this helper only; the
  // calling test carries on.
  void Install(std::u16string_view key, std::optional<uint32_t> major, std::optional<uint32_t> minor) {
    platform::RegKey k;
    ASSERT_EQ(pc_.CreateKey(RegRoot::LocalMachine, key, &k), platform::RegResult::Success);
    if (major) k.SetDword(u"MajorVersion", *major);
    if (minor) k.SetDword(u"MinorVersion", *minor);
  }
};

// The rows follow the gates in order: connection, system version, processor. No connection gives
// Failed with code 2; major version 2 gives Stopped with an end code and leaves resultCode 0; an
// unknown or unreadable processor gives Stopped with code 6 and no end code.
TEST(SystemCheckTest, CheckTableSetsFlagsCodeAndOutcome) {
  struct Case {
    const char* name;
    ConnectResult connect;
    uint32_t major;
    std::optional<uint32_t> processor;
    int32_t width, height;
    CheckOutcome outcome;
    int32_t code;
    bool arm, sh3, mips, hpc;
    // Empty unless the check ends the wizard. It also decides whether a message is expected, since
    // the two must come together.
    std::optional<int> endCode;
  };
  // The four digits after the result code are arm, sh3, mips and hpc. For example, "arm landscape"
  // at 640 by 240 expects 1, 0, 0, 1, while "arm" at 240 by 320 expects 1, 0, 0, 0.
  const Case cases[] = {
      {"no link", ConnectResult::TimedOut, 4, platform::kProcessorStrongArm, 240, 320, CheckOutcome::Failed, 2, 0, 0, 0, 0, {}},
      {"refused", ConnectResult::Refused, 4, platform::kProcessorStrongArm, 240, 320, CheckOutcome::Failed, 2, 0, 0, 0, 0, {}},
      {"version 2", ConnectResult::Up, 2, platform::kProcessorStrongArm, 240, 320, CheckOutcome::Stopped, 0, 0, 0, 0, 0, 2},
      {"arm", ConnectResult::Up, 3, platform::kProcessorStrongArm, 240, 320, CheckOutcome::Passed, 0, 1, 0, 0, 0, {}},
      {"arm landscape", ConnectResult::Up, 4, platform::kProcessorStrongArm, 640, 240, CheckOutcome::Passed, 0, 1, 0, 0, 1, {}},
      {"sh3", ConnectResult::Up, 4, platform::kProcessorHitachiSh3, 240, 320, CheckOutcome::Passed, 0, 0, 1, 0, 0, {}},
      // A landscape screen is a handheld PC only on ARM, whose packages that
      // folder holds.
      {"sh3 landscape", ConnectResult::Up, 4, platform::kProcessorHitachiSh3, 320, 240, CheckOutcome::Passed, 0, 0, 1, 0, 0, {}},
      {"mips landscape", ConnectResult::Up, 4, platform::kProcessorMipsR4000, 320, 240, CheckOutcome::Passed, 0, 0, 0, 1, 0, {}},
      {"other", ConnectResult::Up, 4, 586u, 240, 320, CheckOutcome::Stopped, 6, 0, 0, 0, 0, {}},
      {"unreadable", ConnectResult::Up, 4, std::nullopt, 240, 320, CheckOutcome::Stopped, 6, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    FakeDeviceLink link;
    link.connectResult = c.connect;
    link.version = platform::DeviceVersion{c.major, 0, 0};
    link.processor = c.processor;
    link.width = c.width;
    link.height = c.height;
    WizardState state = StateFor(1, 0);
    // Rows that expect hpc 0, "no link" among them, pass only if CheckSystem clears this flag
    // before it can return early.
    state.handheldPcFlag = true;  // left from an earlier run
    RecordingSink sink;
    const SystemCheck check = CheckSystem(state, link, sink);
    EXPECT_EQ(check.outcome, c.outcome) << c.name;
    EXPECT_EQ(state.resultCode, c.code) << c.name;
    EXPECT_EQ(state.armFlag, c.arm) << c.name;
    EXPECT_EQ(state.sh3Flag, c.sh3) << c.name;
    EXPECT_EQ(state.mipsFlag, c.mips) << c.name;
    EXPECT_EQ(state.handheldPcFlag, c.hpc) << c.name;
    EXPECT_EQ(check.endWizardCode, c.endCode) << c.name;
    EXPECT_EQ(check.message.has_value(), c.endCode.has_value()) << c.name;
    // Every attempt, also a stopped one, ends its connection.
    EXPECT_GE(link.disconnects, link.connects) << c.name;
    // Free space may count as known only after a pass; a failed or stopped check must not leave an
    // amount that looks measured.
    EXPECT_EQ(state.storeFreeKnown, c.outcome == CheckOutcome::Passed) << c.name;
  }
}

TEST(SystemCheckTest, StatusLinesOfAPassedCheckInBothLanguages) {
  for (const bool arabic : {false, true}) {
    FakeDeviceLink link;
    link.processor = platform::kProcessorMipsR4000;
    // The two numbers differ so that a mix-up shows: the free amount is the second one, 77, which
    // storeFreeBytes must hold at the end.
    link.store = platform::StoreInformation{100, 77};
    WizardState state = StateFor(1, 0);
    state.arabic = arabic;
    RecordingSink sink;
    // Seven steps are counted below, and 7 * 15 is 105, yet the bar is expected at 100. A step
    // size that divides 100 evenly would not show that difference.
    sink.step = 15;
    ASSERT_EQ(CheckSystem(state, link, sink).outcome, CheckOutcome::Passed);
    const std::vector<std::u16string> english = {
        u"Connecting...", u"Device connected", u"Get operating system version...", u"Get device processor type...",
        u"The device has a processor of type: MIPS_R4000", u"Get the amount of free space in the object store...",
        u"Disconnecting...", u"Finished"};
    if (arabic) {
      // The size has to be asserted before front() and back(), which are undefined on an empty
      // vector. For Arabic the number of lines and the two ends are compared, not the lines
      // between.
      ASSERT_EQ(sink.lines.size(), english.size());
      EXPECT_EQ(sink.lines.front(), u"جاري الإتصال...");
      // The closing Arabic line says that the connection has been ended, where the English one
      // says "Finished"; the two are not translations of each other.
      EXPECT_EQ(sink.lines.back(), u"تم قطع الإتصال");
    } else {
      EXPECT_EQ(sink.lines, english);
    }
    EXPECT_EQ(sink.steps, 7);
    EXPECT_EQ(sink.bar, 100);
    EXPECT_EQ(state.storeFreeBytes, 77u);
  }
}

// A prerequisite is a registry path that starts with its root's name, and it counts as met when
// that key has a MajorVersion value. With an empty path the check passes without connecting at
// all.
TEST(SystemCheckTest, PrerequisiteTable) {
  struct Case {
    const char* name;
    std::string path;
    bool linkUp;
    bool keyThere;
    bool majorThere;
    bool passes;
    // Kept apart from passes because a device can answer and still lack the prerequisite, as in
    // "key missing".
    bool connected;
    int connects;
  };
  const Case cases[] = {
      {"none named", "", false, false, false, true, false, 0},
      {"link down", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base", false, true, true, false, false, 1},
      {"key missing", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base", true, false, false, false, true, 1},
      {"no MajorVersion", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base", true, true, false, false, true, 1},
      {"there", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base", true, true, true, true, true, 1},
      {"no root", "SOFTWARE\\Base", true, true, true, false, true, 1},
  };
  for (const Case& c : cases) {
    FakeDeviceLink link;
    link.connectResult = c.linkUp ? ConnectResult::Up : ConnectResult::TimedOut;
    // Key and value are planted even for "link down" and "no root", so those rows can fail only
    // because of the link or the path.
    if (c.keyThere) link.AddKey(RegRoot::LocalMachine, u"SOFTWARE\\Base");
    if (c.majorThere) link.SetValue(RegRoot::LocalMachine, u"SOFTWARE\\Base", u"MajorVersion", 1);
    WizardState state = StateFor(1, 0, c.path);
    EXPECT_EQ(CheckDevicePrerequisite(state, link), c.passes) << c.name;
    EXPECT_EQ(state.deviceConnected, c.connected) << c.name;
    EXPECT_EQ(link.connects, c.connects) << c.name;
    // Stricter than in the check table: one disconnect for each connect, also after the connect
    // that timed out.
    EXPECT_EQ(link.disconnects, c.connects) << c.name;
  }
}

using DetectionTest = PcRegistry;

// Done means that nothing is left to install. An unavailable program is done; without a
// MajorVersion it is not; another major version is done without a MinorVersion; the same major
// version is done only if a MinorVersion exists, and 9 serves as well as any match. The PC and the
// device must follow the same rules.
TEST_F(DetectionTest, InstalledStateRulesOnThePcAndOnTheDevice) {
  struct Case {
    const char* name;
    int32_t available;
    std::optional<uint32_t> major;
    std::optional<uint32_t> minor;
    bool done;
  };
  const Case cases[] = {
      {"not available", 0, std::nullopt, std::nullopt, true},
      {"not installed", 1, std::nullopt, std::nullopt, false},
      {"no MajorVersion", 1, std::nullopt, 3, false},
      {"same major, no minor", 1, 1, std::nullopt, false},
      {"same major with minor", 1, 1, 9, true},
      {"other major", 1, 2, std::nullopt, true},
  };
  for (const Case& c : cases) {
    WizardState state = StateFor(1, 1);
    // Availability is changed after parsing, through the const accessors. This depends on them
    // handing out the stored records; on a returned copy the change would be lost.
    const_cast<CDeviceProgram&>(state.script.DevicePrograms()[0]).availableFlag = c.available;
    const_cast<CPCProgram&>(state.script.PCPrograms()[0]).availableFlag = c.available;
    // The PC store outlives the row, so the previous row's key has to go. The link needs no such
    // step, being new for each row.
    pc_.DeleteKey(RegRoot::LocalMachine, kTools);
    FakeDeviceLink link;
    // "no MajorVersion" has a minor version of 3 alone, so its key exists without the value that
    // matters. With neither number the key is not created.
    if (c.major || c.minor) {
      Install(kTools, c.major, c.minor);
      link.AddKey(RegRoot::LocalMachine, kVelmora);
      if (c.major) link.SetValue(RegRoot::LocalMachine, kVelmora, u"MajorVersion", *c.major);
      if (c.minor) link.SetValue(RegRoot::LocalMachine, kVelmora, u"MinorVersion", *c.minor);
    }
    // True says that the device answered, not that something is installed: "not installed" expects
    // it too.
    EXPECT_TRUE(DetectInstalled(state, link, pc_)) << c.name;
    EXPECT_EQ(state.pcDone[0], c.done) << c.name;
    EXPECT_EQ(state.deviceDone[0], c.done) << c.name;
    EXPECT_TRUE(state.deviceConnected);
  }
}

// Runs detection twice on one state. The second run must replace what it can ask about again and
// leave alone what it cannot.
TEST_F(DetectionTest, ARerunClearsFlagsAndADeviceThatDoesNotAnswerKeepsItsFlags) {
  WizardState state = StateFor(1, 1);
  FakeDeviceLink link;
  Install(kTools, 1, 0);
  link.AddKey(RegRoot::LocalMachine, kVelmora);
  link.SetValue(RegRoot::LocalMachine, kVelmora, u"MajorVersion", 1);
  link.SetValue(RegRoot::LocalMachine, kVelmora, u"MinorVersion", 0);
  ASSERT_TRUE(DetectInstalled(state, link, pc_));
  // Both flags must be set here, or the checks after the second run would prove nothing: a flag
  // that was never set cannot be seen to be cleared or kept.
  ASSERT_TRUE(state.pcDone[0] && state.deviceDone[0]);

  pc_.DeleteKey(RegRoot::LocalMachine, kTools);
  // The device keys stay in the link; only the connection is refused. A cleared device flag would
  // therefore mean that silence was taken for "not installed".
  link.connectResult = ConnectResult::TimedOut;
  EXPECT_FALSE(DetectInstalled(state, link, pc_));
  EXPECT_FALSE(state.pcDone[0]);       // the PC was asked again
  EXPECT_TRUE(state.deviceDone[0]);    // the device could not be
  EXPECT_FALSE(state.deviceConnected);
}

using RunSystemCheckTest = PcRegistry;

// With one device package and at most one desktop program the wizard goes straight on, desktop
// first. More than one of either leads to PressNext. Nothing left to install ends at Finish with
// code 5, and no connection at Finish with code 2.
TEST_F(RunSystemCheckTest, ChoosesTheNextPage) {
  struct Case {
    const char* name;
    int devices, pcs;
    bool pcInstalled, deviceInstalled;
    ConnectResult connect;
    CheckTarget target;
    int32_t code;
  };
  const Case cases[] = {
      {"one of each", 1, 1, false, false, ConnectResult::Up, CheckTarget::DesktopInstall, 0},
      {"desktop done", 1, 1, true, false, ConnectResult::Up, CheckTarget::DeviceInstall, 0},
      {"device only", 1, 0, false, false, ConnectResult::Up, CheckTarget::DeviceInstall, 0},
      {"two packages", 2, 0, false, false, ConnectResult::Up, CheckTarget::PressNext, 0},
      {"two desktop programs", 1, 2, false, false, ConnectResult::Up, CheckTarget::PressNext, 0},
      {"everything installed", 1, 1, true, true, ConnectResult::Up, CheckTarget::Finish, 5},
      {"no device", 1, 1, false, false, ConnectResult::TimedOut, CheckTarget::Finish, 2},
  };
  for (const Case& c : cases) {
    WizardState state = StateFor(c.devices, c.pcs);
    // Without this, the key from "desktop done" would still be there in "two desktop programs" and
    // one of its programs would count as installed.
    pc_.DeleteKey(RegRoot::LocalMachine, kTools);
    // Version 1.0 has the script's major version and a minor version, which the detection rules
    // need to call the program done.
    if (c.pcInstalled) Install(kTools, 1, 0);
    FakeDeviceLink link;
    link.connectResult = c.connect;
    if (c.deviceInstalled) {
      link.AddKey(RegRoot::LocalMachine, kVelmora);
      link.SetValue(RegRoot::LocalMachine, kVelmora, u"MajorVersion", 1);
      link.SetValue(RegRoot::LocalMachine, kVelmora, u"MinorVersion", 0);
    }
    RecordingSink sink;
    const CheckDecision decision = RunSystemCheck(state, link, pc_, sink);
    EXPECT_EQ(decision.target, c.target) << c.name;
    EXPECT_EQ(state.resultCode, c.code) << c.name;
  }
}

// The text has to come from the script in the wizard's language, with a caption to match, and one
// sound goes with it. The end code of -1 sets this ending apart from the code 2 of an old system.
TEST_F(RunSystemCheckTest, MissingPrerequisiteEndsTheWizardWithTheScriptsMessage) {
  for (const bool arabic : {false, true}) {
    WizardState state = StateFor(1, 0, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base");
    state.arabic = arabic;
    // No keys are added, so the prerequisite named in the script cannot be found on this device.
    FakeDeviceLink link;
    RecordingSink sink;
    const CheckDecision decision = RunSystemCheck(state, link, pc_, sink);
    EXPECT_EQ(decision.target, CheckTarget::EndWizard);
    EXPECT_EQ(decision.endWizardCode, -1);
    // The optional is dereferenced below, so a missing message has to stop the test here.
    ASSERT_TRUE(decision.message.has_value());
    EXPECT_EQ(decision.message->text, arabic ? u"ar-msg" : u"Install the base first");
    EXPECT_EQ(decision.message->caption, arabic ? u"خطأ" : u"Error");
    EXPECT_EQ(sink.sounds, 1);
  }
}

// The same refusal as "version 2" in the check table, now seen through RunSystemCheck, which must
// pass on both the end code and the message.
TEST_F(RunSystemCheckTest, OldSystemEndsTheWizardWithCode2) {
  WizardState state = StateFor(1, 0);
  FakeDeviceLink link;
  // The major version alone decides: 2 with 11 behind it is still below 3.
  link.version = platform::DeviceVersion{2, 11, 0};
  RecordingSink sink;
  const CheckDecision decision = RunSystemCheck(state, link, pc_, sink);
  EXPECT_EQ(decision.target, CheckTarget::EndWizard);
  EXPECT_EQ(decision.endWizardCode, 2);
  ASSERT_TRUE(decision.message.has_value());
  EXPECT_EQ(decision.message->text, u"This Software is intended to be used under 'Windows CE 3' or later Versions");
}

}  // namespace
}  // namespace sirwand::installer
