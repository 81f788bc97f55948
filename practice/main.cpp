// The practice program as a device program ("\Windows\VlmrRcgnHlp.exe"):
// the introduction screen as its main window, the practice dialog when the
// user confirms it, and the end of the program when the introduction closes.
// Its resources lie in "\Windows\VlmrRcgnHlp.res".

#include "platform/device_folder.h"
#include "platform/resources.h"
#include "practice/intro_dialog.h"
#include "practice/practice_dialog.h"

namespace {

using namespace sirwand;

// The application's start-up: the introduction dialog runs modally, then the
// program ends (the start-up reports false: no message loop of its own).
bool InitInstance() {
  const auto folder = platform::ResolveDevicePath(u"\\Windows\\VlmrRcgnHlp.res");
  const platform::HINSTANCE resources = platform::LoadResourceFolder(folder ? *folder : std::filesystem::path());
  practice::CIntroDlg intro(resources, [resources] {
    practice::CPracticeDlg dialog(resources);
    dialog.DoModal();
  });
  intro.DoModal();
  return false;
}

}  // namespace

int main() {
  InitInstance();
  return 0;
}
