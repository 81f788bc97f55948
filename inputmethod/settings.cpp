/*
 * Reads and writes one-byte options under the current user's key through ReadByte and WriteByte,
 * and maps the two recognition bytes to a slider position and back. Nothing is cached: each read
 * goes to the registry again, and a read that fails falls back to a default.
 */
#include "inputmethod/settings.h"

#include <memory>
#include <optional>

#include "engine/core/registry_helpers.h"
#include "platform/registry.h"

namespace sirwand::inputmethod {
namespace {

// The first byte of a 1-byte setting; nullopt when missing or empty.
std::optional<uint8_t> ReadByte(std::u16string_view name) {
  uint8_t data[64] = {};
  uint32_t size = sizeof data;
  if (!RegReadValue(platform::RegRoot::CurrentUser, kSettingsKey, name, data, &size) || size == 0) {
    return std::nullopt;
  }
  return data[0];
}

void WriteByte(std::u16string_view name, uint8_t value) {
  RegWriteBinaryValue(platform::RegRoot::CurrentUser, kSettingsKey, name, &value, 1);
}

}  // namespace

bool IsGuideEnabled() {
  const std::optional<uint8_t> value = ReadByte(kGuideValue);
  return !value || *value == 1;
}

void SetGuideEnabled(bool enabled) { WriteByte(kGuideValue, enabled ? 1 : 0); }

RecognitionSettings ReadRecognitionSettings() {
  return {ReadByte(kSdpValue).value_or(0), ReadByte(kSdfValue).value_or(0)};
}

void WriteRecognitionSettings(RecognitionSettings settings) {
  WriteByte(kSdpValue, settings.sdp);
  WriteByte(kSdfValue, settings.sdf);
}

int SliderPosition(RecognitionSettings settings) {
  // "sdf" counts only when "sdp" is not 0: {0, 1} gives position 2, and SettingsOfSlider(2)
  // returns {0, 0}, so that pair does not survive the round trip.
  if (settings.sdp == 0) return 2;
  if (settings.sdf == 0) return 1;
  return 0;
}

RecognitionSettings SettingsOfSlider(int position) {
  return {static_cast<uint8_t>(position == 0 || position == 1 ? 1 : 0), static_cast<uint8_t>(position == 0 ? 1 : 0)};
}

bool IsDisplayRotated() {
  uint8_t data[4] = {};
  uint32_t size = sizeof data;
  if (!RegReadValue(platform::RegRoot::LocalMachine, kRotationKey, kAngleValue, data, &size) || size != sizeof data) {
    return false;
  }
  // The bytes are little-endian: 0E 01 00 00 is 14 + 256 = 270. The top byte is made unsigned
  // first, since shifting it by 24 as a signed int could overflow.
  const uint32_t angle = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
  return angle == 90 || angle == 270;
}

}  // namespace sirwand::inputmethod
