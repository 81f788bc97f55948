/*
 * Keeps the check marks of the custom page consistent with what is installed and with what needs
 * what. Change asks MayChange first, then Apply carries the change along the prerequisite links,
 * and Next turns the remaining unchecked items into done marks that steer the wizard. Item numbers
 * run through the device programs first, so a desktop program's index is its item number less
 * device_count_.
 */
#include "setupwizard/custom_selection.h"

namespace sirwand::setupwizard {

// The state is kept by reference and read again on later calls, so it must outlive this object.
CustomSelection::CustomSelection(const installer::WizardState& state)
    : state_(state), device_count_(state.script.DeviceCount()) {
  const size_t count = static_cast<size_t>(state.script.RowCount());
  checked_.assign(count, false);
  for (size_t item = 0; item < count; ++item) {
    const bool connected = !IsDevice(item) || state.deviceConnected;
    checked_[item] = Done(item) && Available(item) && connected;
  }
}

bool CustomSelection::Done(size_t item) const {
  if (IsDevice(item)) return item < state_.deviceDone.size() && state_.deviceDone[item];
  // With 3 device programs, item 4 is desktop program 1. An index beyond the done list counts as
  // not done.
  const size_t pc = item - static_cast<size_t>(device_count_);
  return pc < state_.pcDone.size() && state_.pcDone[pc];
}

bool CustomSelection::Available(size_t item) const {
  if (IsDevice(item)) return state_.script.DevicePrograms()[item].availableFlag != 0;
  return state_.script.PCPrograms()[item - static_cast<size_t>(device_count_)].availableFlag != 0;
}

bool CustomSelection::MayChange(size_t item, bool check) const {
  if (item >= checked_.size()) return false;
  if (!Done(item)) return true;
  // With no device connected, a done device program can only be unchecked.
  if (IsDevice(item) && !state_.deviceConnected) return !check;
  // A done program that is available is installed and stays checked; one
  // that is not available cannot be chosen.
  return Available(item) ? check : !check;
}

void CustomSelection::Apply(size_t item, bool check, std::vector<bool>& visited) {
  if (item >= checked_.size() || visited[item]) return;
  // Marked before the veto, so an item that refuses is not asked again. A refusal also stops the
  // chain there: nothing beyond that item changes through it.
  visited[item] = true;
  if (!MayChange(item, check)) return;
  checked_[item] = check;
  const int32_t row = static_cast<int32_t>(item);
  if (check) {
    if (const auto needed = state_.script.PrerequisiteOf(row)) Apply(static_cast<size_t>(*needed), true, visited);
  } else {
    // If B needs A and C needs B, unchecking A unchecks B, and that call in turn unchecks C.
    for (size_t other = 0; other < checked_.size(); ++other) {
      if (state_.script.PrerequisiteOf(static_cast<int32_t>(other)) == row) Apply(other, false, visited);
    }
  }
}

bool CustomSelection::Change(size_t item, bool check) {
  if (!MayChange(item, check)) return false;
  std::vector<bool> visited(checked_.size(), false);
  Apply(item, check, visited);
  return true;
}

CustomNext CustomSelection::Next(installer::WizardState& state) const {
  for (size_t item = 0; item < checked_.size(); ++item) {
    // A checked item keeps its done mark as it is, so one not yet done stays due for installation.
    if (checked_[item]) continue;
    if (IsDevice(item)) {
      if (item < state.deviceDone.size()) state.deviceDone[item] = true;
    } else {
      const size_t pc = item - static_cast<size_t>(device_count_);
      if (pc < state.pcDone.size()) state.pcDone[pc] = true;
    }
  }
  if (state.AllDeviceProgramsDone() && state.AllPCProgramsDone()) {
    state.resultCode = installer::kResultAllInstalled;
    return CustomNext::kFinish;
  }
  return state.AllPCProgramsDone() ? CustomNext::kDeviceInstall : CustomNext::kDesktopInstall;
}

}  // namespace sirwand::setupwizard
