// sirwand-setup: the desktop installer. It runs from the installation disc
// (its current folder, or --disc DIR) on the desktop screen of the PC folder
// (SIRWAND_PC): decides the language, shows the language dialog or the
// splash, and runs the wizard.
//
//   sirwand-setup [--disc DIR] [/nologo | -nologo] ...
//   sirwand-setup --view FILE     (the readme viewer that Finish starts)

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "installer/wizard_state.h"
#include "platform/bmp_file.h"
#include "platform/drawing_objects.h"
#include "platform/message_box.h"
#include "platform/pc_folder.h"
#include "platform/remote_device.h"
#include "platform/screen_side.h"
#include "platform/utf.h"
#include "platform/wait_clock.h"
#include "setupwizard/document_viewer.h"
#include "setupwizard/folder_picker.h"
#include "setupwizard/language_dialog.h"
#include "setupwizard/setup_wizard.h"
#include "setupwizard/splash.h"
#include "setupwizard/startup.h"

namespace {

using namespace sirwand;

// The watermark bitmaps ship on the disc beside the program, named by their
// resource number.
platform::HBITMAP LoadWatermark(const std::filesystem::path& disc, uint32_t resource) {
  std::string error;
  const auto dib = platform::ReadBmpFile(disc / ("Watermark" + std::to_string(resource) + ".bmp"), &error);
  return dib ? platform::CreateDibBitmap(*dib) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  // The document viewer that Finish starts for the readme.
  if (parameters.size() == 2 && parameters[0] == "--view") {
    platform::UseDesktopScreen(platform::PcRoot());
    return setupwizard::ViewDocument(parameters[1], platform::ReadPcSettings().ansiCodePage);
  }
  std::filesystem::path disc = std::filesystem::current_path();
  for (size_t i = 0; i + 1 < parameters.size(); ++i) {
    if (parameters[i] == "--disc") {
      disc = std::filesystem::absolute(parameters[i + 1]);
      parameters.erase(parameters.begin() + static_cast<std::ptrdiff_t>(i),
                       parameters.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      break;
    }
  }
  platform::UseDesktopScreen(platform::PcRoot());
  const platform::PcSettings pc = platform::ReadPcSettings();
  const auto switches = setupwizard::ParseSwitches(parameters);
  const bool no_splash = setupwizard::SplashSuppressed(switches);

  const setupwizard::LanguageDecision language = setupwizard::DecideLanguage(
      pc, pc.locale.empty() ? std::nullopt : std::optional<std::string>(pc.locale));
  if (language.end) return 0;

  std::atomic<bool> wizard_exists{false};
  std::unique_ptr<setupwizard::Splash> splash;
  bool arabic = false;
  if (language.ask) {
    setupwizard::LanguageDialogOptions options;
    options.arabic_allowed = language.arabic_allowed;
    options.splash_bitmap = disc / "splash.bmp";
    options.splash_suppressed = no_splash;
    const auto choice = setupwizard::RunLanguageDialog(options);
    if (!choice) return 0;
    arabic = *choice;
  } else {
    splash = std::make_unique<setupwizard::Splash>(disc / "splash.bmp", setupwizard::SplashTimer::kTimeoutMs, 0,
                                                   &wizard_exists, no_splash);
  }

  installer::WizardState state;
  std::string error;
  const auto script = installer::CSetupScript::Load(disc, &error);
  if (!script) {
    wizard_exists = true;  // nothing follows: the splash may go
    platform::MessageBox(platform::Utf8ToUtf16(error), u"Vorelith Sirwand");
    return 1;
  }
  state.script = *script;
  state.ResetForScript();
  state.arabic = arabic;
  state.ansiCodePage = pc.ansiCodePage;

  platform::RealWaitClock clock;
  platform::FolderDeviceLink link(platform::LinkedDeviceFolder(pc, platform::PcRoot()), &clock);
  const auto registry = platform::OpenPcRegistry();

  setupwizard::WizardEnvironment env;
  env.disc_folder = disc;
  env.link = &link;
  env.pc_registry = registry.get();
  env.clock = &clock;
  env.pc_settings = pc;
  // The shell's open action: the viewer runs as a program of its own, so
  // that it stays open when the wizard ends.
  env.open_document = [](const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !setupwizard::StartDocumentViewer(self, path)) {
      platform::MessageBox(u"Cannot open the document \"" + platform::Utf8ToUtf16(path.filename().string()) + u"\".",
                           u"Vorelith Sirwand");
    }
  };
  // The folder browser: the PC folder is the desktop's whole file system.
  env.browse_for_folder = [arabic](const std::filesystem::path& current) {
    setupwizard::FolderPicker picker(platform::PcRoot(), current, u"Choose Folder for Install:", arabic);
    return picker.Run();
  };

  const platform::HBITMAP watermark = LoadWatermark(disc, setupwizard::WatermarkResource(arabic, pc.bitsPerPixel));
  int code = 0;
  {
    setupwizard::SetupWizard wizard(state, std::move(env), watermark);
    if (!wizard.Create()) return 1;
    wizard_exists = true;
    code = wizard.Run();
  }
  splash.reset();
  if (watermark != nullptr) platform::DeleteObject(watermark);
  return code < 0 ? 1 : 0;
}
