#pragma once

// The practice program's introduction screen (template 130): a short text,
// the user guide's button, and the check box of the input method's
// first-use guide. Confirming it runs the practice dialog, unless the
// screen is turned sideways, and then ends it.

#include <cstdint>
#include <functional>

#include "platform/screen_types.h"

namespace sirwand::practice {

inline constexpr uint32_t kIntroTemplate = 130;
inline constexpr uint32_t kIntroIcon = 128;
inline constexpr int kGuideCheckBox = 1009;
inline constexpr int kUserGuideButton = 1014;
// The title bar's OK button: identifier 1 with the notification 0x1000.
inline constexpr platform::WPARAM kConfirmCommand = 0x10000001;

inline constexpr char16_t kVelmoraKey[] = u"SOFTWARE\\Vorelith\\Velmora";
inline constexpr char16_t kGuideValue[] = u"IMGuide";
inline constexpr char16_t kRotationKey[] = u"System\\GDI\\Rotation";
inline constexpr char16_t kRotationValue[] = u"Angle";
inline constexpr char16_t kHelpViewer[] = u"\\Windows\\iexplore.exe";
inline constexpr char16_t kHelpPage[] = u"\\Program Files\\Vorelith\\Velmora\\Help\\Sirwand.htm";
inline constexpr char16_t kIntroTitle[] = u"الإصدار 1.2";

// The input method shows its first-use guide: "IMGuide" missing, unreadable
// or 1.
bool IsGuideEnabled();
// Writes "IMGuide" as one byte, 1 or 0.
void SetGuideEnabled(bool enabled);
// The screen is turned by 90 or 270 degrees.
bool IsDisplayRotated();
// Starts the help viewer on the user guide; false when it cannot start.
bool OpenUserGuide();

class CIntroDlg {
 public:
  // Runs the practice dialog (the program's: CPracticeDlg modal).
  using PracticeRunner = std::function<void()>;

  CIntroDlg(platform::HINSTANCE resources, PracticeRunner practice);
  ~CIntroDlg();
  CIntroDlg(const CIntroDlg&) = delete;
  CIntroDlg& operator=(const CIntroDlg&) = delete;

  // Runs modally; what the dialog ended with.
  intptr_t DoModal();
  // The same beside the program's other windows (tests).
  platform::HWND Create();
  platform::HWND Window() const { return dialog_; }

  bool OnInitDialog();
  void OnShowAtStartup();
  void OnUserGuide();
  // True when the command was handled here.
  bool OnCommand(platform::WPARAM wparam);

 private:
  static intptr_t DialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam);

  platform::HINSTANCE resources_;
  PracticeRunner practice_;
  platform::HWND dialog_ = 0;
  platform::HBITMAP icon_ = nullptr;
};

}  // namespace sirwand::practice
