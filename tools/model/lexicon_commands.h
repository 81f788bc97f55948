#pragma once

// The lexicon commands of sirwand-model.

#include <string>

namespace sirwand::model_tool {

// lookup DIR TEXT...: for each text, a line with the text, a tab and "word",
// "piece", "word,piece" or "-": raw membership of the text's code-page-1256
// key in its bucket of the word file and of the piece file. DIR holds the
// lexicon files or is a device root whose Windows folder holds them. argv
// starts with DIR. Exits 1 when neither file exists.
int RunLookup(int argc, char** argv);

// Whether `kind` names a lexicon file kind: word, piece, skeleton, piecelist.
bool IsLexiconKind(const std::string& kind);

// dump --kind KIND FILE: the file's entries, one a line.
int RunLexiconDump(const std::string& kind, const std::string& file);

}  // namespace sirwand::model_tool
