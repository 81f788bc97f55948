#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sirwand::model_tool {

// build --templates FILE --plan FILE --out DIR [--report FILE]: the default
// model set from the letter-form templates.
int BuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sirwand::model_tool
