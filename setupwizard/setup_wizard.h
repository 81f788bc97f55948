#pragma once

// The installer's wizard: a property sheet of nine pages over the shared
// installer state. The pages, in order: welcome, licence, system check,
// setup type, custom, desktop installation, desktop progress, device
// installation, finish. In Arabic mode every text is Arabic and the layout is
// mirrored, with Back and Next renamed and exchanged.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "installer/desktop_install.h"
#include "installer/wizard_state.h"
#include "platform/pc_folder.h"
#include "platform/registry.h"
#include "platform/remote_device.h"
#include "platform/wait_clock.h"
#include "setupwizard/wizard_sheet.h"

namespace sirwand::setupwizard {

// Page indexes.
enum PageIndex : int {
  kStartPage = 0,
  kLicensePage,
  kSysCheckPage,
  kInstallTypePage,
  kCustomPage,
  kDesktopPage,
  kPcProgressPage,
  kProgressPage,
  kFinishPage,
};

// Control ids of the pages.
namespace ids {
inline constexpr uint32_t kWelcomeText = 1031;
inline constexpr uint32_t kLicenseHeading = 1020;
inline constexpr uint32_t kAgreement = 1006;
inline constexpr uint32_t kAccept = 1007;
inline constexpr uint32_t kStatus = 1003;
inline constexpr uint32_t kProgress = 1008;
inline constexpr uint32_t kCheckExplanation = 1021;
inline constexpr uint32_t kProgressExplanation = 1022;
inline constexpr uint32_t kTypeHeading = 1019;
inline constexpr uint32_t kComplete = 1004;
inline constexpr uint32_t kCustom = 1005;
inline constexpr uint32_t kTypeHint = 1018;
inline constexpr uint32_t kCustomHint = 1029;
inline constexpr uint32_t kProgramList = 1036;
inline constexpr uint32_t kDescription = 1030;
inline constexpr uint32_t kDestination = 1032;
inline constexpr uint32_t kBrowse = 1033;
inline constexpr uint32_t kDesktopHint = 1034;
inline constexpr uint32_t kDesktopComplete = 1004;
inline constexpr uint32_t kDesktopMinimum = 1005;
inline constexpr uint32_t kFinishHeading = 1010;
inline constexpr uint32_t kFinishMessage = 1009;
}  // namespace ids

// Messages of the pages, posted to the page's window: the page starts its
// worker, shows the status line the worker handed over, leaves once the
// worker has finished, runs the system check; the bar's moves (kBarSet or
// kBarStep in the word parameter) come from the worker too.
inline constexpr platform::UINT WM_PAGE_START = 0x8001;
inline constexpr platform::UINT WM_PAGE_REFRESH = 0x8002;
inline constexpr platform::UINT WM_PAGE_DONE = 0x8003;
inline constexpr platform::UINT WM_SYSCHECK_RUN = 0x8004;
inline constexpr platform::UINT WM_PAGE_BAR = 0x8006;

// What the wizard works with, besides its state.
struct WizardEnvironment {
  std::filesystem::path disc_folder;  // the installer's current folder
  platform::DeviceLink* link = nullptr;
  platform::RegistryStore* pc_registry = nullptr;
  platform::WaitClock* clock = nullptr;
  platform::PcSettings pc_settings;
  installer::PcProcessStarter start_pc_program;
  // The shell's open action on a document of the disc.
  std::function<void(const std::filesystem::path&)> open_document;
  // The folder browser: the folder chosen, starting from `current`; nullopt
  // when the user cancels.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& current)> browse_for_folder;
};

class SetupWizard : public WizardSheet {
 public:
  // The sheet's caption.
  static constexpr char16_t kCaption[] = u"Vorelith Sirwand";

  SetupWizard(installer::WizardState& state, WizardEnvironment environment, platform::HBITMAP watermark);

  installer::WizardState& state() const { return state_; }
  WizardEnvironment& environment() { return environment_; }

  // Arabic mode: renamed buttons, Back and Next exchanged.
  void OnInitDialog() override;

 private:
  installer::WizardState& state_;
  WizardEnvironment environment_;
};

// The licence agreement in the wizard's language.
std::u16string AgreementText(bool arabic);

}  // namespace sirwand::setupwizard
