#pragma once

// The input panel host of the driver host: the window "SipWndClass" that
// answers the panel's messages (platform/input_panel.h), the panel's window
// at the bottom of the screen, and the current input method in it.
//
// Making an input method current deselects the old one (hidden first when
// the panel shows), then loads, selects and, when the panel shows, shows the
// new one; the same one again is deselected and selected again. The new one
// is loaded before the old one goes, so a failed switch keeps the old one.
// The id of the current one is kept in HKLM `SOFTWARE\Sirwand\InputPanel`
// "CurrentIm" and taken again at the next start.
//
// An input method may ask for a switch from inside its own code (on this
// same thread, through the panel's messages, from a call of the host or from
// one of its windows): an object and library that are let go are only
// released and freed by ReleaseRetired, which the message loop calls between
// messages, when no code of theirs can be running.

#include "device/desktop_window.h"
#include <optional>
#include <vector>

#include "device/input_method_loader.h"
#include "device/panel_callback.h"
#include "device/text_field.h"
#include "platform/window_types.h"

namespace sirwand::device {

inline constexpr char16_t kPanelWindowClass[] = u"SipPanelWnd";
inline constexpr char16_t kInputPanelKey[] = u"SOFTWARE\\Sirwand\\InputPanel";
inline constexpr char16_t kCurrentImValue[] = u"CurrentIm";

class InputPanelHost {
 public:
  InputPanelHost();
  ~InputPanelHost();
  InputPanelHost(const InputPanelHost&) = delete;
  InputPanelHost& operator=(const InputPanelHost&) = delete;

  // Makes the text field and the panel, writes the keyboard as the default
  // input method, selects the remembered one (else the default, else the
  // keyboard), shows the panel, and makes the host window last. False when
  // the windows cannot be made.
  bool Start();
  // Deselects and unloads the current input method and takes the windows
  // down.
  void Stop();

  bool SetCurrent(const platform::CLSID& clsid);
  // Releases the objects and frees the libraries of input methods let go.
  void ReleaseRetired();
  void Show(bool on);
  std::optional<platform::CLSID> current() const;
  bool showing() const { return showing_; }
  platform::HWND panel() const { return panel_; }

 private:
  static platform::LRESULT HostProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                    platform::LPARAM lparam);
  platform::LRESULT OnMessage(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam);
  bool Activate(LoadedInputMethod loaded);
  void Retire();
  void LetGo(const LoadedInputMethod& loaded);
  void Place(platform::IInputMethod* object);
  void Remember(const platform::CLSID& clsid);

  DesktopWindow desktop_;
  TextField field_;
  PanelCallback callback_;
  platform::HWND host_window_ = 0;
  platform::HWND panel_ = 0;
  std::optional<LoadedInputMethod> current_;
  std::vector<LoadedInputMethod> retired_;
  bool showing_ = false;
};

}  // namespace sirwand::device
