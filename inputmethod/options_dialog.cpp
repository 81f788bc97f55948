/*
 * Runs the modal options dialog and puts its outcome into effect. The dialog procedure sets the
 * slider from the stored settings and writes them back only on OK. RunOptionsDialog takes the
 * result 1 as the sign to reselect the input method.
 */
#include "inputmethod/options_dialog.h"

#include "inputmethod/im_ids.h"
#include "inputmethod/settings.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/input_panel.h"

namespace sirwand::inputmethod {
namespace {

intptr_t OptionsDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wparam,
                        platform::LPARAM /*lparam*/) {
  switch (message) {
    case platform::WM_INITDIALOG:
      // The slider has three positions, 0 to 2: the low word is the minimum, the high word the
      // maximum.
      platform::SendDlgItemMessage(dialog, kOptionsSlider, platform::TBM_SETRANGE, 1, platform::MAKELPARAM(0, 2));
      platform::SendDlgItemMessage(dialog, kOptionsSlider, platform::TBM_SETPOS, 1,
                                   SliderPosition(ReadRecognitionSettings()));
      return 1;
    case platform::WM_COMMAND:
      // The low word holds the control's id; the high word, a notification code, is masked off.
      if ((wparam & 0xFFFF) == static_cast<platform::WPARAM>(platform::IDOK)) {
        const auto position =
            static_cast<int>(platform::SendDlgItemMessage(dialog, kOptionsSlider, platform::TBM_GETPOS, 0, 0));
        // Stored before the dialog ends, so the reselection that follows reads the new values.
        WriteRecognitionSettings(SettingsOfSlider(position));
        platform::EndDialog(dialog, 1);
        return 1;
      }
      if ((wparam & 0xFFFF) == static_cast<platform::WPARAM>(platform::IDCANCEL)) {
        platform::EndDialog(dialog, -1);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

intptr_t RunOptionsDialog(platform::HINSTANCE instance) {
  const intptr_t result = platform::DialogBoxParam(instance, kOptionsDialog, 0, &OptionsDlgProc, 0);
  if (result != 1) return result;
  // The new options are read at selection: this input method, when it is
  // the panel's, is selected anew.
  platform::CLSID current;
  if (platform::SipGetCurrentIM(&current) && current == kArbImClassId) {
    platform::SipShowIM(platform::SIPF_OFF);
    platform::SipSetCurrentIM(&kArbImClassId);
    platform::SipShowIM(platform::SIPF_ON);
  }
  return result;
}

}  // namespace sirwand::inputmethod
