#pragma once

// A page stand-in that records what a check or worker reports.

#include <string>
#include <vector>

#include "installer/progress_sink.h"

namespace sirwand::installer::testing {

class RecordingSink final : public ProgressSink {
 public:
  std::vector<std::u16string> lines;
  int bar = 0;
  int step = 2;
  int sounds = 0;
  int steps = 0;

  void Status(std::u16string text) override { lines.push_back(std::move(text)); }
  void SetBar(int position) override { bar = position; }
  void StepBar() override {
    ++steps;
    bar = std::min(100, bar + step);
  }
  void InformationSound() override { ++sounds; }
};

}  // namespace sirwand::installer::testing
