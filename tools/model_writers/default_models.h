#pragma once

// The default model set, built from the letter-form templates: ink is
// synthesised for every sample, and the engine's own code computes the
// features (marks, segments, letters, digits) and finds the special-point
// prototypes of the shape tables, so that the models and the recogniser
// never disagree.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/model_writers/letter_templates.h"
#include "tools/model_writers/model_plan.h"

namespace sirwand::synth {

// The file names of the default model set, as the programs load them.
inline constexpr const char* kMarkTableFile = "VlmrRcgnDiac.bin";
inline constexpr const char* kSegmentTableFile = "VlmrRcgnSegm.bin";
inline constexpr const char* kLetterTableFile = "VlmrRcgnChar.bin";
inline constexpr const char* kDigitTableFile = "VlmrRcgnNum.bin";
inline constexpr const char* kStartTableFile = "VlmrRcgnStart.arc";
inline constexpr const char* kIsolatedTableFile = "VlmrRcgnIsolated.arc";
inline constexpr const char* kEndTableFile = "VlmrRcgnEnd.arc";
inline constexpr const char* kPracticeArchiveFile = "VlmrRcgnHlp.arc";

// Builds the seven files, and the practice sample archive when the plan
// lists practice words, into `outDir`. False with `error` on the first
// failure (a letter without its template, a key the writer refuses, a file
// that cannot be written). `report` gets one line per key or name with its
// sample or prototype count.
bool BuildDefaultModels(const LetterTemplates& templates, const ModelPlan& plan, const std::filesystem::path& outDir,
                        std::string* report, std::string* error);

}  // namespace sirwand::synth
