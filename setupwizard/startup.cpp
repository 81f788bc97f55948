/*
 * Turns facts about the PC and the command line into start-up choices. The functions keep no
 * state: each works from its arguments alone, and SplashSuppressed expects the map that
 * ParseSwitches builds.
 */
#include "setupwizard/startup.h"

#include <algorithm>

namespace sirwand::setupwizard {
namespace {

constexpr uint32_t kNtFamily = 2;

}  // namespace

// The language stays 0 unless a branch finds one. The NT 4 branch keeps whatever language the
// locale names, while the other two can yield Arabic or 0.
LanguageDecision DecideLanguage(const platform::PcSettings& pc, const std::optional<std::string>& locale_value) {
  LanguageDecision decision;
  if (pc.platformId == kNtFamily && pc.majorVersion >= 5) {
    const auto& groups = pc.languageGroups;
    if (std::find(groups.begin(), groups.end(), kArabicLanguageGroup) != groups.end()) {
      decision.language = kArabicLanguage;
    }
  } else if (pc.platformId == kNtFamily) {
    if (!locale_value) {
      decision.end = true;
      return decision;
    }
    // A value with no hexadecimal digit reads as 0, as a number parser
    // would: not Arabic.
    decision.language = platform::LocaleLanguage(*locale_value).value_or(0);
  } else if (pc.middleEastEnabled && pc.ansiCodePage == kArabicCodePage) {
    decision.language = kArabicLanguage;
  }
  decision.ask = decision.language == kArabicLanguage;
  // The comparison is strict, so version 0x5004F itself does not enable the choice.
  decision.arabic_allowed = decision.ask && pc.commonControlsVersion > kArabicCommonControls;
  return decision;
}

// For "/dir", "x", "y", "-nologo" the result is dir = "x" and nologo = "TRUE"; "y" is dropped
// because "x" already used up the switch. A repeated switch starts again at "TRUE".
std::map<std::string, std::string> ParseSwitches(const std::vector<std::string>& parameters) {
  std::map<std::string, std::string> switches;
  std::string last;
  bool after_switch = false;
  for (const std::string& parameter : parameters) {
    if (!parameter.empty() && (parameter[0] == '/' || parameter[0] == '-')) {
      last = parameter.substr(1);
      switches[last] = "TRUE";
      after_switch = true;
    } else if (after_switch) {
      switches[last] = parameter;
      after_switch = false;
    }
  }
  return switches;
}

bool SplashSuppressed(const std::map<std::string, std::string>& switches) { return switches.contains("nologo"); }

uint32_t WatermarkResource(bool arabic, uint32_t bits_per_pixel) {
  const bool high_colour = bits_per_pixel > 7;
  if (arabic) return high_colour ? 141 : 142;
  return high_colour ? 133 : 134;
}

}  // namespace sirwand::setupwizard
