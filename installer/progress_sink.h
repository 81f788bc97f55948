#pragma once

// How a page's check or worker reports to the page: status lines, the
// progress bar, the information sound. The page thread owns the controls; a
// worker on its own thread hands each status line over by value (the page
// posts it to itself), so the page never reads a text the worker changes.

#include <string>

namespace sirwand::installer {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Status(std::u16string text) = 0;
  // Puts the bar at `position` (0 to 100).
  virtual void SetBar(int position) = 0;
  // Advances the bar by its step.
  virtual void StepBar() = 0;
  // The system's information sound.
  virtual void InformationSound() = 0;
};

}  // namespace sirwand::installer
