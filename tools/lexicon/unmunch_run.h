#pragma once

#include <filesystem>
#include <string>

namespace sirwand::lexicon_tool {

// Runs `unmunch DIC AFF` with its standard output into `output` (its chatty
// standard error is discarded). False with a message when it cannot run or fails.
bool RunUnmunch(const std::filesystem::path& unmunch, const std::filesystem::path& dic,
                const std::filesystem::path& aff, const std::filesystem::path& output, std::string& error);

}  // namespace sirwand::lexicon_tool
