// Dialog templates, resources by id, and dialogs with their controls driven
// by the pen as a user drives them.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialogs.h"
#include "platform/pen_input.h"
#include "platform/resources.h"
#include "tests/platform/screen_support.h"

namespace sirwand::platform {
namespace {

using testing::ScreenPixel;

TEST(DialogTemplateTest, ReadsEveryLineKind) {
  // The bytes D8 AA D9 85 are UTF-8 for U+062A U+0645. The doubled backslashes reach the parser as
  // real escapes, so it has to turn \" into a quote and \n into a line break itself.
  const std::string text =
      "# options\n"
      "dialog 137 80\n"
      "caption \"\xD8\xAA\xD9\x85 \\\"x\\\"\"\n"
      "font 9\n"
      "options ok-button full-screen\n"
      "static 100 5 -5 127 20 center multiline \"a\\nb\"  # trailing comment\n"
      "checkbox 1009 43 132 87 18 right hidden \"\"\n"
      "slider 204 10 28 117 16 \"\"\n";
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(text, &dialog, &error)) << error;
  EXPECT_EQ(dialog.width, 137);
  EXPECT_EQ(dialog.height, 80);
  EXPECT_EQ(dialog.caption, u"\u062A\u0645 \"x\"");
  EXPECT_EQ(dialog.font_points, 9);
  EXPECT_TRUE(dialog.ok_button);
  EXPECT_TRUE(dialog.full_screen);
  ASSERT_EQ(dialog.controls.size(), 3u);
  EXPECT_EQ(dialog.controls[0].kind, ControlKind::kStatic);
  // Positions are signed, so a control may start above the dialog's top edge; the table of
  // refusals shows that a width of -1 is not accepted.
  EXPECT_EQ(dialog.controls[0].y, -5);
  EXPECT_TRUE(dialog.controls[0].center && dialog.controls[0].multiline);
  EXPECT_EQ(dialog.controls[0].text, u"a\nb");
  EXPECT_EQ(dialog.controls[1].id, 1009u);
  EXPECT_TRUE(dialog.controls[1].right && dialog.controls[1].hidden);
  EXPECT_EQ(dialog.controls[2].kind, ControlKind::kSlider);
}

TEST(DialogTemplateTest, RefusesMalformedLinesByNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text breaks one thing, and the error carries the number of the offending line, counted
  // from 1. A missing size line has no number because no single line is at fault. The id 70000 is
  // past 65535, the largest 16-bit value, and the last text ends inside an open string right after
  // a backslash.
  const Case cases[] = {
      {"caption \"x\"\n", "no dialog line with the size"},
      {"dialog 10\n", "line 1: not understood"},
      {"dialog 10 10\nbutton 1 0 0 10\n", "line 2: not understood"},
      {"dialog 10 10\nbutton 1 0 0 10 10 \"open\n", "line 2: not understood"},
      {"dialog 10 10\nbutton 1 0 0 10 10 bold \"x\"\n", "line 2: not understood"},
      {"dialog 10 10\nbutton 70000 0 0 10 10 \"x\"\n", "line 2: not understood"},
      {"dialog 10 10\nbutton 1 0 0 -1 10 \"x\"\n", "line 2: not understood"},
      {"dialog 10 10\nlistbox 1 0 0 10 10 \"x\"\n", "line 2: not understood"},
      {"dialog 10 10\noptions sideways\n", "line 2: not understood"},
      {"dialog 10 10 extra\n", "line 1: not understood"},
      {"dialog 10 10\nstatic 1 0 0 1 1 \"x\\", "line 2: not understood"},
  };
  for (const auto& c : cases) {
    DialogTemplate dialog;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(c.text, &dialog, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A template may not hold more controls than the limit.
  std::string many = "dialog 10 10\n";
  // The loop runs up to and including the limit, so the template holds exactly one control too
  // many.
  for (size_t i = 0; i <= kMaxTemplateControls; ++i) many += "static 1 0 0 1 1 \"\"\n";
  DialogTemplate dialog;
  std::string error;
  EXPECT_FALSE(ParseDialogTemplate(many, &dialog, &error));
}

class DialogTest : public ::testing::Test {
 protected:
  // Writes a whole resource folder before loading it: good and broken entries sit side by side, so
  // a test can tell a missing id from one whose file cannot be read.
  void SetUp() override {
    folder_ = testing::WindowTestDevice() / "resources";
    std::filesystem::create_directories(folder_);
    // The ids are out of order and the last line ends in \r\n; the lookup of 7 expects the two
    // letters alone, so the carriage return must not become part of the string.
    std::ofstream(folder_ / "strings.txt") << "# strings\n12 hello\n7 \xD8\xAA\xD9\x85\r\n";
    std::ofstream(folder_ / "dialog-5.dlg") << "dialog 137 100\n"
                                               "caption \"Options\"\n"
                                               "static 100 5 5 127 12 center \"speed\"\n"
                                               "slider 204 10 20 117 16 \"\"\n"
                                               "checkbox 1009 10 40 117 14 \"guide\"\n"
                                               "bitmap 1004 10 56 20 20 \"\"\n"
                                               "button 1006 60 56 40 14 hidden \"again\"\n"
                                               "button 1 20 80 40 14 \"OK\"\n"
                                               "button 2 77 80 40 14 \"Cancel\"\n";
    // The button's width is the letter x, so the file is found but does not parse.
    std::ofstream(folder_ / "dialog-6.dlg") << "dialog 137 100\nbutton 1 0 0 x 14 \"OK\"\n";
    // A solid blue picture of 6 by 4 pixels; the tests rely on both the width and the colour.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 6, 4);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(picture, (folder_ / "bitmap-7.png").c_str());
    cairo_surface_destroy(picture);
    std::ofstream(folder_ / "bitmap-8.png") << "not a picture";
    module_ = LoadResourceFolder(folder_);
  }

  std::filesystem::path folder_;
  HINSTANCE module_ = nullptr;
};

TEST_F(DialogTest, ResourcesByIdAndTheirFailures) {
  // Loading the same folder again must give the same handle, not a second module.
  EXPECT_EQ(LoadResourceFolder(folder_), module_);
  EXPECT_EQ(LoadString(module_, 12), u"hello");
  EXPECT_EQ(LoadString(module_, 7), u"\u062A\u0645");
  EXPECT_EQ(LoadString(module_, 1), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  HBITMAP bitmap = LoadBitmap(module_, 7);
  ASSERT_NE(bitmap, nullptr);
  SIZE size;
  ASSERT_TRUE(GetBitmapSize(bitmap, &size));
  EXPECT_EQ(size.cx, 6);
  DeleteObject(bitmap);
  struct Case {
    uint32_t id;
    uint32_t error;
  };
  // Id 9 has no file at all, while id 8 has one that is not a PNG, and the two must report
  // different errors.
  for (const Case c : {Case{9, ERROR_RESOURCE_NAME_NOT_FOUND}, Case{8, ERROR_RESOURCE_DATA_INVALID}}) {
    EXPECT_EQ(LoadBitmap(module_, c.id), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
  EXPECT_TRUE(LoadDialogTemplate(module_, 5).has_value());
  EXPECT_FALSE(LoadDialogTemplate(module_, 6).has_value());
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_INVALID);
  EXPECT_EQ(CreateDialog(module_, 4, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // A modal dialog reports failure as -1, whereas CreateDialog gives 0, so callers cannot share
  // one check for both.
  EXPECT_EQ(DialogBox(module_, 6, 0, nullptr), -1);
  // The address of a local stands for a module that was never loaded; the call must give null.
  int unknown = 0;
  EXPECT_EQ(LoadBitmap(&unknown, 7), nullptr);
}

TEST_F(DialogTest, ModelessDialogsAnswerForTheirControlsById) {
  // There is no dialog procedure here: the dialog shows itself on creation, and everything below
  // is answered by direct calls and sent messages, without a message loop.
  const HWND dialog = CreateDialog(module_, 5, 0, nullptr);
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(IsWindowVisible(dialog));
  const HWND slider = GetDlgItem(dialog, 204);
  ASSERT_NE(slider, 0u);
  EXPECT_EQ(GetDlgCtrlID(slider), 204);
  EXPECT_EQ(GetParent(slider), dialog);
  EXPECT_EQ(GetDlgItem(dialog, 999), 0u);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1006)));
  EXPECT_EQ(GetDlgItemText(dialog, 100), u"speed");
  EXPECT_TRUE(SetDlgItemText(dialog, 100, u"quality"));
  EXPECT_EQ(GetDlgItemText(dialog, 100), u"quality");
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1009), BST_UNCHECKED);
  EXPECT_TRUE(CheckDlgButton(dialog, 1009, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1009), BST_CHECKED);
  // The low word is the minimum and the high word the maximum, so the range is 0 to 2 and the
  // position 7 is held at 2.
  SendDlgItemMessage(dialog, 204, TBM_SETRANGE, 0, MAKELPARAM(0, 2));
  SendDlgItemMessage(dialog, 204, TBM_SETPOS, 1, 7);  // beyond the range
  EXPECT_EQ(SendDlgItemMessage(dialog, 204, TBM_GETPOS, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessage(dialog, 204, TBM_GETRANGEMAX, 0, 0), 2);
  // A bitmap shown by the static bitmap control.
  HBITMAP bitmap = LoadBitmap(module_, 7);
  SendDlgItemMessage(dialog, 1004, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  RECT place;
  ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 1004), &place));
  // The picture is 6 pixels wide: an offset of 1 falls inside it, and an offset of 7 falls beyond
  // it but still inside the control, which stays white there.
  EXPECT_EQ(ScreenPixel(place.left + 1, place.top + 1), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(place.left + 7, place.top + 1), RGB(255, 255, 255));
  // The pixel size of a dialog unit depends on the dialog's font, so the test asks only for a
  // positive result.
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  EXPECT_GT(units.right, 0);
  EXPECT_GT(units.bottom, 0);
  // Destroying the dialog takes its controls along, which the slider's dead handle shows. The
  // bitmap is the test's own and is deleted only once the control showing it is gone.
  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_FALSE(IsWindow(slider));
  DeleteObject(bitmap);
  testing::Pump();
}

// What the modal dialog's procedure saw.
struct Seen {
  LPARAM init = 0;
  WPARAM command = 0;
  UINT checked = 0;
  // Starts at -1, which the range of 0 to 2 cannot produce, so a position that was never read
  // cannot pass for a real one.
  LRESULT position = -1;
  int scrolls = 0;
};
// Global because the dialog procedure is a plain function and cannot capture the test's locals;
// each case resets it before opening the dialog.
Seen g_seen;

// Taps the middle of a control, or its right end.
void Tap(HWND dialog, int id, bool right_end = false) {
  RECT place;
  GetWindowRect(GetDlgItem(dialog, id), &place);
  // The right edge of a window rectangle is exclusive, so the last pixel that belongs to the
  // control is right - 1.
  const int32_t x = right_end ? place.right - 1 : (place.left + place.right) / 2;
  const int32_t y = (place.top + place.bottom) / 2;
  // Samples count in quarter pixels, so a tap at pixel 100 is submitted as 400. The pen-up
  // completes the tap.
  SubmitTouchSample({x * 4, y * 4, kTouchPenDown});
  SubmitTouchSample({x * 4, y * 4, kTouchPenUp});
}

constexpr UINT kTapNow = WM_USER + 50;

// Drives the dialog from inside its own modal loop, since DialogBoxParam does not return until
// EndDialog. Returning 1 marks a message as handled, and 0 leaves it to the default handling.
intptr_t OptionsProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      g_seen.init = lparam;
      // The range must be set before the taps, because the expected end position, 2, is its
      // maximum.
      SendDlgItemMessage(dialog, 204, TBM_SETRANGE, 0, MAKELPARAM(0, 2));
      // The user's taps come once the dialog shows.
      PostMessage(dialog, kTapNow, 0, lparam);
      return 1;
    case kTapNow:
      Tap(dialog, 1009);
      // A tap at the far right end must carry the slider to its maximum and make it send
      // WM_HSCROLL.
      Tap(dialog, 204, true);
      // The initial parameter picks the way out: 1 taps the OK button, 2 taps the hidden button,
      // which must not end the dialog.
      Tap(dialog, lparam == 1 ? 1 : 1006);
      if (lparam == 2) {
        // The title bar's OK button.
        RECT place;
        GetWindowRect(dialog, &place);
        // The point lies 10 pixels in from the top right corner. Only a pen-down is sent, so the
        // press itself has to bring the command.
        SubmitTouchSample({(place.right - 10) * 4, (place.top + 10) * 4, kTouchPenDown});
      }
      return 1;
    case WM_HSCROLL:
      ++g_seen.scrolls;
      return 1;
    case WM_COMMAND:
      // The low word is the control's id and the high word the notification code. Both ways of
      // closing arrive with IDOK, so commands from other controls are passed over here.
      if ((wparam & 0xFFFF) != IDOK) return 0;
      g_seen.command = wparam;
      // The controls are read before EndDialog, while they still exist. The 42 given there becomes
      // the result of DialogBoxParam.
      g_seen.checked = IsDlgButtonChecked(dialog, 1009);
      g_seen.position = SendDlgItemMessage(dialog, 204, TBM_GETPOS, 0, 0);
      EndDialog(dialog, 42);
      return 1;
    default:
      return 0;
  }
}

