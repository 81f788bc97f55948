/*
 * Converts 16-byte ids between their fields, their memory order and their text form. Bytes and
 * FromBytes undo each other, as do FormatGuid and ParseGuid, except that parsing also takes
 * lower-case digits. The two forms differ in order: text shows the first three fields with the
 * highest digit first, while memory holds their lowest byte first.
 */
#include "platform/com_types.h"

namespace sirwand::platform {

// Shifting makes the result the same on a host of either byte order. A Data1 of 0x6E3A91D2 gives
// D2 91 3A 6E.
std::array<uint8_t, 16> GUID::Bytes() const {
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<uint8_t>(Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<uint8_t>(Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) bytes[8 + i] = Data4[i];
  return bytes;
}

GUID GUID::FromBytes(const std::array<uint8_t, 16>& bytes) {
  GUID id;
  // Goes from the highest byte down, since each step pushes the earlier bytes 8 bits up.
  for (int i = 3; i >= 0; --i) id.Data1 = (id.Data1 << 8) | bytes[i];
  id.Data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
  id.Data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
  for (int i = 0; i < 8; ++i) id.Data4[i] = bytes[8 + i];
  return id;
}

namespace {

void AppendHex(std::u16string* out, uint64_t value, int digits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out->push_back(kDigits[(value >> shift) & 0xF]);
}

// Reads exactly `digits` characters without a bounds check; ParseGuid fixes the length at 38
// before it calls this. One character that is not a hex digit fails the whole field.
std::optional<uint64_t> ReadHex(std::u16string_view text, size_t at, int digits) {
  uint64_t value = 0;
  for (int i = 0; i < digits; ++i) {
    char16_t c = text[at + i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return std::nullopt;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::u16string FormatGuid(const GUID& id) {
  std::u16string out = u"{";
  AppendHex(&out, id.Data1, 8);
  out += u'-';
  AppendHex(&out, id.Data2, 4);
  out += u'-';
  AppendHex(&out, id.Data3, 4);
  out += u'-';
  AppendHex(&out, id.Data4[0], 2);
  AppendHex(&out, id.Data4[1], 2);
  out += u'-';
  for (int i = 2; i < 8; ++i) AppendHex(&out, id.Data4[i], 2);
  out += u'}';
  return out;
}

std::optional<GUID> ParseGuid(std::u16string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' || text[14] != u'-' ||
      text[19] != u'-' || text[24] != u'-') {
    return std::nullopt;
  }
  GUID id;
  auto d1 = ReadHex(text, 1, 8);
  auto d2 = ReadHex(text, 10, 4);
  auto d3 = ReadHex(text, 15, 4);
  if (!d1 || !d2 || !d3) return std::nullopt;
  id.Data1 = static_cast<uint32_t>(*d1);
  id.Data2 = static_cast<uint16_t>(*d2);
  id.Data3 = static_cast<uint16_t>(*d3);
  // Where each Data4 byte starts in the text. The step from 22 to 25 skips the hyphen at 24.
  static constexpr size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    auto byte = ReadHex(text, kByteAt[i], 2);
    if (!byte) return std::nullopt;
    id.Data4[i] = static_cast<uint8_t>(*byte);
  }
  return id;
}

}  // namespace sirwand::platform
