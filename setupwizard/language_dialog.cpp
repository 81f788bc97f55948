/*
 * Asks for the setup language in a modal dialog built in memory and turns its end code into an
 * optional Arabic flag. The data of one run lives on the stack of the calling function, reaches
 * the dialog procedure as the creation parameter and is kept in the window's user data. A splash
 * that is up hides the dialog through posted messages until WM_LANGDLG_ACTIVATE brings it back.
 */
#include "setupwizard/language_dialog.h"

#include <memory>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/splash.h"
#include "setupwizard/startup.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

// Posted by the dialog to itself at initialisation: hides it behind a splash
// that is up. Being posted, it runs after the dialog was first shown and
// before the splash's own WM_LANGDLG_ACTIVATE (posted seconds later), so the
// dialog cannot end up hidden with nothing left to show it.
constexpr UINT WM_LANGDLG_HIDE = WM_USER + 0x111;

// The options are borrowed from the caller; the splash is owned here, so it outlives the message
// that creates it.
struct DialogData {
  const LanguageDialogOptions* options = nullptr;
  std::unique_ptr<Splash> splash;
};

intptr_t LanguageProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  switch (message) {
    case WM_INITDIALOG: {
      // The user data is not set before this message, so the pointer has to come from lparam here.
      data = reinterpret_cast<DialogData*>(lparam);
      SetWindowLongPtr(dialog, GWLP_USERDATA, lparam);
      CheckDlgButton(dialog, kEnglishChoice, BST_CHECKED);
      if (!data->options->arabic_allowed) EnableWindow(GetDlgItem(dialog, kArabicChoice), false);
      if (!data->options->splash_bitmap.empty()) {
        data->splash = std::make_unique<Splash>(data->options->splash_bitmap, SplashTimer::kTimeoutMs, dialog,
                                                nullptr, data->options->splash_suppressed);
        // Hide only for a splash that is really shown; otherwise the dialog would wait for an
        // activation with no splash to send it.
        if (data->splash->shown()) PostMessage(dialog, WM_LANGDLG_HIDE, 0, 0);
      }
      return 1;
    }
    case WM_LANGDLG_HIDE:
      ShowWindow(dialog, SW_HIDE);
      return 1;
    case WM_LANGDLG_ACTIVATE:
      ShowWindow(dialog, SW_SHOW);
      SetForegroundWindow(dialog);
      SetFocus(GetDlgItem(dialog, kEnglishChoice));
      return 1;
    case WM_COMMAND: {
      const int id = static_cast<int>(wparam & 0xFFFF);
      if (id == kEnglishChoice || id == kArabicChoice) {
        // The two check boxes act as one choice: both are set from the id clicked, so one is
        // always checked, even when the checked one is clicked again.
        CheckDlgButton(dialog, kEnglishChoice, id == kEnglishChoice ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kArabicChoice, id == kArabicChoice ? BST_CHECKED : BST_UNCHECKED);
        return 1;
      }
      if (id == IDOK) {
        // End codes: 1 for Arabic, 0 for English.
        EndDialog(dialog, IsDlgButtonChecked(dialog, kArabicChoice) == BST_CHECKED ? 1 : 0);
        return 1;
      }
      if (id == IDCANCEL) {
        // A code outside 0 and 1, which RunLanguageDialog reports as no choice.
        EndDialog(dialog, -1);
        return 1;
      }
      return 0;
    }
    default:
      (void)data;
      return 0;
  }
}

DialogTemplate LanguageTemplate() {
  DialogTemplate dialog;
  dialog.width = 160;
  dialog.height = 96;
  dialog.caption = u"Select Language";
  dialog.font_points = 9;
  auto add = [&](ControlKind kind, uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h, std::u16string text) {
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.x = x;
    control.y = y;
    control.width = w;
    control.height = h;
    control.text = std::move(text);
    dialog.controls.push_back(control);
  };
  // The label has id 0 because nothing looks it up; the other ids are the ones LanguageProc tests.
  add(ControlKind::kStatic, 0, 10, 8, 140, 12, u"Choose Setup language:");
  add(ControlKind::kCheckBox, kEnglishChoice, 20, 26, 120, 14, u"&English");
  add(ControlKind::kCheckBox, kArabicChoice, 20, 44, 120, 14, u"&Arabic");
  add(ControlKind::kButton, IDOK, 55, 70, 50, 16, u"OK");
  return dialog;
}

}  // namespace

std::optional<bool> RunLanguageDialog(const LanguageDialogOptions& options) {
  DialogData data;
  data.options = &options;
  const intptr_t result =
      DialogBoxIndirectParam(LanguageTemplate(), 0, &LanguageProc, reinterpret_cast<LPARAM>(&data));
  data.splash.reset();
  if (result != 0 && result != 1) return std::nullopt;
  return result == 1;
}

}  // namespace sirwand::setupwizard
