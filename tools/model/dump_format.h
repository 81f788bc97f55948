#pragma once

// How the model tool writes keys and numbers: one line per key, the key in
// UTF-8 with control characters and backslashes escaped so that a key can
// never break the line structure, floats in their shortest exact form.

#include <string>
#include <string_view>

namespace sirwand::model_tool {

std::string DumpKey(std::u16string_view key);
std::string DumpFloat(float value);

}  // namespace sirwand::model_tool
