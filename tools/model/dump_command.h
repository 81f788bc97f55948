#pragma once

// sirwand-model dump [--kind KIND] FILE: prints a model file in readable
// form. Sample and shape tables: one line per key in the engine's own walk
// order, the key, a tab and its sample or prototype count; detail lines begin
// with a tab. Lexicon files (word, piece, piecelist, skeleton): one entry a
// line. The kind comes from the system's file names, else from .bin or .arc.

#include <ostream>
#include <string>
#include <vector>

namespace sirwand::model_tool {

// Exit status: 0 done, 1 the file is missing or damaged, 2 a usage error.
int DumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sirwand::model_tool
