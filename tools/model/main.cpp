// sirwand-model: reads and prints the model files. Each command is one
// function; commands of other model formats join the table below.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/model/build_command.h"
#include "tools/model/dump_command.h"
#include "tools/model/lexicon_commands.h"

namespace {

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One row of the command table. Run gets only the words after the command name, and what it
// returns becomes the process exit code.
struct Command {
  std::string_view Name;
  CommandFunction Run;
  std::string_view Usage;
};

const Command kCommands[] = {
    {"dump", sirwand::model_tool::DumpCommand,
     "dump [--kind samples|shapes|words|word|piece|skeleton|piecelist] FILE"},
    {"lookup", sirwand::model_tool::LookupCommand, "lookup DIR TEXT..."},
    {"build", sirwand::model_tool::BuildCommand,
     "build --templates FILE --plan FILE --out DIR [--report FILE]"},
};

// Prints to the error stream one line per table row, so a new command shows up here without
// further work. The 2 is returned by main as the exit code for a missing or unknown command.
int Usage() {
  std::cerr << "usage:\n";
  for (const Command& command : kCommands) std::cerr << "  sirwand-model " << command.Usage << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view name = argv[1];
  // The name must match exactly. With nothing after it, argv + 2 equals argv + argc and the
  // command gets an empty list.
  for (const Command& command : kCommands)
    if (command.Name == name) return command.Run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  std::cerr << "sirwand-model: unknown command " << name << '\n';
  return Usage();
}
