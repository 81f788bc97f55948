// The pages that do the work: system check, desktop destination, the two
// progress pages, and the finish page.

#include <atomic>

#include "installer/device_install.h"
#include "installer/system_check.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/finish_texts.h"
#include "setupwizard/wizard_controls.h"
#include "setupwizard/wizard_pages.h"

namespace sirwand::setupwizard {

using namespace platform;

void PageProgress::Status(std::u16string text) {
  SetWindowText(status_, text);
  UpdateWindow(status_);
}
void PageProgress::SetBar(int position) { ProgressSetPosition(bar_, position); }
void PageProgress::StepBar() { ProgressStep(bar_, step_); }

SysCheckPage::SysCheckPage() : InstallerPage(u"System check", u"التدقيق في مكونات النظام") {}

void SysCheckPage::OnInitDialog() {
  AddStatic(ids::kCheckExplanation, Place(10, 10, Width() - 20, 50),
            Pick(u"Please wait untill setup wizard gathers the needed information about your device.",
                 u"برجاء الانتظار حتي ينتهي المعالج من جمع البيانات المطلوبة عن جهازك لإتمام عملية التثبيت."));
  AddStatic(ids::kStatus, Place(10, 70, Width() - 20, 50), u"Status");
  CreateProgressBar(window(), ids::kProgress, Place(10, 130, Width() - 20, 18));
}

void SysCheckPage::OnSetActive() {
  sheet().SetWizardButtons(0);
  PostMessage(window(), WM_SYSCHECK_RUN, 0, 0);
}

void SysCheckPage::OnUserMessage(UINT message, WPARAM, LPARAM) {
  if (message != WM_SYSCHECK_RUN || env().link == nullptr || env().pc_registry == nullptr) return;
  PageProgress progress(GetDlgItem(window(), ids::kStatus), GetDlgItem(window(), ids::kProgress));
  const installer::CheckDecision decision =
      installer::RunSystemCheck(state(), *env().link, *env().pc_registry, progress);
  if (decision.message) MessageBox(decision.message->text, decision.message->caption);
  switch (decision.target) {
    case installer::CheckTarget::Finish:
      sheet().SetActivePage(kFinishPage);
      break;
    case installer::CheckTarget::EndWizard:
      sheet().EndWizard(decision.endWizardCode);
      break;
    case installer::CheckTarget::PressNext:
      sheet().SetActivePage(kInstallTypePage);
      break;
    case installer::CheckTarget::DesktopInstall:
      sheet().SetActivePage(kDesktopPage);
      break;
    case installer::CheckTarget::DeviceInstall:
      sheet().SetActivePage(kProgressPage);
      break;
    case installer::CheckTarget::Stay:
      break;
  }
}

DesktopPage::DesktopPage() : InstallerPage(u"Desktop Installation", u"إختيار نوع التنصيب للحاسب الشخصي") {}

void DesktopPage::OnInitDialog() {
  AddStatic(ids::kTypeHeading, Place(10, 10, Width() - 20, 22), Pick(u"Choose the setup type :", u"اختيار طريقة التنصيب:"),
            true);
  AddRadio(ids::kDesktopComplete, Place(20, 40, Width() - 40, 24), Pick(u"&Complete", u"&كامل"));
  AddRadio(ids::kDesktopMinimum, Place(20, 70, Width() - 40, 24),
           Pick(u"&Minimum", u"&مضغوط (يلزم وجود الإسطوانة عند التشغيل)"));
  AddStatic(ids::kDesktopHint, Place(10, 104, Width() - 20, 40),
            Pick(u"Select install destination folder :", u"اختر نوع التنصيب الذي تفضله، ثم انقر فوق 'التالي' للمتابعة."));
  // The program-files folder of the PC; one level below it is made when
  // the installation starts.
  destination_ = ProgramFilesFolder(PcRoot()) / "Vorelith Sirwand";
  // A path reads left to right in both languages.
  const HWND box = CreateTextBox(window(), ids::kDestination, Place(10, 150, Width() - 110, 24), false, false);
  SetTextBoxText(box, Utf8ToUtf16(destination_.string()));
  AddButton(ids::kBrowse, Place(Width() - 90, 150, 80, 24), Pick(u"&Browse", u"&استعراض"));
  CheckRadio({ids::kDesktopComplete, ids::kDesktopMinimum}, ids::kDesktopMinimum);
}

// The page is reached from the system check, which leaves no button
// enabled; the user must still be able to go on.
void DesktopPage::OnSetActive() { sheet().SetWizardButtons(kWizBack | kWizNext); }

void DesktopPage::OnCommand(uint32_t id, uint32_t code) {
  if (code != BN_CLICKED) return;
  if (id == ids::kDesktopComplete || id == ids::kDesktopMinimum) {
    CheckRadio({ids::kDesktopComplete, ids::kDesktopMinimum}, id);
  } else if (id == ids::kBrowse && env().browse_for_folder) {
    if (const auto chosen = env().browse_for_folder(destination_)) {
      if (chosen->empty()) {
        MessageBox(u"Failed to get directory !", u"", kMbOk);
        return;
      }
      destination_ = *chosen;
      SetTextBoxText(GetDlgItem(window(), ids::kDestination), Utf8ToUtf16(destination_.string()));
    }
  }
}

int DesktopPage::OnWizardNext() {
  const int32_t type = IsDlgButtonChecked(window(), ids::kDesktopComplete) == BST_CHECKED ? installer::kInstallComplete
                                                                                          : installer::kInstallMinimum;
  const installer::DiskSpaceCheck check = installer::CheckDiskSpace(
      destination_, installer::RequiredDesktopSize(state(), type), Arabic(), env().pc_settings);
  if (!check.passed) {
    MessageBox(check.text, check.caption);
    return kStay;
  }
  state().desktopInstallType = type;
  state().destinationFolder = destination_.string();
  return kPcProgressPage;
}

int DesktopPage::OnWizardBack() { return kInstallTypePage; }

ProgressPage::ProgressPage(bool device) : InstallerPage(u"Setup Progress", u"تثبيت الملفات"), device_(device) {}

void ProgressPage::OnInitDialog() {
  AddStatic(ids::kProgressExplanation, Place(10, 10, Width() - 20, 50),
            Pick(u"Please wait untill setup wizard finish installing files.",
                 u"برجاء الانتظار حتي ينتهي المعالج من تثبيت الملفات."));
  AddStatic(ids::kStatus, Place(10, 70, Width() - 20, 50), u"Status");
  CreateProgressBar(window(), ids::kProgress, Place(10, 130, Width() - 20, 18));
}

void ProgressPage::OnSetActive() {
  sheet().SetWizardButtons(0);
  PostMessage(window(), WM_PAGE_RUN, 0, 0);
}

void ProgressPage::OnUserMessage(UINT message, WPARAM, LPARAM) {
  if (message != WM_PAGE_RUN || env().clock == nullptr) return;
  PageProgress progress(GetDlgItem(window(), ids::kStatus), GetDlgItem(window(), ids::kProgress));
  const std::atomic<bool> cancel{false};
  if (device_) {
    if (env().link == nullptr) return;
    progress.SetStep(2);
    installer::InstallDevicePrograms(state(), env().disc_folder, *env().link, *env().clock, progress, &cancel);
    sheet().SetActivePage(kFinishPage);
    return;
  }
  if (env().pc_registry == nullptr) return;
  const installer::PcProcessStarter start =
      env().start_pc_program ? env().start_pc_program : installer::PcProcessStarter(&installer::StartPcProgram);
  const int32_t code = installer::InstallPCPrograms(state(), env().disc_folder, *env().pc_registry, start,
                                                    *env().clock, progress, &cancel);
  sheet().SetActivePage(installer::DesktopDoneGoesToFinish(state(), code) ? kFinishPage : kProgressPage);
}

FinishPage::FinishPage() : InstallerPage(u"Finish", u"إنهاء") {}

void FinishPage::OnInitDialog() {
  const FinishTexts texts = FinishTextsFor(state().resultCode, Arabic());
  AddStatic(ids::kFinishHeading, Place(10, 20, Width() - 20, 30), texts.heading, true);
  AddStatic(ids::kFinishMessage, Place(10, 70, Width() - 20, 80), texts.message);
  const HWND cancel = WizardSheet::FindWindowByText(sheet().window(), Arabic() ? u"إلغاء" : u"Cancel");
  if (cancel != 0) EnableWindow(cancel, false);
  if (RestartWanted(state()) && env().link != nullptr) {
    // A failure here is not reported: the installation itself is done.
    if (env().link->Connect(installer::kConnectTimeoutMs) == ConnectResult::Up) {
      env().link->CreateProcess(kRestartProgram, kRestartCommand);
    }
    env().link->Disconnect();
  }
}

void FinishPage::OnSetActive() { sheet().SetWizardButtons(kWizFinish); }

bool FinishPage::OnWizardFinish() {
  if (const auto readme = ReadmeToOpen(state().resultCode, Arabic()); readme && env().open_document) {
    env().open_document(env().disc_folder / *readme);
  }
  return true;
}

}  // namespace sirwand::setupwizard
