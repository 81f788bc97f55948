#pragma once

// The custom page's program list: one item per device program, then one per
// desktop program, in script order; an item's row is its program's row.
// Which items may change their check, and the checks that follow a change:
// unchecking a program unchecks every program that needs it, checking a
// program checks the program it needs.

#include <cstddef>
#include <vector>

#include "installer/wizard_state.h"

namespace sirwand::setupwizard {

enum class CustomNext { kFinish, kDeviceInstall, kDesktopInstall };

class CustomSelection {
 public:
  // The items with their first checks: a program is checked when it is
  // installed (done and available; a device program also needs the device
  // connected). These first checks do not check prerequisites: the list
  // starts out showing what is installed, nothing more.
  explicit CustomSelection(const installer::WizardState& state);

  size_t size() const { return checked_.size(); }
  bool IsChecked(size_t item) const { return item < checked_.size() && checked_[item]; }
  bool IsDevice(size_t item) const { return static_cast<int32_t>(item) < device_count_; }

  // Whether the item's check may become `check` (the change veto).
  bool MayChange(size_t item, bool check) const;
  // The user asks for the change: false when it is refused; otherwise it is
  // made with the changes that follow from it (each through the same veto;
  // every item changes at most once per request, so a cycle of
  // prerequisites ends).
  bool Change(size_t item, bool check);

  // Next: every unchecked item's program is marked done; then the finish
  // page (result code 5: everything is installed) when all are done, the
  // device installation when all desktop programs are done, else the
  // desktop installation.
  CustomNext Next(installer::WizardState& state) const;

 private:
  void Apply(size_t item, bool check, std::vector<bool>& visited);
  bool Done(size_t item) const;
  bool Available(size_t item) const;

  const installer::WizardState& state_;
  int32_t device_count_ = 0;
  std::vector<bool> checked_;
};

}  // namespace sirwand::setupwizard
