/*
 * Pins the start-up decisions of the wizard as tables of input and expected result. Made-up PC
 * settings and locale strings go through DecideLanguage, parameter lists through ParseSwitches and
 * SplashSuppressed, and the splash timer runs on a counted clock instead of real waiting. No
 * window is opened and no real setting of the machine is read, so a failing row points at the
 * decision itself. Rows carry a name or print their input, which tells them apart in the failure
 * text.
 */
#include "setupwizard/startup.h"

#include <gtest/gtest.h>

namespace sirwand::setupwizard {
namespace {

// The defaults are neutral: code page 1252 and common controls 6.0 (0x60000), so a row spells out
// only the settings it is about.
platform::PcSettings Pc(uint32_t platform_id, uint32_t major, std::vector<uint32_t> groups, bool middle_east = false,
                        uint32_t code_page = 1252, uint32_t comctl = 0x60000) {
  platform::PcSettings pc;
  pc.platformId = platform_id;
  pc.majorVersion = major;
  pc.languageGroups = std::move(groups);
  pc.middleEastEnabled = middle_east;
  pc.ansiCodePage = code_page;
  pc.commonControlsVersion = comctl;
  return pc;
}

TEST(StartupTest, LanguageTable) {
  struct Case {
    const char* name;
    platform::PcSettings pc;
    // nullopt stands for a locale that could not be read. It ends the start only in the NT 4 row;
    // the NT 5, NT 6 and 9x rows pass it too and still go on.
    std::optional<std::string> locale;
    bool end;
    uint16_t language;
    bool arabic_allowed;
  };
  // Versions hold the major number above the low 16 bits: 0x5004F is 5.79 and still refused,
  // 0x50050 is 5.80 and allowed. Locales are hexadecimal and keep their low 16 bits: 12340401
  // becomes 0x0401, which is 1025. In the overlong row the first 64 characters are all zeros, so
  // the 401 behind them must not count and the language stays 0.
  const std::vector<Case> cases = {
      {"NT 5 with the Arabic group", Pc(2, 5, {1, 13}), std::nullopt, false, 1025, true},
      {"NT 5 without it", Pc(2, 5, {1, 2}), std::nullopt, false, 0, false},
      {"NT 6 with it, old common controls", Pc(2, 6, {13}, false, 1252, 0x5004F), std::nullopt, false, 1025, false},
      {"common controls just newer than 5.79", Pc(2, 5, {13}, false, 1252, 0x50050), std::nullopt, false, 1025, true},
      {"NT 4 locale 00000401", Pc(2, 4, {}), "00000401", false, 1025, true},
      {"NT 4 locale 401", Pc(2, 4, {}), "401", false, 1025, true},
      {"NT 4 locale 0409", Pc(2, 4, {13}), "0409", false, 0x409, false},
      {"NT 4 high bits dropped", Pc(2, 4, {}), "12340401", false, 1025, true},
      {"NT 4 locale unreadable", Pc(2, 4, {}), std::nullopt, true, 0, false},
      {"NT 4 locale no digits", Pc(2, 4, {}), "zz", false, 0, false},
      {"NT 4 value without terminator beyond 64 bytes", Pc(2, 4, {}), std::string(64, '0') + "401", false, 0,
       false},
      {"9x Middle East and 1256", Pc(1, 4, {}, true, 1256), std::nullopt, false, 1025, true},
      {"9x Middle East, other code page", Pc(1, 4, {}, true, 1252), std::nullopt, false, 0, false},
      {"9x 1256 without the metric", Pc(1, 4, {13}, false, 1256), std::nullopt, false, 0, false},
  };
  for (const auto& c : cases) {
    const LanguageDecision d = DecideLanguage(c.pc, c.locale);
    EXPECT_EQ(d.end, c.end) << c.name;
    EXPECT_EQ(d.language, c.language) << c.name;
    // The question depends on the language alone, not on arabic_allowed: a PC with old common
    // controls can have the language and yet be refused Arabic.
    EXPECT_EQ(d.ask, c.language == kArabicLanguage) << c.name;
    EXPECT_EQ(d.arabic_allowed, c.arabic_allowed) << c.name;
  }
}

TEST(StartupTest, SwitchesAndTheSplash) {
  struct Case {
    std::vector<std::string> parameters;
    bool suppressed;
  };
  // A switch needs its / or - and matches by case. In the fifth row "nologo" is taken as the value
  // of /x, so the splash still shows.
  const std::vector<Case> cases = {
      {{"/nologo"}, true}, {{"-nologo"}, true}, {{"/NOLOGO"}, false}, {{"nologo"}, false},
      {{"/x", "nologo"}, false}, {{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplashSuppressed(ParseSwitches(c.parameters)), c.suppressed) << ::testing::PrintToString(c.parameters);
  }
  // A switch takes just the next parameter as its value, so "two" is dropped; -b is followed by
  // another switch and gets "TRUE".
  const auto values = ParseSwitches({"/a", "one", "two", "-b", "/c", "three"});
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"a", "one"}, {"b", "TRUE"}, {"c", "three"}}));
}

TEST(StartupTest, WatermarkTable) {
  // For false the change lies exactly between 7 and 8; for true the rows only place it somewhere
  // between 4 and 32.
  EXPECT_EQ(WatermarkResource(false, 8), 133u);
  EXPECT_EQ(WatermarkResource(false, 7), 134u);
  EXPECT_EQ(WatermarkResource(true, 32), 141u);
  EXPECT_EQ(WatermarkResource(true, 4), 142u);
}

// The splash's timer on a virtual clock: each step is the delay it asks for.
uint32_t SplashLifetime(bool owner_mode, uint32_t wizard_ready_ms) {
  SplashTimer timer(owner_mode);
  uint32_t now = 0;
  // The bound turns a timer that would not finish into UINT32_MAX, a failed comparison instead of
  // a hanging test.
  for (int guard = 0; guard < 100000; ++guard) {
    now += timer.NextDelay();
    if (timer.OnTimer(now >= wizard_ready_ms)) return now;
  }
  return UINT32_MAX;
}

TEST(StartupTest, SplashStaysItsTimeAndUntilTheWizardExists) {
  EXPECT_EQ(SplashLifetime(false, 0), 4000u);
  EXPECT_EQ(SplashLifetime(false, 4000), 4000u);
  // Ready at 4001 just misses the check at 4000, and the next one comes 100 ms later, at 4100.
  // Likewise 9050 is noticed at 9100.
  EXPECT_EQ(SplashLifetime(false, 4001), 4100u);
  EXPECT_EQ(SplashLifetime(false, 9050), 9100u);
  // In owner mode the wizard does not matter.
  EXPECT_EQ(SplashLifetime(true, 1000000), 4000u);
}

}  // namespace
}  // namespace sirwand::setupwizard