TEST_F(DialogTest, AModalDialogRunsItsOwnLoopUntilATapEndsIt) {
  struct Case {
    LPARAM init;
    WPARAM command;
  };
  // OK pressed; or the hidden button tapped (nothing there: the tap goes to
  // the dialog) and then the title bar's OK button.
  for (const Case c : {Case{1, MAKEWPARAM(IDOK, BN_CLICKED)}, Case{2, MAKEWPARAM(IDOK, kCaptionOkCode)}}) {
    // Cleared for each case, so that the second cannot pass on what the first left behind.
    g_seen = Seen{};
    EXPECT_EQ(DialogBoxParam(module_, 5, 0, &OptionsProc, c.init), 42) << c.init;
    EXPECT_EQ(g_seen.init, c.init);
    EXPECT_EQ(g_seen.command, c.command);
    EXPECT_EQ(g_seen.checked, BST_CHECKED);
    EXPECT_EQ(g_seen.position, 2);
    // At least one scroll message is required, not an exact number, so a slider that reports a tap
    // in several steps passes too.
    EXPECT_GE(g_seen.scrolls, 1);
    EXPECT_EQ(WindowFromPoint({120, 160}), 0u);  // the dialog is gone
  }
  // Still the second case's command: the code 0x1000 in the high word and IDOK, which is 1, in the
  // low word.
  EXPECT_EQ(g_seen.command, 0x10000001u);
}

}  // namespace
}  // namespace sirwand::platform
