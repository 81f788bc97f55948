/*
 * Converts text between code page bytes and UTF-16 units. Code page 1256 runs byte by byte through
 * one 128-entry table and its inverse, so one byte gives one unit, while MultiByteToUnicode sends
 * other code pages to iconv. The functions keep no state between calls, and the caller owns the
 * buffers that the pointer forms write to.
 */
#include "engine/core/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace sirwand {
namespace {

// Bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x00FF,
};

// Converts into a scratch buffer first, so that the caller's buffer is written only once the whole
// result is known to fit.
int SystemToUnicode(uint32_t codePage, const char* bytes, int byteCount, char16_t* out, int unitCount) {
  const std::string from = codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-16LE", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  // A negative count takes in the zero byte, so the returned count covers the terminator too:
  // UTF-8 "ab" with -1 gives 3 units.
  const size_t inLength = byteCount < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
  std::vector<char> in(bytes, bytes + inLength);
  std::vector<char> converted(inLength * 4 + 4);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = converted.data();
  size_t outLeft = converted.size();
  const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) return 0;
  // iconv lowers outLeft by the bytes it writes, so the difference is the output size, two bytes
  // to a unit.
  const size_t units = (converted.size() - outLeft) / 2;
  // A null or zero-sized output asks only for the number of units needed.
  if (out == nullptr || unitCount == 0) return static_cast<int>(units);
  if (units > static_cast<size_t>(unitCount)) return 0;
  // Joined low byte first, as UTF-16LE has it, whatever the byte order of the host.
  for (size_t i = 0; i < units; ++i)
    out[i] = static_cast<char16_t>(static_cast<uint8_t>(converted[2 * i]) |
                                   (static_cast<uint8_t>(converted[2 * i + 1]) << 8));
  return static_cast<int>(units);
}

}  // namespace

char16_t Cp1256ToUnicodeChar(uint8_t byte) {
  return byte < 0x80 ? static_cast<char16_t>(byte) : kHighHalf[byte - 0x80];
}

uint8_t UnicodeToCp1256Char(char16_t unit) {
  if (unit < 256) return static_cast<uint8_t>(unit);
  // U+0621 to U+0636 fill one unbroken run of bytes, 0xC1 to 0xD6: 0x0621 - 0x560 = 0xC1. The run
  // ends there because 0xD7 holds U+00D7, so U+0637, at 0xD8, needs the search below.
  if (unit >= 0x0621 && unit <= 0x0636) return static_cast<uint8_t>(unit - 0x560);
  for (size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == unit) return static_cast<uint8_t>(0x80 + i);
  return '?';
}

int UnicodeToCp1256(const char16_t* units, int length, char* out) {
  for (int i = 0; i < length; ++i) out[i] = static_cast<char>(UnicodeToCp1256Char(units[i]));
  // A negative length converts nothing, yet still leaves an empty string in out.
  out[length < 0 ? 0 : length] = '\0';
  return length;
}

int Cp1256ToUnicode(const char* bytes, int byteCount, char16_t* out, int unitCount) {
  if (bytes == nullptr || byteCount == 0 || byteCount < -1) return 0;
  int convert = unitCount;
  if (byteCount == -1) {
    byteCount = static_cast<int>(std::strlen(bytes));
  } else if (byteCount < convert) {
    // With 8 bytes and room for 3 units, 3 are converted but 8 is returned, so the result can
    // exceed what was written.
    convert = byteCount;
  }
  if (out == nullptr) return byteCount;
  for (int i = 0; i < convert; ++i) out[i] = Cp1256ToUnicodeChar(static_cast<uint8_t>(bytes[i]));
  return byteCount;
}

int MultiByteToUnicode(uint32_t codePage, uint32_t /*flags*/, const char* bytes, int byteCount, char16_t* out,
                       int unitCount) {
  if (codePage == kArabicCodePage) return Cp1256ToUnicode(bytes, byteCount, out, unitCount);
  if (bytes == nullptr || byteCount == 0 || byteCount < -1 || unitCount < 0) return 0;
  return SystemToUnicode(codePage, bytes, byteCount, out, unitCount);
}

std::u16string Cp1256ToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = Cp1256ToUnicodeChar(static_cast<uint8_t>(bytes[i]));
  return text;
}

std::string Utf16ToCp1256(std::u16string_view units) {
  std::string bytes(units.size(), '\0');
  for (size_t i = 0; i < units.size(); ++i) bytes[i] = static_cast<char>(UnicodeToCp1256Char(units[i]));
  return bytes;
}

}  // namespace sirwand
