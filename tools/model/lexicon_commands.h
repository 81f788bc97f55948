#pragma once

// The lexicon commands of sirwand-model.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/model_file_status.h"

namespace sirwand::model_tool {

// lookup DIR TEXT...: for each text, a line with the text, a tab and "word",
// "piece", "word,piece" or "-": raw membership of the text's code-page-1256
// key in its bucket of the word file and of the piece file. DIR holds the
// lexicon files or is a device root whose Windows folder holds them. Exits 1
// when neither file exists.
int LookupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The dumps of the four lexicon files: one entry a line.
ModelFileStatus DumpWordFile(const std::filesystem::path& file, std::ostream& out);
ModelFileStatus DumpPieceFile(const std::filesystem::path& file, std::ostream& out);
ModelFileStatus DumpSkeletonFile(const std::filesystem::path& file, std::ostream& out);
ModelFileStatus DumpPieceListFile(const std::filesystem::path& file, std::ostream& out);

}  // namespace sirwand::model_tool
