#pragma once

// Dialog templates in a text form that a person edits:
//
//   # the introduction screen
//   dialog 137 156                    width and height in dialog units
//   caption "مساعدة"
//   font 8                            points of the system font
//   options ok-button full-screen     a title-bar OK button; made full screen
//   static 1015 10 5 120 45 right "text"
//   button 1014 10 75 60 15 "label"
//   checkbox 1009 43 132 87 18 right multiline "label"
//   groupbox 0 0 125 137 31 ""
//   bitmap 1004 10 6 15 13 ""
//   slider 204 10 30 117 20 ""
//
// A control line is: kind, id, x, y, width, height (dialog units), any
// flags (left, center, right, multiline, hidden), and the text in double
// quotes (\n, \" and \\ escaped). Texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::platform {

enum class ControlKind { kStatic, kButton, kCheckBox, kGroupBox, kBitmap, kSlider };

struct ControlTemplate {
  ControlKind kind = ControlKind::kStatic;
  uint32_t id = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool center = false;
  bool right = false;
  bool multiline = false;
  bool hidden = false;
  std::u16string text;
};

struct DialogTemplate {
  int32_t width = 0, height = 0;
  std::u16string caption;
  int32_t font_points = 8;
  bool ok_button = false;
  bool full_screen = false;
  std::vector<ControlTemplate> controls;
};

// Most controls one template may hold.
inline constexpr size_t kMaxTemplateControls = 256;

// Parses a template; false with `error` naming the line on a malformed one.
bool ParseDialogTemplate(std::string_view text, DialogTemplate* out, std::string* error);

}  // namespace sirwand::platform
