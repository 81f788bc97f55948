/*
 * Converts text of a numbered code page to UTF-16 through iconv, giving nullopt when iconv does
 * not know the code page or rejects the bytes.
 */
#include "platform/system_code_page.h"

#include <iconv.h>

namespace sirwand::platform {

std::optional<std::u16string> SystemCodePageToUtf16(uint32_t codePage, std::string_view bytes) {
  const std::string from = codePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-16LE", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(bytes);
  // Four output bytes, or two UTF-16 units, per input byte; running out would also end in nullopt.
  std::string out(bytes.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  const size_t units = (out.size() - outLeft) / 2;
  std::u16string text(units, u'\0');
  // UTF-16LE puts the low byte first, so 41 00 becomes 0x0041 whatever the host's byte order.
  for (size_t i = 0; i < units; ++i)
    text[i] = static_cast<char16_t>(static_cast<uint8_t>(out[2 * i]) | (static_cast<uint8_t>(out[2 * i + 1]) << 8));
  return text;
}

}  // namespace sirwand::platform
