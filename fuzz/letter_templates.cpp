// Fuzzes the letter-template and model-plan readers, and the synthesiser on
// whatever templates they accept: any text parses or is refused without
// reading outside it, and writing with accepted templates always ends, with
// every point inside the screen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/model_writers/model_plan.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  sirwand::synth::ModelPlan plan;
  plan.Parse(text, "fuzz", &error);
  sirwand::synth::LetterTemplates templates;
  if (!templates.Parse(text, "fuzz", &error)) return 0;
  // Every letter alone and the first few letters in one word.
  std::u16string word;
  for (const std::u16string& letter : templates.Letters()) {
    if (word.size() < 12) word += letter;
    for (const std::u16string& w : {letter, word}) {
      sirwand::synth::SynthWord out;
      if (!sirwand::synth::SynthesizeWord(templates, w, size, &out, &error)) continue;
      for (const auto& trace : out.Traces)
        for (const auto& p : trace.Points)
          if (p.x < -50 || p.x > 290 || p.y < -50 || p.y > 370) std::abort();
    }
  }
  return 0;
}
