#pragma once

// The installer's start-up decisions: whether the user interface may be
// Arabic, whether the language dialog offers Arabic, which switches the
// command line holds, and which watermark the wizard shows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_folder.h"

namespace sirwand::setupwizard {

inline constexpr uint16_t kArabicLanguage = 1025;
inline constexpr uint32_t kArabicLanguageGroup = 13;
inline constexpr uint32_t kArabicCodePage = 1256;
// Arabic is offered only with common controls newer than 5.79.
inline constexpr uint32_t kArabicCommonControls = 0x5004F;

struct LanguageDecision {
  // The program ends at once, showing nothing (an NT 4 system whose default
  // locale cannot be read).
  bool end = false;
  uint16_t language = 0;
  // The language dialog is shown (the language is Arabic).
  bool ask = false;
  // The dialog's "Arabic" choice is enabled.
  bool arabic_allowed = false;
};

// The user-interface language of a PC: NT 5 and later by its language groups,
// NT 4 by the default locale's value (nullopt when it cannot be read), other
// systems by the Middle-East metric with code page 1256.
LanguageDecision DecideLanguage(const platform::PcSettings& pc, const std::optional<std::string>& locale_value);

// The command line's switches: a parameter that begins with '/' or '-' is a
// switch (stored without that character) with the value "TRUE"; a plain
// parameter that follows a switch becomes that switch's value.
std::map<std::string, std::string> ParseSwitches(const std::vector<std::string>& parameters);
// The splash is left out for the switch "nologo", compared with case.
bool SplashSuppressed(const std::map<std::string, std::string>& switches);

// The watermark resource for the language and the screen's colour depth.
uint32_t WatermarkResource(bool arabic, uint32_t bits_per_pixel);

// The splash window's timer, on whatever clock drives it: the window shows
// for the time-out, then in owner mode it closes; without an owner it waits
// in steps of 100 ms until the wizard's window exists.
class SplashTimer {
 public:
  static constexpr uint32_t kTimeoutMs = 4000;
  static constexpr uint32_t kRetryMs = 100;

  explicit SplashTimer(bool owner_mode, uint32_t timeout_ms = kTimeoutMs)
      : owner_mode_(owner_mode), next_ms_(timeout_ms) {}

  // The delay of the timer to start now (the first one when the window is
  // made, then after each OnTimer that keeps the window).
  uint32_t NextDelay() const { return next_ms_; }
  // The timer fired. True when the window closes now.
  bool OnTimer(bool wizard_exists) {
    if (owner_mode_ || wizard_exists) return true;
    next_ms_ = kRetryMs;
    return false;
  }

 private:
  bool owner_mode_;
  uint32_t next_ms_;
};

}  // namespace sirwand::setupwizard
