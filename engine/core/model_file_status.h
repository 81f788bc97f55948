#pragma once

// What became of reading a model file. The engine's own load operations
// report nothing (a missing table is simply empty); the tools and the tests
// ask for this to tell a missing or damaged file from a good one.

#include <string>
#include <utility>

namespace sirwand {

struct ModelFileStatus {
  enum class Outcome {
    Loaded,     // the whole file was read
    NotOpened,  // the file does not exist or does not read
    Damaged,    // the file breaks the format; what was read before the fault is kept
  };

  Outcome Result = Outcome::Loaded;
  // What broke and where, for a damaged file.
  std::string Fault;

  bool Ok() const { return Result == Outcome::Loaded; }

  static ModelFileStatus NotOpened() { return {Outcome::NotOpened, "the file does not open"}; }
  // Why it did not read (not a regular file, too large, ...); the default
  // text when nothing was said.
  static ModelFileStatus NotOpened(std::string why) {
    return why.empty() ? NotOpened() : ModelFileStatus{Outcome::NotOpened, std::move(why)};
  }
  static ModelFileStatus Damaged(std::string fault) { return {Outcome::Damaged, std::move(fault)}; }
};

}  // namespace sirwand
