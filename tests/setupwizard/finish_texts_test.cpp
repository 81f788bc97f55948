/*
 * Checks what the finish page derives from the installation's result code: its heading and message
 * in English or Arabic, whether the device is to restart, and which readme opens. Code 0 is
 * success, 1 to 6 have a failure text, and other codes tried give empty texts.
 */
#include "setupwizard/finish_texts.h"

#include <gtest/gtest.h>

#include "tests/installer/script_builder.h"

namespace sirwand::setupwizard {
namespace {

TEST(FinishTextsTest, TextsPerCode) {
  struct Case {
    int32_t code;
    std::u16string english_heading, english_message, arabic_heading;
  };
  const std::vector<Case> cases = {
      {0, u"Congratulations!", u"You have completed the installation successfully .", u"تهانينا!"},
      {1, u"Setup Failed!", u"Insufficient free space on the device", u"فشل التثبيت!"},
      {2, u"Setup Failed!", u"Error while connecting to the device", u"فشل التثبيت!"},
      {3, u"Setup Failed!", u"Error while copying data files to the device", u"فشل التثبيت!"},
      {4, u"Setup Failed!", u"Error while installing applications to the device", u"فشل التثبيت!"},
      {5, u"Setup Failed!", u"This Vorelith Package is already installed.", u"فشل التثبيت!"},
      {6, u"Setup Failed!", u"UnSupported processor type found.", u"فشل التثبيت!"},
      {7, u"", u"", u""},
      {-1, u"", u"", u""},
  };
  // Arabic messages are compared here just for being empty or not; the wording for code 5 is
  // checked after the loop.
  for (const auto& c : cases) {
    EXPECT_EQ(FinishTextsFor(c.code, false).heading, c.english_heading) << c.code;
    EXPECT_EQ(FinishTextsFor(c.code, false).message, c.english_message) << c.code;
    EXPECT_EQ(FinishTextsFor(c.code, true).heading, c.arabic_heading) << c.code;
    EXPECT_EQ(FinishTextsFor(c.code, true).message.empty(), c.english_message.empty()) << c.code;
  }
  EXPECT_EQ(FinishTextsFor(5, true).message, u"البرنامج مثبت بالكامل !");
}

TEST(FinishTextsTest, RestartOnlyForSuccessWithAnInstalledRestartProgram) {
  installer::testing::ScriptText text;
  text.deviceCount = "0002";
  text.device.resize(2);
  text.device[0].restart = "0";
  text.device[1].restart = "1";
  installer::WizardState state;
  state.script = installer::CSetupScript::Parse(text.Bytes());
  // Follows the parse, as the reset works from the script; the loop then writes deviceDone for
  // both packages.
  state.ResetForScript();
  struct Case {
    int32_t code;
    bool done0, done1;
    bool restart;
  };
  // Package 1 alone asks for a restart. With code 0, its done flag turns the restart off, while
  // {0, true, false} shows that package 0's flag does not matter. Codes 2 and 4 leave both flags
  // false, so there the code alone prevents it.
  const std::vector<Case> cases = {
      {0, false, false, true}, {0, false, true, false}, {0, true, false, true},
      {2, false, false, false}, {5, true, true, false}, {4, false, false, false},
  };
  for (const auto& c : cases) {
    state.resultCode = c.code;
    state.deviceDone[0] = c.done0;
    state.deviceDone[1] = c.done1;
    EXPECT_EQ(RestartWanted(state), c.restart) << c.code << c.done0 << c.done1;
  }
}

TEST(FinishTextsTest, ReadmeOnlyAfterSuccess) {
  EXPECT_EQ(ReadmeToOpen(0, false), "ReadmeEn.txt");
  EXPECT_EQ(ReadmeToOpen(0, true), "ReadmeAr.txt");
  // Code 7 has no finish texts, but it must not open a readme either.
  for (int32_t code : {1, 2, 3, 4, 5, 6, 7}) EXPECT_FALSE(ReadmeToOpen(code, false)) << code;
}

}  // namespace
}  // namespace sirwand::setupwizard
