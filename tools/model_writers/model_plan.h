#pragma once

// The model plan: which samples and prototypes the default models are built
// from, and from which seeds (models/letters/models.txt; its format is in
// the README there).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::synth {

struct SeedRange {
  uint64_t First = 0;
  uint64_t Last = 0;  // inclusive
};

// One thing to synthesise for a sample: a letter or word (the main trace of
// its first piece, from the start of unit FromUnit), or a mark template.
struct SampleSource {
  std::u16string Word;
  int FromUnit = 0;
  std::string Mark;  // set for a mark
};

struct SampleKey {
  std::u16string Key;
  std::vector<SampleSource> Sources;
};

enum class ShapeKind { kStart, kEnd, kIsolated };

struct ShapeEntry {
  ShapeKind Kind = ShapeKind::kIsolated;
  std::u16string Name;
  std::vector<std::u16string> Letters;
};

struct ModelPlan {
  SeedRange MarkSeeds, SegmentSeeds, LetterSeeds, DigitSeeds, ShapeSeeds, PracticeSeeds;
  std::vector<SampleKey> Marks, Segments, Letters, Digits;
  std::vector<ShapeEntry> Shapes;
  // The practice samples in archive order: a word written again takes the
  // next seed of PracticeSeeds, so its samples come from different hands.
  std::vector<std::u16string> Practice;
  // Letters written before an end form and after a start form.
  std::vector<std::u16string> Before, After;

  bool Parse(std::string_view text, const std::string& fileName, std::string* error);
  bool ReadFile(const std::string& path, std::string* error);
};

}  // namespace sirwand::synth
