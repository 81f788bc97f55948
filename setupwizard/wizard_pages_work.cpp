// The pages that do the work: system check, desktop destination, the two
// progress pages, and the finish page.

#include <atomic>

#include "installer/device_install.h"
#include "installer/installer_texts.h"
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
  CreateProgressBar(window(), ids::kProgress, Place(10, 130, Width() - 20, 18), Arabic());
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
    // While the browser is open the sheet cannot move on, be cancelled or
    // open a second browser; its buttons come back as they were.
    const uint32_t buttons = sheet().wizard_buttons();
    const HWND cancel = sheet().Button(kCancelButton);
    const HWND browse = GetDlgItem(window(), ids::kBrowse);
    const bool cancel_enabled = IsWindowEnabled(cancel);
    sheet().SetWizardButtons(0);
    EnableWindow(cancel, false);
    EnableWindow(browse, false);
    const auto chosen = env().browse_for_folder(destination_);
    EnableWindow(browse, true);
    EnableWindow(cancel, cancel_enabled);
    sheet().SetWizardButtons(buttons);
    if (chosen) {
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

namespace {
// Both progress pages step their bar by 2.
constexpr int32_t kProgressStep = 2;
}  // namespace

ProgressPage::ProgressPage(bool device) : InstallerPage(u"Setup Progress", u"تثبيت الملفات"), device_(device) {}

void ProgressPage::OnInitDialog() {
  AddStatic(ids::kProgressExplanation, Place(10, 10, Width() - 20, 50),
            Pick(u"Please wait untill setup wizard finish installing files.",
                 u"برجاء الانتظار حتي ينتهي المعالج من تثبيت الملفات."));
  AddStatic(ids::kStatus, Place(10, 70, Width() - 20, 50), u"Status");
  CreateProgressBar(window(), ids::kProgress, Place(10, 130, Width() - 20, 18), Arabic());
}

ProgressPage::~ProgressPage() {
  // The worker holds the shared state, the link and the registry: it stops
  // and ends before the page (and the wizard above it) goes away.
  worker_.RequestCancel();
  worker_.Join();
}

void ProgressPage::OnSetActive() {
  sheet().SetWizardButtons(0);
  PostMessage(window(), WM_PAGE_START, 0, 0);
}

bool ProgressPage::OnCancelPressed() {
  if (!worker_.running()) return true;
  worker_.RequestCancel();
  // Pressed once is enough: the wizard ends when the worker has stopped.
  EnableWindow(sheet().Button(kCancelButton), false);
  SetWindowText(GetDlgItem(window(), ids::kStatus), installer::texts::kCancelling.Pick(Arabic()));
  return false;
}

void ProgressPage::StartWorker() {
  if (sheet().ended() || worker_.running() || env().clock == nullptr) return;
  if (device_ ? env().link == nullptr : env().pc_registry == nullptr) return;
  // The worker gets copies of what it uses from the environment and the
  // page's window by handle; the page thread leaves the shared state, the
  // link and the registry alone until WM_PAGE_DONE has come.
  installer::WizardState& state = this->state();
  const HWND page = window();
  const std::filesystem::path disc = env().disc_folder;
  platform::WaitClock* clock = env().clock;
  platform::DeviceLink* link = env().link;
  platform::RegistryStore* registry = env().pc_registry;
  const installer::PcProcessStarter start =
      env().start_pc_program ? env().start_pc_program : installer::PcProcessStarter(&installer::StartPcProgram);
  const bool device = device_;
  worker_code_ = installer::kResultSuccess;
  worker_.Start([this, &state, page, disc, clock, link, registry, start, device](const std::atomic<bool>* cancel) {
    PostedProgress progress(page, status_);
    const int32_t code = device ? installer::InstallDevicePrograms(state, disc, *link, *clock, progress, cancel)
                                : installer::InstallPCPrograms(state, disc, *registry, start, *clock, progress, cancel);
    worker_code_ = code;
    PostMessage(page, WM_PAGE_DONE, 0, 0);
  });
}

void ProgressPage::WorkerDone() {
  if (!worker_.running()) return;
  worker_.Join();
  if (worker_.cancel_requested()) {
    // The user asked to leave. What was installed before the stop stays
    // installed (as after a failure); a new run detects it.
    sheet().EndWizard(2);
    return;
  }
  if (device_) {
    sheet().SetActivePage(kFinishPage);
    return;
  }
  sheet().SetActivePage(installer::DesktopDoneGoesToFinish(state(), worker_code_) ? kFinishPage : kProgressPage);
}

void ProgressPage::OnUserMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAGE_START:
      UpdateWindow(window());
      StartWorker();
      return;
    case WM_PAGE_REFRESH: {
      const HWND status = GetDlgItem(window(), ids::kStatus);
      SetWindowText(status, status_.Take());
      UpdateWindow(status);
      return;
    }
    case WM_PAGE_BAR: {
      const HWND bar = GetDlgItem(window(), ids::kProgress);
      if (wparam == kBarStep) {
        ProgressStep(bar, kProgressStep);
      } else {
        ProgressSetPosition(bar, static_cast<int32_t>(lparam));
      }
      return;
    }
    case WM_PAGE_DONE:
      WorkerDone();
      return;
    default:
      return;
  }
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
