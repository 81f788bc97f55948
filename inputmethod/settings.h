#pragma once

// The input method's settings in the device registry: whether the first-use
// guide shows, the two recognition options, and whether the screen is
// turned.

#include <cstdint>

namespace sirwand::inputmethod {

inline constexpr char16_t kSettingsKey[] = u"SOFTWARE\\Vorelith\\Velmora";
inline constexpr char16_t kGuideValue[] = u"IMGuide";
inline constexpr char16_t kSdpValue[] = u"sdp";
inline constexpr char16_t kSdfValue[] = u"sdf";
inline constexpr char16_t kRotationKey[] = u"System\\GDI\\Rotation";
inline constexpr char16_t kAngleValue[] = u"Angle";

// "IMGuide" missing, or its first byte 1.
bool IsGuideEnabled();
void SetGuideEnabled(bool enabled);

struct RecognitionSettings {
  uint8_t sdp = 0;
  uint8_t sdf = 0;
};
// A missing value reads as 0.
RecognitionSettings ReadRecognitionSettings();
void WriteRecognitionSettings(RecognitionSettings settings);

// The slider of the options dialog: position 2 (fastest) when "sdp" is 0,
// else 1 when "sdf" is 0, else 0 (best); and back.
int SliderPosition(RecognitionSettings settings);
RecognitionSettings SettingsOfSlider(int position);

// "Angle" under the local machine's rotation key is 90 or 270.
bool IsDisplayRotated();

}  // namespace sirwand::inputmethod
