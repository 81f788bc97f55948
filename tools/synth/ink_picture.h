#pragma once

// Draws synthesised ink as a PNG the size of the handheld's screen, so that a
// person can look at the writing.

#include <string>

#include "tools/model_writers/ink_synth.h"

namespace sirwand::synth_tool {

// False with `error` when the picture cannot be written.
// `zoom` enlarges the picture (1: the screen's own pixels).
bool WriteInkPicture(const synth::SynthWord& word, const std::string& path, int zoom, std::string* error);

}  // namespace sirwand::synth_tool
