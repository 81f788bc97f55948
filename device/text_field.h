#pragma once

// The text field that the driver host shows above the input panel: a window
// of class "SirwandTextField" holding what the input method types, drawn
// right to left with a caret. Its title is always its text, so any program
// of the device reads the content with GetWindowText.

#include <string_view>

#include "device/text_field_model.h"
#include "platform/screen_types.h"

namespace sirwand::device {

inline constexpr char16_t kTextFieldClass[] = u"SirwandTextField";

class TextField {
 public:
  TextField() = default;
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  // Makes the window on the calling thread at its place above the panel,
  // shown and focused.
  bool Create();
  platform::HWND window() const { return window_; }
  const TextFieldModel& model() const { return model_; }

  void Insert(std::u16string_view text);
  void Key(uint8_t virtual_key);
  void Character(char16_t c);

 private:
  static platform::LRESULT WindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                      platform::LPARAM lparam);
  void Changed();
  void Paint();

  platform::HWND window_ = 0;
  platform::HFONT font_ = nullptr;
  TextFieldModel model_;
};

}  // namespace sirwand::device
