#pragma once

// Lexicon files for a test, written by the lexicon writer from a word list.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/model_writers/lexicon_writer.h"

namespace sirwand::testing {

// Writes the five lexicon files for `words` (most useful first) into
// `folder`, creating it; fails the test when the writer fails.
inline writers::LexiconReport WriteLexicon(const std::filesystem::path& folder,
                                           const std::vector<std::u16string>& words) {
  std::filesystem::create_directories(folder);
  writers::LexiconWriter writer;
  for (const std::u16string& word : words) writer.AddWord(word);
  std::string error;
  if (!writer.Write(folder, error)) throw std::runtime_error(error);
  return writer.Report();
}

}  // namespace sirwand::testing
