/*
 * Drives a FolderPicker window by simulated pen taps and checks which folders it lists, where it
 * goes and what it returns. Each test gets its own folder tree on disk, opens the picker with that
 * tree as its top, taps rows or buttons, and compares the current or chosen folder with paths in
 * the tree. Taps are sent as window messages, and the helpers pump the queue afterwards so that
 * posted messages are handled before the next check.
 */
#include "setupwizard/folder_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/utf.h"
#include "platform/window_geometry.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "setupwizard/wizard_controls.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;
namespace fs = std::filesystem;

void Tap(HWND control) {
  // A failed assertion leaves only this helper; the calling test goes on with its next statement.
  ASSERT_NE(control, 0u);
  SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  testing::PumpPosted();
}

class FolderPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = testing::DesktopTestFolder() / "picker" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(top_ / "Program Files" / "Old");
    fs::create_directories(top_ / "data");
    fs::create_directories(top_ / "My Documents");
    std::ofstream(top_ / "a file.txt") << "not a folder";
    // Canonical form needs an existing path, so it is taken after the folders are made. The tests
    // compare paths for equality, which a symbolic link on the way to the top could otherwise
    // break.
    top_ = fs::canonical(top_);
  }

  std::vector<std::u16string> Shown() const {
    const HWND list = GetDlgItem(picker_->window(), picker_ids::kFolders);
    std::vector<std::u16string> names;
    for (size_t i = 0; i < CheckListCount(list); ++i) names.push_back(ItemListText(list, i));
    return names;
  }
  HWND Control(uint32_t id) const { return GetDlgItem(picker_->window(), static_cast<int>(id)); }
  void Open(const fs::path& start) {
    // A test may open several pickers in turn: the assignment destroys the previous one.
    picker_ = std::make_unique<FolderPicker>(top_, start, u"Choose Folder for Install:", false);
    ASSERT_TRUE(picker_->Create());
    testing::PumpPosted();
  }
  void Choose(const std::u16string& name) {
    const auto names = Shown();
    const auto at = std::find(names.begin(), names.end(), name);
    // Without a match the iterator is the end of the list, and the subtraction below would give an
    // index past the last row.
    ASSERT_NE(at, names.end());
    ItemListTapItem(Control(picker_ids::kFolders), static_cast<size_t>(at - names.begin()));
    testing::PumpPosted();
  }

  fs::path top_;
  std::unique_ptr<FolderPicker> picker_;
};

TEST_F(FolderPickerTest, GoesIntoASubfolderAndUpAgainAndReturnsTheFolderShown) {
  // The destination is not made yet: the picker opens on what exists.
  Open(top_ / "Program Files" / "Vorelith Sirwand");
  EXPECT_EQ(picker_->current(), top_ / "Program Files");
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Old"}));
  EXPECT_EQ(TextBoxText(Control(picker_ids::kPath)), Utf8ToUtf16((top_ / "Program Files").string()));
  Choose(u"Old");
  EXPECT_EQ(picker_->current(), top_ / "Program Files" / "Old");
  EXPECT_TRUE(Shown().empty());
  // Two steps up: from Old to Program Files, then to the top.
  Tap(Control(picker_ids::kUp));
  Tap(Control(picker_ids::kUp));
  // Folders only, by name whatever the case.
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"data", u"My Documents", u"Program Files"}));
  // The top is as high as it goes.
  EXPECT_FALSE(IsWindowEnabled(Control(picker_ids::kUp)));
  Tap(Control(picker_ids::kUp));
  EXPECT_EQ(picker_->current(), top_);
  Choose(u"data");
  Tap(Control(picker_ids::kOk));
  ASSERT_TRUE(picker_->ended());
  EXPECT_EQ(picker_->chosen(), top_ / "data");
}

TEST_F(FolderPickerTest, CancelChoosesNothing) {
  Open(top_);
  Choose(u"Program Files");
  Tap(Control(picker_ids::kCancel));
  ASSERT_TRUE(picker_->ended());
  EXPECT_FALSE(picker_->chosen().has_value());
}

TEST_F(FolderPickerTest, NeverOpensOutsideItsTop) {
  // Two starts above the top, one that climbs out of it through dot-dot parts, and an empty path:
  // each must fall back to the top itself.
  for (const fs::path& start : {top_.parent_path(), fs::path("/"), top_ / ".." / "..", fs::path()}) {
    SCOPED_TRACE(start.string());
    Open(start);
    EXPECT_EQ(picker_->current(), top_);
  }
}

TEST_F(FolderPickerTest, NamesThatAreNotTextShowWithReplacementMarks) {
  // These two bytes cannot occur in UTF-8, so the shown name can only approximate the one on disk.
  fs::create_directories(top_ / "bad\xff\xfename");
  fs::create_directories(top_ / "line\nbreak");
  Open(top_);
  const auto names = Shown();
  EXPECT_NE(std::find(names.begin(), names.end(), u"line\uFFFDbreak"), names.end());
  const bool broken_shown = std::any_of(names.begin(), names.end(), [](const std::u16string& name) {
    return name.rfind(u"bad", 0) == 0 && name.find(u'\uFFFD') != std::u16string::npos;
  });
  EXPECT_TRUE(broken_shown);
  // Such a folder can still be gone into.
  const auto at = std::find(names.begin(), names.end(), u"line\uFFFDbreak");
  // The shown text differs from the name on disk, so the picker has to go by the row's own folder,
  // not build a path from the text.
  ItemListTapItem(Control(picker_ids::kFolders), static_cast<size_t>(at - names.begin()));
  EXPECT_EQ(picker_->current(), top_ / "line\nbreak");
}

TEST_F(FolderPickerTest, ALongListScrollsByItsStrip) {
  // The names run from f100 to f139, all of equal length, so order by name is order by number and
  // row i holds folder 100 + i. With a top row of 12, say, the tap must open f112.
  for (int i = 0; i < 40; ++i) fs::create_directories(top_ / "many" / ("f" + std::to_string(100 + i)));
  Open(top_ / "many");
  const HWND list = Control(picker_ids::kFolders);
  ASSERT_EQ(CheckListCount(list), 40u);
  RECT client{};
  GetClientRect(list, &client);
  // The strip's lower half pages down; a tap on the first row shown then
  // goes into the folder shown there.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, client.bottom - 4));
  const size_t top_row = ViewTop(list);
  EXPECT_GT(top_row, 0u);
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 5));
  testing::PumpPosted();
  EXPECT_EQ(picker_->current(), top_ / "many" / ("f" + std::to_string(100 + top_row)));
}

}  // namespace
}  // namespace sirwand::setupwizard
