#pragma once

// The default model set, built from the letter-form templates: ink is
// synthesised for every sample, and the engine's own code computes the
// features (marks, segments, letters, digits) and finds the special-point
// prototypes of the shape tables, so that the models and the recogniser
// never disagree.
//
// What is built from which letters, and from which seeds, is read from the
// model plan (models/letters/models.txt; its format is in the README there).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/model_writers/letter_templates.h"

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
  SeedRange MarkSeeds, SegmentSeeds, LetterSeeds, DigitSeeds, ShapeSeeds;
  std::vector<SampleKey> Marks, Segments, Letters, Digits;
  std::vector<ShapeEntry> Shapes;
  // Letters written before an end form and after a start form.
  std::vector<std::u16string> Before, After;

  bool Parse(std::string_view text, const std::string& fileName, std::string* error);
  bool ReadFile(const std::string& path, std::string* error);
};

// The file names of the default model set, as the programs load them.
inline constexpr const char* kMarkTableFile = "VlmrRcgnDiac.bin";
inline constexpr const char* kSegmentTableFile = "VlmrRcgnSegm.bin";
inline constexpr const char* kLetterTableFile = "VlmrRcgnChar.bin";
inline constexpr const char* kDigitTableFile = "VlmrRcgnNum.bin";
inline constexpr const char* kStartTableFile = "VlmrRcgnStart.arc";
inline constexpr const char* kIsolatedTableFile = "VlmrRcgnIsolated.arc";
inline constexpr const char* kEndTableFile = "VlmrRcgnEnd.arc";

// Builds the seven files into `outDir`. False with `error` on the first
// failure (a letter without its template, a key the writer refuses, a file
// that cannot be written). `report` gets one line per key or name with its
// sample or prototype count.
bool BuildDefaultModels(const LetterTemplates& templates, const ModelPlan& plan, const std::filesystem::path& outDir,
                        std::string* report, std::string* error);

}  // namespace sirwand::synth
