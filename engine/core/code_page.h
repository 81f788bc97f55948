#pragma once

// Arabic text in the model files is code page 1256; the engine converts it
// with a table of its own rather than the system's converter, so that every
// device reads the same letters. The table is the published mapping except
// that byte 0xFF stands for U+00FF.

#include <cstdint>
#include <string>
#include <string_view>

namespace sirwand {

inline constexpr uint32_t kArabicCodePage = 1256;

char16_t Cp1256ToUnicodeChar(uint8_t byte);

// Units below 256 keep their value; U+0621..U+0636 map by offset; every other
// unit of the table maps to its byte; anything else is '?'.
uint8_t UnicodeToCp1256Char(char16_t unit);

// Converts exactly `length` units and writes a zero byte after them: `out`
// holds length + 1 bytes. Returns length.
int UnicodeToCp1256(const char16_t* units, int length, char* out);

// Returns 0 for null bytes or a byte count of 0 (or any count below -1).
// A byte count of -1 means "up to the first zero byte" for the returned
// count, and then exactly `unitCount` bytes are converted: the caller
// guarantees that `bytes` holds that many. Otherwise min(byteCount,
// unitCount) bytes are converted, so a short input is never read past its
// end. No terminator is written. Returns the byte count.
int Cp1256ToUnicode(const char* bytes, int byteCount, char16_t* out, int unitCount);

// The system's multi-byte to UTF-16 conversion: code page 1256 goes through
// the engine's own table (flags ignored); any other code page through the
// system converter (iconv), returning the number of units written, or 0 when
// the code page is unknown or the text does not convert.
int MultiByteToUnicode(uint32_t codePage, uint32_t flags, const char* bytes, int byteCount, char16_t* out,
                       int unitCount);

// The lexicon's hashes pass every letter through this.
constexpr char16_t IdentityChar(char16_t unit) { return unit; }

// Whole-string forms for file boundaries.
std::u16string Cp1256ToUtf16(std::string_view bytes);
std::string Utf16ToCp1256(std::u16string_view units);

}  // namespace sirwand
