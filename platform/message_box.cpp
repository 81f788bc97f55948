#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/utf.h"

namespace sirwand::platform {

int MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t /*type*/) {
  std::string line;
  if (!caption.empty()) line = Utf16ToUtf8(caption) + ": ";
  line += Utf16ToUtf8(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return kIdOk;
}

}  // namespace sirwand::platform
