// sirwand-synth: writes Arabic words as synthesised handwriting. The ink of
// the i-th word goes to DIR/i.ink (i from 1), and with --png a picture of it
// to DIR/i.png.

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"
#include "tools/synth/ink_picture.h"

#ifndef SIRWAND_LETTER_TEMPLATES
#define SIRWAND_LETTER_TEMPLATES ""
#endif

namespace {

// Returns the exit status for a bad command line, 2; failures during the work itself give 1.
int Usage() {
  std::cerr << "usage: sirwand-synth [--seed N] [--png] [--zoom Z] [--templates FILE] --out DIR WORD...\n";
  return 2;
}

}  // namespace

// Reads the whole command line first, so nothing is written until the options have passed their
// checks and the templates are loaded. The words are then handled in order, and the first failure
// ends the run, leaving the files of earlier words in place.
int main(int argc, char** argv) {
  uint64_t seed = 1;
  bool png = false;
  int zoom = 1;
  std::string out;
  std::string templatesPath = SIRWAND_LETTER_TEMPLATES;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--png") {
      png = true;
    } else if ((arg == "--seed" || arg == "--out" || arg == "--templates" || arg == "--zoom") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--out") {
        out = value;
      } else if (arg == "--templates") {
        templatesPath = value;
      } else if (arg == "--zoom") {
        zoom = std::atoi(value.c_str());
        // The range check also catches text that is not a number, since atoi gives 0 for it.
        if (zoom < 1 || zoom > 8) {
          std::cerr << "sirwand-synth: --zoom takes 1 to 8\n";
          return 2;
        }
      } else {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        // from_chars stops at the first character that is no digit, so the end must be compared
        // too: "12x" parses as 12 but is refused here.
        if (ec != std::errc() || end != value.data() + value.size()) {
          std::cerr << "sirwand-synth: bad seed " << value << '\n';
          return 2;
        }
      }
    } else if (!arg.empty() && arg[0] == '-') {
      // Reached by an unknown option, and also by an option that needs a value but stands last on
      // the line.
      return Usage();
    } else {
      words.push_back(arg);
    }
  }
  if (out.empty() || words.empty() || templatesPath.empty()) return Usage();

  sirwand::synth::LetterTemplates templates;
  std::string error;
  if (!templates.ReadFile(templatesPath, &error)) {
    std::cerr << "sirwand-synth: " << error << '\n';
    return 1;
  }
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up when the
  // first ink file fails to write.
  std::filesystem::create_directories(out, ec);
  for (size_t i = 0; i < words.size(); ++i) {
    sirwand::synth::SynthWord word;
    if (!sirwand::synth::SynthesizeWord(templates, sirwand::platform::Utf8ToUtf16(words[i]), seed, &word, &error)) {
      std::cerr << "sirwand-synth: " << words[i] << ": " << error << '\n';
      return 1;
    }
    const std::filesystem::path base = std::filesystem::path(out) / std::to_string(i + 1);
    std::ofstream ink(base.string() + ".ink", std::ios::binary);
    ink << sirwand::synth::InkText(word, words[i] + " (seed " + std::to_string(seed) + ")");
    // Flushing before the test brings out errors of buffered writes, and the same test covers a
    // file that did not open.
    if (!ink.flush()) {
      std::cerr << "sirwand-synth: cannot write " << base.string() << ".ink\n";
      return 1;
    }
    if (png && !sirwand::synth_tool::WriteInkPicture(word, base.string() + ".png", zoom, &error)) {
      std::cerr << "sirwand-synth: " << error << '\n';
      return 1;
    }
  }
  return 0;
}
