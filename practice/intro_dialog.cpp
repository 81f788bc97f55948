/*
 * Runs an introduction dialog and answers its commands, with registry reads behind two of its
 * decisions. DialogProc ties the window to its CIntroDlg object at WM_INITDIALOG and passes later
 * commands to OnCommand. The check box is filled from the registry when the dialog opens and
 * written back at each click, so closing the dialog saves nothing more. Confirming runs the
 * practice callback to its end before this dialog ends.
 */
#include "practice/intro_dialog.h"

#include "engine/core/registry_helpers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing_objects.h"
#include "platform/message_box.h"
#include "platform/process_start.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace sirwand::practice {

using namespace platform;

bool IsGuideEnabled() {
  uint8_t value = 0;
  uint32_t size = 1;
  if (!RegReadValue(RegRoot::CurrentUser, kVelmoraKey, kGuideValue, &value, &size)) return true;
  return value == 1;
}

void SetGuideEnabled(bool enabled) {
  const uint8_t value = enabled ? 1 : 0;
  RegWriteBinaryValue(RegRoot::CurrentUser, kVelmoraKey, kGuideValue, &value, 1);
}

bool IsDisplayRotated() {
  uint32_t angle = 0;
  uint32_t size = sizeof angle;
  if (!RegReadValue(RegRoot::LocalMachine, kRotationKey, kRotationValue, &angle, &size)) return false;
  return angle == 90 || angle == 270;
}

bool OpenUserGuide() { return CreateProcess(kHelpViewer, kHelpPage); }

CIntroDlg::CIntroDlg(HINSTANCE resources, PracticeRunner practice)
    : resources_(resources), practice_(std::move(practice)) {
  // The screen layer has no icons of windows: the icon is kept as the
  // picture it is, for the day it has.
  icon_ = LoadBitmap(resources_, kIntroIcon);
}

CIntroDlg::~CIntroDlg() {
  // The handle is kept after the window closes, so IsWindow decides whether there is still one to
  // destroy.
  if (dialog_ != 0 && IsWindow(dialog_)) DestroyWindow(dialog_);
  if (icon_ != nullptr) DeleteObject(icon_);
}

intptr_t CIntroDlg::DoModal() {
  return DialogBoxParam(resources_, kIntroTemplate, 0, &CIntroDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND CIntroDlg::Create() {
  return CreateDialogParam(resources_, kIntroTemplate, 0, &CIntroDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

intptr_t CIntroDlg::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, GWLP_USERDATA, lparam);
    auto* self = reinterpret_cast<CIntroDlg*>(lparam);
    // OnInitDialog works through dialog_, so the handle is stored before the call.
    self->dialog_ = dialog;
    return self->OnInitDialog() ? 1 : 0;
  }
  auto* self = reinterpret_cast<CIntroDlg*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  // Messages that come before WM_INITDIALOG find no stored pointer and are left unhandled.
  if (self == nullptr || self->dialog_ != dialog) return 0;
  if (message == WM_COMMAND) return self->OnCommand(wparam) ? 1 : 0;
  return 0;
}

bool CIntroDlg::OnInitDialog() {
  SetWindowText(dialog_, kIntroTitle);
  CheckDlgButton(dialog_, kGuideCheckBox, IsGuideEnabled() ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

void CIntroDlg::OnShowAtStartup() { SetGuideEnabled(IsDlgButtonChecked(dialog_, kGuideCheckBox) == BST_CHECKED); }

void CIntroDlg::OnUserGuide() {
  if (!OpenUserGuide()) MessageBox(u"The user guide could not be opened.");
}

bool CIntroDlg::OnCommand(WPARAM wparam) {
  // This test has to come first: the low word of 0x10000001 is 1, the value of IDOK, so the
  // general branch below would end the dialog without running the practice.
  if (wparam == kConfirmCommand) {
    if (!IsDisplayRotated() && practice_) practice_();
    EndDialog(dialog_, 0);
    return true;
  }
  const int id = static_cast<int>(wparam & 0xFFFF);
  const UINT code = static_cast<UINT>((wparam >> 16) & 0xFFFF);
  if (id == kGuideCheckBox && code == BN_CLICKED) {
    OnShowAtStartup();
    return true;
  }
  if (id == kUserGuideButton && code == BN_CLICKED) {
    OnUserGuide();
    return true;
  }
  // The framework's handling: OK and Cancel end the dialog.
  if (id == IDOK || id == IDCANCEL) {
    EndDialog(dialog_, id);
    return true;
  }
  return false;
}

}  // namespace sirwand::practice
