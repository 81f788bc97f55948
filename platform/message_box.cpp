/*
 * Shows a modal box built from a dialog template, or writes its text to standard error when there
 * is no display or the dialog gives no positive answer. The tapped button's id travels from the
 * dialog procedure through EndDialog back to the caller.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/dialogs.h"
#include "platform/screen_shot.h"
#include "platform/utf.h"

namespace sirwand::platform {
namespace {

constexpr uint32_t kTextId = 0xFFFF;

intptr_t MessageBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  // The high word of wparam is the notification and the low word the control's id, which becomes
  // the dialog's result.
  if (message == WM_COMMAND && (wparam >> 16) == BN_CLICKED) {
    EndDialog(dialog, static_cast<intptr_t>(wparam & 0xFFFF));
    return 1;
  }
  return 0;
}

int ShowOnScreen(std::u16string_view text, std::u16string_view caption, uint32_t type) {
  DialogTemplate dialog;
  dialog.width = 130;
  dialog.height = 80;
  dialog.caption = caption.empty() ? std::u16string(u"Error") : std::u16string(caption);
  ControlTemplate body;
  body.kind = ControlKind::kStatic;
  body.id = kTextId;
  body.x = 5;
  body.y = 5;
  body.width = 120;
  body.height = 50;
  body.center = true;
  body.multiline = true;
  body.text = std::u16string(text);
  dialog.controls.push_back(body);
  struct Button {
    int id;
    const char16_t* label;
  };
  std::vector<Button> buttons;
  // Type 0x34, an icon with Yes and No, masks to 0x4. Sets other than the two tested below get a
  // single OK.
  const uint32_t button_set = type & kMbButtonMask;  // the icon bits choose no buttons
  if (button_set == kMbYesNo) {
    buttons = {{kIdYes, u"Yes"}, {kIdNo, u"No"}};
  } else if (button_set == kMbOkCancel) {
    buttons = {{kIdOk, u"OK"}, {kIdCancel, u"Cancel"}};
  } else {
    buttons = {{kIdOk, u"OK"}};
  }
  const int32_t width = 40, gap = 10;
  // Centres the row; the last button has no gap after it, hence the added one. Two buttons start
  // at (130 - 100 + 10) / 2 = 20 and 70, a single one at 45.
  int32_t x = (dialog.width - static_cast<int32_t>(buttons.size()) * (width + gap) + gap) / 2;
  for (const auto& b : buttons) {
    ControlTemplate button;
    button.kind = ControlKind::kButton;
    button.id = static_cast<uint32_t>(b.id);
    button.x = x;
    button.y = 60;
    button.width = width;
    button.height = 14;
    button.text = b.label;
    dialog.controls.push_back(button);
    x += width + gap;
  }
  return static_cast<int>(DialogBoxIndirectParam(dialog, 0, &MessageBoxProc, 0));
}

}  // namespace

int MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
  if (IsDisplayAttached()) {
    // The button ids are all positive, so zero or less means that no button was chosen and the
    // text goes to standard error.
    const int answer = ShowOnScreen(text, caption, type);
    // A box that could not be shown still says what it had to say.
    if (answer > 0) return answer;
  }
  std::string line;
  if (!caption.empty()) line = Utf16ToUtf8(caption) + ": ";
  line += Utf16ToUtf8(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return kIdOk;
}

}  // namespace sirwand::platform
