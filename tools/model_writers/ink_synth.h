#pragma once

// The ink synthesiser: writes an Arabic word as a person writes it on the
// handheld, from the letter-form templates. Each piece of the word (the
// letters written without lifting the pen) is one connected trace, joined
// smoothly from the bodies of its letters; its marks follow it as short
// traces of their own. A seed fixes the hand (size, slant, proportions,
// baseline wobble, jitter, sampling rate, speed, preferred variants); two
// seeds give two different hands, the same seed the same ink.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/point.h"
#include "tools/model_writers/letter_templates.h"

namespace sirwand::synth {

// One written unit: a letter, or lam with its alef.
struct WordUnit {
  std::u16string Text;
  LetterForm Form = LetterForm::kIsolated;
  int Piece = 0;
};

struct SynthTrace {
  uint32_t DownTick = 0;
  uint32_t UpTick = 0;
  std::vector<CPoint> Points;
  bool IsMark = false;
  int Piece = 0;
  // For a piece: the unit each point was written for. For a mark: its unit.
  std::vector<int> UnitOfPoint;
  int Unit = -1;
  std::string MarkName;  // for a mark: the template mark it was drawn from
};

struct SynthWord {
  std::vector<WordUnit> Units;
  std::vector<SynthTrace> Traces;  // in writing order
};

// The units of a word with their forms and pieces: a piece ends after every
// letter that does not join the next, and a hamza on the line stands alone.
std::vector<WordUnit> SplitUnits(std::u16string_view word);

// Writes the word in the hand of `seed`. False with `error` when a letter has
// no template for the form it takes in the word, or the word is empty.
bool SynthesizeWord(const LetterTemplates& templates, std::u16string_view word, uint64_t seed, SynthWord* out,
                    std::string* error);

// Writes one mark template alone (as a mark sample), in the hand of `seed`.
bool SynthesizeMark(const LetterTemplates& templates, const std::string& mark, uint64_t seed, SynthTrace* out,
                    std::string* error);

// The ink-file text: a comment line, then one trace a line.
std::string InkText(const SynthWord& word, std::string_view comment);

}  // namespace sirwand::synth
