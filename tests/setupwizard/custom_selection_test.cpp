/*
 * Checks the rules by which programs on a custom selection page may be checked and unchecked, and
 * what moving on does with the result. MakeState writes a setup script as text and parses it into
 * a WizardState; a test then sets the connection and done flags and builds a CustomSelection from
 * that state. Rows are numbered through both lists, device programs first and desktop programs
 * after them. Change asks for a new check and reports whether it was allowed, and Next writes the
 * outcome back into the state.
 */
#include "setupwizard/custom_selection.h"

#include <gtest/gtest.h>

#include "tests/installer/script_builder.h"

namespace sirwand::setupwizard {
namespace {

using installer::WizardState;
using installer::testing::DeviceRecordText;
using installer::testing::PCRecordText;
using installer::testing::ScriptText;

// A state with device programs then desktop programs, each given by its
// availability and prerequisite row.
struct Program {
  bool available = true;
  // A row number in the joined list, so a desktop program can name a device program; -1 names no
  // row.
  int prerequisite = -1;
};

WizardState MakeState(const std::vector<Program>& device, const std::vector<Program>& pc) {
  ScriptText text;
  char count[8];
  // The count goes into the script as four digits padded with zeros, so two programs give "0002".
  std::snprintf(count, sizeof count, "%04zu", device.size());
  text.deviceCount = count;
  std::snprintf(count, sizeof count, "%04zu", pc.size());
  text.pcCount = count;
  for (const auto& p : device) {
    DeviceRecordText record;
    record.available = p.available ? "1" : "0";
    record.prerequisite = std::to_string(p.prerequisite);
    text.device.push_back(record);
  }
  for (const auto& p : pc) {
    PCRecordText record;
    record.available = p.available ? "1" : "0";
    record.prerequisite = std::to_string(p.prerequisite);
    text.pc.push_back(record);
  }
  // The state is returned without done or connection flags set by this helper; tests set those
  // before they build a selection.
  WizardState state;
  state.script = installer::CSetupScript::Parse(text.Bytes());
  state.ResetForScript();
  return state;
}

TEST(CustomSelectionTest, OneItemsVetoAndFirstCheck) {
  struct Case {
    // The situation of the one program, then `check`, the value that Change is asked for.
    bool device, done, available, connected, check;
    // What is expected: the check before any change, and whether the change is allowed.
    bool first_check, allowed;
  };
  // For a done program the table comes down to one value: available, and for a device program also
  // connected. That value is the first check, and only a change to the same value is allowed.
  const std::vector<Case> cases = {
      // Not done: starts unchecked, anything goes.
      {true, false, true, true, true, false, true},
      {true, false, false, false, false, false, true},
      {false, false, true, false, true, false, true},
      // Done desktop program: installed when available.
      {false, true, true, false, false, true, false},
      {false, true, true, false, true, true, true},
      {false, true, false, true, true, false, false},
      {false, true, false, true, false, false, true},
      // Done device program, connected: the desktop rule.
      {true, true, true, true, false, true, false},
      {true, true, false, true, true, false, false},
      {true, true, false, true, false, false, true},
      // Done device program, not connected: never checked.
      {true, true, true, false, true, false, false},
      {true, true, true, false, false, false, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The program is alone in its state, so it is row 0 of the selection and entry 0 of its own
    // done list, whichever kind it is.
    WizardState state = c.device ? MakeState({{c.available}}, {}) : MakeState({}, {{c.available}});
    state.deviceConnected = c.connected;
    (c.device ? state.deviceDone : state.pcDone)[0] = c.done;
    CustomSelection selection(state);
    EXPECT_EQ(selection.IsChecked(0), c.first_check) << "case " << i;
    EXPECT_EQ(selection.Change(0, c.check), c.allowed) << "case " << i;
    // A refused change must leave the first check as it was.
    EXPECT_EQ(selection.IsChecked(0), c.allowed ? c.check : c.first_check) << "case " << i;
  }
}

TEST(CustomSelectionTest, CheckingChecksThePrerequisiteAndUncheckingUnchecksItsUsers) {
  // Rows: 0 base (device), 1 needs 0 (device), 2 needs 1 (desktop), 3 needs 0 (desktop).
  WizardState state = MakeState({{true, -1}, {true, 0}}, {{true, 1}, {true, 0}});
  state.deviceConnected = true;
  CustomSelection selection(state);
  // Checking row 2 pulls in row 1 and, through it, row 0. Row 3 also needs row 0 but stays
  // unchecked, because checking a row does not check its users.
  ASSERT_TRUE(selection.Change(2, true));
  EXPECT_TRUE(selection.IsChecked(2));
  EXPECT_TRUE(selection.IsChecked(1));
  EXPECT_TRUE(selection.IsChecked(0));
  EXPECT_FALSE(selection.IsChecked(3));
  ASSERT_TRUE(selection.Change(3, true));
  // Unchecking row 0 clears its direct users 1 and 3, and row 2 by way of row 1.
  ASSERT_TRUE(selection.Change(0, false));
  for (size_t item = 0; item < 4; ++item) EXPECT_FALSE(selection.IsChecked(item)) << item;
}

TEST(CustomSelectionTest, AVetoedPrerequisiteStopsOnlyItsOwnChange) {
  // Row 1 needs row 0, which is done and unavailable: it may not be checked.
  WizardState state = MakeState({{false, -1}, {true, 0}}, {});
  state.deviceConnected = true;
  state.deviceDone[0] = true;
  CustomSelection selection(state);
  // The change to row 1 succeeds although row 0 refuses its check, so a row can end up checked
  // while its prerequisite is not.
  EXPECT_TRUE(selection.Change(1, true));
  EXPECT_TRUE(selection.IsChecked(1));
  EXPECT_FALSE(selection.IsChecked(0));
  // An installed base keeps its check while a user of it goes.
  WizardState installed = MakeState({{true, -1}, {true, 0}}, {});
  installed.deviceConnected = true;
  installed.deviceDone[0] = true;
  CustomSelection kept(installed);
  ASSERT_TRUE(kept.Change(1, true));
  // The refusal also stops the change from passing on to users: row 1 stays checked with row 0.
  EXPECT_FALSE(kept.Change(0, false));
  EXPECT_TRUE(kept.IsChecked(0));
  EXPECT_TRUE(kept.IsChecked(1));
}

TEST(CustomSelectionTest, CyclesSelfReferencesAndRowsOutOfRangeEnd) {
  // 0 -> 1 -> 2 -> 0, 3 names itself, 4 names a row that does not exist.
  WizardState state = MakeState({{true, 1}, {true, 2}, {true, 0}}, {{true, 3}, {true, 99}});
  state.deviceConnected = true;
  CustomSelection selection(state);
  // The walk along prerequisites goes 0, 1, 2 and back to 0, where it has to stop.
  ASSERT_TRUE(selection.Change(0, true));
  EXPECT_TRUE(selection.IsChecked(0) && selection.IsChecked(1) && selection.IsChecked(2));
  // Users are followed the other way: 0 needs 1, 2 needs 0, and 1 needs 2, so the whole ring is
  // cleared.
  ASSERT_TRUE(selection.Change(1, false));
  EXPECT_FALSE(selection.IsChecked(0) || selection.IsChecked(1) || selection.IsChecked(2));
  EXPECT_TRUE(selection.Change(3, true));
  EXPECT_TRUE(selection.Change(4, true));
  EXPECT_TRUE(selection.Change(3, false));
  EXPECT_TRUE(selection.IsChecked(4));
  // There are five rows, 0 to 4, so row 5 is refused.
  EXPECT_FALSE(selection.Change(5, true));
}

TEST(CustomSelectionTest, FirstChecksDoNotCheckAMissingPrerequisite) {
  // Row 1 is installed; the row it needs is not.
  WizardState state = MakeState({{true, -1}, {true, 0}}, {});
  state.deviceConnected = true;
  state.deviceDone[1] = true;
  CustomSelection selection(state);
  // Row 1 starts checked because it is done, available and on a connected device. Prerequisites
  // are pulled in by Change, not by the first checks.
  EXPECT_TRUE(selection.IsChecked(1));
  EXPECT_FALSE(selection.IsChecked(0));
}

// With nothing checked there is nothing to install and the wizard finishes. With both kinds
// checked, as in {1, 2}, the desktop page comes first.
TEST(CustomSelectionTest, NextMarksUncheckedProgramsDoneAndChoosesThePage) {
  struct Case {
    std::vector<size_t> checked;
    CustomNext next;
    int32_t result;
  };
  // Two device programs (rows 0, 1) and one desktop program (row 2).
  const std::vector<Case> cases = {
      {{}, CustomNext::kFinish, installer::kResultAllInstalled},
      {{0}, CustomNext::kDeviceInstall, installer::kResultSuccess},
      {{2}, CustomNext::kDesktopInstall, installer::kResultSuccess},
      {{1, 2}, CustomNext::kDesktopInstall, installer::kResultSuccess},
  };
  for (const auto& c : cases) {
    WizardState state = MakeState({{}, {}}, {{}});
    state.deviceConnected = true;
    CustomSelection selection(state);
    for (size_t item : c.checked) ASSERT_TRUE(selection.Change(item, true));
    EXPECT_EQ(selection.Next(state), c.next);
    EXPECT_EQ(state.resultCode, c.result);
    for (size_t item = 0; item < 3; ++item) {
      const bool done = item < 2 ? state.deviceDone[item] : state.pcDone[0];
      // After Next, done is the opposite of checked for these rows. With only row 0 checked, the
      // device flags are false and true, and the desktop flag is true.
      EXPECT_EQ(done, !selection.IsChecked(item)) << item;
    }
  }
}

}  // namespace
}  // namespace sirwand::setupwizard
