// sirwand-model: looks into model files.
//
//   sirwand-model lookup DIR TEXT...
//   sirwand-model dump --kind word|piece|skeleton|piecelist FILE

#include <cstdio>
#include <string>

#include "tools/model/lexicon_commands.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-model lookup DIR TEXT...\n"
               "       sirwand-model dump --kind word|piece|skeleton|piecelist FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sirwand::model_tool;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "lookup") return RunLookup(argc - 2, argv + 2);
  if (command == "dump" && argc == 5 && std::string(argv[2]) == "--kind" && IsLexiconKind(argv[3]))
    return RunLexiconDump(argv[3], argv[4]);
  return Usage();
}
