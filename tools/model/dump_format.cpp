/*
 * Turns keys and floats into text that keeps each dump entry on its line.
 */
#include "tools/model/dump_format.h"

#include <charconv>
#include <cstdio>

#include "platform/utf.h"

namespace sirwand::model_tool {

std::string DumpKey(std::u16string_view key) {
  std::string out;
  for (char c : platform::Utf16ToUtf8(key)) {
    const auto byte = static_cast<unsigned char>(c);
    // A tab becomes \x09 and a backslash \x5C; bytes from 0x80 up, the parts of longer UTF-8
    // characters, pass through.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string DumpFloat(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace sirwand::model_tool
