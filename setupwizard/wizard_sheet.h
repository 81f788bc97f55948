#pragma once

// A wizard-style property sheet on the screen layer: a captioned window with
// the pages' area, a watermark on the pages' outer side, and the buttons
// Back, Next, Finish, Cancel and Help along the bottom. Each page is a child
// window made when it is first shown; the page decides in its handlers
// which page comes next. A sheet with a right-to-left layout is mirrored:
// the watermark, the buttons and every control of the pages change sides.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_types.h"

namespace sirwand::setupwizard {

// Button ids of the sheet.
inline constexpr uint32_t kBackButton = 0x3023;
inline constexpr uint32_t kNextButton = 0x3024;
inline constexpr uint32_t kFinishButton = 0x3025;
inline constexpr uint32_t kCancelButton = 2;
inline constexpr uint32_t kHelpButton = 9;

// Which buttons a page enables.
inline constexpr uint32_t kWizBack = 0x1;
inline constexpr uint32_t kWizNext = 0x2;
inline constexpr uint32_t kWizFinish = 0x4;

// What the sheet's window measures.
inline constexpr int32_t kSheetWidth = 500;
inline constexpr int32_t kSheetHeight = 380;
inline constexpr int32_t kWatermarkWidth = 164;
inline constexpr int32_t kButtonBarHeight = 44;

class WizardSheet;

class WizardPage {
 public:
  // Where a handler sends the wizard.
  static constexpr int kStay = -1;
  static constexpr int kDefault = -2;

  virtual ~WizardPage() = default;

  // The page's title, shown in the sheet's caption while it is active.
  virtual std::u16string Title() const = 0;
  // Makes the page's controls (once, when the page is first shown).
  virtual void OnInitDialog() {}
  virtual void OnSetActive() {}
  // The page to go to: a page index, kStay, or kDefault (the next or the
  // previous page).
  virtual int OnWizardNext() { return kDefault; }
  virtual int OnWizardBack() { return kDefault; }
  // Finish pressed: true lets the wizard end.
  virtual bool OnWizardFinish() { return true; }
  // Cancel pressed: true lets the wizard end now; a page whose work must
  // stop first answers false and ends the wizard itself once it has.
  virtual bool OnCancelPressed() { return true; }
  virtual void OnCommand(uint32_t /*id*/, uint32_t /*code*/) {}
  // Messages of the wizard's own range (WM_USER and above) sent or posted to
  // the page's window.
  virtual void OnUserMessage(platform::UINT /*message*/, platform::WPARAM /*wparam*/, platform::LPARAM /*lparam*/) {}

  platform::HWND window() const { return window_; }
  WizardSheet& sheet() const { return *sheet_; }

  // A control of the page at a place given for a left-to-right layout (page
  // client coordinates); mirrored in a right-to-left sheet.
  platform::RECT Place(int32_t x, int32_t y, int32_t width, int32_t height) const;
  platform::HWND AddStatic(uint32_t id, platform::RECT place, std::u16string_view text, bool bold = false);
  platform::HWND AddButton(uint32_t id, platform::RECT place, std::u16string_view text);
  platform::HWND AddCheckBox(uint32_t id, platform::RECT place, std::u16string_view text);
  // A radio button: a check box that the page keeps exclusive in its group.
  platform::HWND AddRadio(uint32_t id, platform::RECT place, std::u16string_view text);
  void CheckRadio(const std::vector<uint32_t>& group, uint32_t checked);

 private:
  friend class WizardSheet;
  WizardSheet* sheet_ = nullptr;
  platform::HWND window_ = 0;
  bool initialised_ = false;
};

class WizardSheet {
 public:
  WizardSheet(std::u16string caption, std::vector<std::unique_ptr<WizardPage>> pages, bool right_to_left,
              platform::HBITMAP watermark);
  ~WizardSheet();
  WizardSheet(const WizardSheet&) = delete;
  WizardSheet& operator=(const WizardSheet&) = delete;

  // Makes the sheet's window and shows the first page. False when the
  // window cannot be made.
  bool Create();
  // Runs the sheet modally (Create first when needed) until EndWizard;
  // returns its code.
  int Run();

  platform::HWND window() const { return window_; }
  bool right_to_left() const { return rtl_; }
  bool ended() const { return ended_; }
  int end_code() const { return end_code_; }
  platform::HFONT font() const { return font_; }
  platform::HFONT bold_font() const { return bold_font_; }

  size_t page_count() const { return pages_.size(); }
  WizardPage& page(size_t index) const { return *pages_[index]; }
  // The active page's index.
  size_t active() const { return active_; }

  void SetWizardButtons(uint32_t flags);
  uint32_t wizard_buttons() const { return buttons_; }
  // As if the user pressed a button (kBackButton, kNextButton, ...).
  void PressButton(uint32_t id);
  void SetActivePage(size_t index);
  void EndWizard(int code);
  platform::HWND Button(uint32_t id) const;

  // Called by the sheet's creation between the mirrored layout and the
  // pages: a hook for the owner (the renamed buttons of Arabic mode).
  virtual void OnInitDialog() {}

  // The window itself when its text equals the caption exactly, else the
  // first match among its children, depth first in their order; 0 when none.
  static platform::HWND FindWindowByText(platform::HWND window, std::u16string_view caption);

  // The sheet's window procedure (internal).
  static platform::LRESULT SheetProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
  static platform::LRESULT PageProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

 private:
  void ShowPage(size_t index);
  void Paint();
  platform::RECT PageArea() const;

  std::u16string caption_;
  std::vector<std::unique_ptr<WizardPage>> pages_;
  bool rtl_ = false;
  platform::HBITMAP watermark_ = nullptr;
  platform::HWND window_ = 0;
  platform::HFONT font_ = nullptr;
  platform::HFONT bold_font_ = nullptr;
  size_t active_ = 0;
  uint32_t buttons_ = 0;
  bool ended_ = false;
  int end_code_ = 0;
};

}  // namespace sirwand::setupwizard
