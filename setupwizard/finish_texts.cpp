/*
 * Maps the wizard's result code to what the finish page shows and does: a table gives heading and
 * message in English or Arabic, and two further functions decide on the device restart and the
 * readme. They work only from their arguments and keep no state.
 */
#include "setupwizard/finish_texts.h"

#include <array>

namespace sirwand::setupwizard {
namespace {

struct Row {
  const char16_t* english_heading;
  const char16_t* english_message;
  const char16_t* arabic_heading;
  const char16_t* arabic_message;
};

constexpr const char16_t* kFailed = u"Setup Failed!";
constexpr const char16_t* kFailedArabic = u"فشل التثبيت!";

// Code 5 (everything already installed) keeps the failure heading: nothing
// was installed by this run.
constexpr std::array<Row, 7> kRows = {{
    {u"Congratulations!", u"You have completed the installation successfully .", u"تهانينا!",
     u"لقد أتممت التثبيت بنجاح."},
    {kFailed, u"Insufficient free space on the device", kFailedArabic, u"لا توجد مساحة تخزين كافية."},
    {kFailed, u"Error while connecting to the device", kFailedArabic, u"حدث خطأ في الاتصال بالجهاز."},
    {kFailed, u"Error while copying data files to the device", kFailedArabic,
     u"حدث خطأ أثناء نسخ الملفات إلي الجهاز."},
    {kFailed, u"Error while installing applications to the device", kFailedArabic,
     u"حدث خطأ أثناء تثبيت البرامج علي الجهاز."},
    {kFailed, u"This Vorelith Package is already installed.", kFailedArabic, u"البرنامج مثبت بالكامل !"},
    {kFailed, u"UnSupported processor type found.", kFailedArabic,
     u"الحزمة المراد تثبيتها لا تدعم المعالج الخاص بجهازك."},
}};

}  // namespace

FinishTexts FinishTextsFor(int32_t code, bool arabic) {
  // The table covers codes 0 to 6; for -1 or 7 both texts stay empty. The sign is tested before
  // the cast, which would turn -1 into a huge index.
  if (code < 0 || static_cast<size_t>(code) >= kRows.size()) return {};
  const Row& row = kRows[static_cast<size_t>(code)];
  return arabic ? FinishTexts{row.arabic_heading, row.arabic_message}
                : FinishTexts{row.english_heading, row.english_message};
}

bool RestartWanted(const installer::WizardState& state) {
  if (state.resultCode != installer::kResultSuccess) return false;
  const auto& programs = state.script.DevicePrograms();
  for (size_t i = 0; i < programs.size(); ++i) {
    // Done programs were installed earlier or left unchecked on the custom page, so only those not
    // done count for this run. A missing entry counts as not done.
    const bool done = i < state.deviceDone.size() && state.deviceDone[i];
    if (programs[i].restartFlag != 0 && !done) return true;
  }
  return false;
}

std::optional<std::string> ReadmeToOpen(int32_t code, bool arabic) {
  if (code != installer::kResultSuccess) return std::nullopt;
  // A bare file name; finding its folder is left to the caller.
  return std::string(arabic ? "ReadmeAr.txt" : "ReadmeEn.txt");
}

}  // namespace sirwand::setupwizard
