#pragma once

// The nine pages of the installer's wizard (internal to setupwizard/).

#include <memory>
#include <optional>
#include <string>

#include "setupwizard/custom_selection.h"
#include "setupwizard/page_worker.h"
#include "setupwizard/setup_wizard.h"
#include "setupwizard/wizard_sheet.h"

namespace sirwand::setupwizard {

// What every page of the installer shares: its titles and the wizard.
class InstallerPage : public WizardPage {
 public:
  InstallerPage(std::u16string english_title, std::u16string arabic_title)
      : english_(std::move(english_title)), arabic_(std::move(arabic_title)) {}
  std::u16string Title() const override { return Arabic() ? arabic_ : english_; }

 protected:
  SetupWizard& wizard() const { return static_cast<SetupWizard&>(sheet()); }
  installer::WizardState& state() const { return wizard().state(); }
  WizardEnvironment& env() const { return wizard().environment(); }
  bool Arabic() const { return sheet().right_to_left(); }
  std::u16string Pick(std::u16string_view english, std::u16string_view arabic) const {
    return std::u16string(Arabic() ? arabic : english);
  }
  // The page's width.
  int32_t Width() const;

 private:
  std::u16string english_;
  std::u16string arabic_;
};

class StartPage final : public InstallerPage {
 public:
  StartPage();
  void OnInitDialog() override;
  void OnSetActive() override;
};

class LicensePage final : public InstallerPage {
 public:
  LicensePage();
  void OnInitDialog() override;
  void OnSetActive() override;
  void OnCommand(uint32_t id, uint32_t code) override;

 private:
  void UpdateButtons();
};

class SysCheckPage final : public InstallerPage {
 public:
  SysCheckPage();
  void OnInitDialog() override;
  void OnSetActive() override;
  void OnUserMessage(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) override;
};

class InstallTypePage final : public InstallerPage {
 public:
  InstallTypePage();
  void OnInitDialog() override;
  void OnSetActive() override;
  void OnCommand(uint32_t id, uint32_t code) override;
  int OnWizardNext() override;
  int OnWizardBack() override;
};

class CustomPage final : public InstallerPage {
 public:
  CustomPage();
  void OnInitDialog() override;
  void OnSetActive() override;
  void OnCommand(uint32_t id, uint32_t code) override;
  int OnWizardNext() override;

 private:
  void ShowChecks();
  std::unique_ptr<CustomSelection> selection_;
};

class DesktopPage final : public InstallerPage {
 public:
  DesktopPage();
  void OnInitDialog() override;
  void OnSetActive() override;
  void OnCommand(uint32_t id, uint32_t code) override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  std::filesystem::path destination_;
};

// The desktop and the device progress pages: a status line, a bar, and the
// worker, on a thread of its own, run once each time the page shows. Cancel
// while it runs stops the worker; the wizard ends once it has stopped.
class ProgressPage final : public InstallerPage {
 public:
  explicit ProgressPage(bool device);
  ~ProgressPage() override;
  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnCancelPressed() override;
  void OnUserMessage(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) override;

 private:
  void StartWorker();
  void WorkerDone();

  bool device_;
  StatusHandover status_;
  // Written by the worker as its last act; read after it has been joined.
  int32_t worker_code_ = installer::kResultSuccess;
  // Last: joined before the rest of the page goes away.
  PageWorker worker_;
};

class FinishPage final : public InstallerPage {
 public:
  FinishPage();
  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardFinish() override;
};

// A progress sink that writes into a page's status text and bar.
class PageProgress final : public installer::ProgressSink {
 public:
  PageProgress(platform::HWND status, platform::HWND bar) : status_(status), bar_(bar) {}
  void Status(std::u16string text) override;
  void SetBar(int position) override;
  void StepBar() override;
  void InformationSound() override {}
  void SetStep(int step) { step_ = step; }

 private:
  platform::HWND status_;
  platform::HWND bar_;
  int step_ = 15;
};

}  // namespace sirwand::setupwizard
