#pragma once

// A word written by the synthesiser's hand `seed` as an ink file, for tests
// that replay it on a device. The templates file is the one the models are
// built from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"

namespace sirwand::testing {

inline void WriteSynthesisedInk(const std::filesystem::path& file, const std::filesystem::path& templates_file,
                                std::u16string_view word, uint64_t seed, const std::string& title) {
  synth::LetterTemplates templates;
  std::string error;
  EXPECT_TRUE(templates.ReadFile(templates_file.string(), &error)) << error;
  synth::SynthWord written;
  EXPECT_TRUE(synth::SynthesizeWord(templates, word, seed, &written, &error)) << error;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << synth::InkText(written, title);
}

}  // namespace sirwand::testing
