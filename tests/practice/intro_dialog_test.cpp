// The introduction screen: the first-use guide's check box over "IMGuide",
// the screen's rotation deciding whether practice opens, and the end of the
// screen either way.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "practice/intro_dialog.h"
#include "tests/platform/screen_support.h"

namespace sirwand::practice {
namespace {

using namespace platform;

// Drives the introduction dialog by sending it messages and checks what it shows, what it stores
// and whether it starts practice. The registry is the shared state: a test writes the guide or
// rotation value first, then calls Open, and reads the guide value back through the same store.
// Practice itself never runs here, since the callback handed to the dialog only counts its calls.
// Cases in a loop share one fixture, so each sets its own registry state and destroys its dialog
// before the next.
class IntroDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    store_ = RegistryStore::OpenDevice();
    store_->DeleteKey(RegRoot::CurrentUser, kVelmoraKey);
    store_->DeleteKey(RegRoot::LocalMachine, kRotationKey);
    resources_ = LoadResourceFolder(SIRWAND_PRACTICE_RESOURCES);
  }
  void TearDown() override {
    // The dialog goes first, so that messages left by its destruction are pumped here and not in
    // the next test.
    intro_.reset();
    testing::Pump();
  }

  // Deleting the key first makes nullopt mean "no value stored", whatever an earlier case wrote.
  void SetGuide(std::optional<std::vector<uint8_t>> bytes) {
    store_->DeleteKey(RegRoot::CurrentUser, kVelmoraKey);
    if (!bytes) return;
    RegKey key;
    ASSERT_EQ(store_->CreateKey(RegRoot::CurrentUser, kVelmoraKey, &key), RegResult::Success);
    ASSERT_EQ(key.SetValue(kGuideValue, RegType::Binary, bytes->data(), static_cast<uint32_t>(bytes->size())),
              RegResult::Success);
  }
  std::optional<std::vector<uint8_t>> Guide() {
    RegKey key;
    if (store_->OpenKey(RegRoot::CurrentUser, kVelmoraKey, &key) != RegResult::Success) return std::nullopt;
    return key.QueryBinary(kGuideValue);
  }
  void SetAngle(std::optional<uint32_t> angle) {
    store_->DeleteKey(RegRoot::LocalMachine, kRotationKey);
    // Tests presence, not value: an angle of 0 is still written as a DWORD.
    if (!angle) return;
    RegKey key;
    ASSERT_EQ(store_->CreateKey(RegRoot::LocalMachine, kRotationKey, &key), RegResult::Success);
    ASSERT_EQ(key.SetDword(kRotationValue, *angle), RegResult::Success);
  }
  HWND Open() {
    // The assignment builds the new dialog before it destroys an old one, so callers reset intro_
    // between cases.
    intro_ = std::make_unique<CIntroDlg>(resources_, [this] { ++practice_runs_; });
    return intro_->Create();
  }

  std::unique_ptr<RegistryStore> store_;
  HINSTANCE resources_ = nullptr;
  std::unique_ptr<CIntroDlg> intro_;
  int practice_runs_ = 0;
};

TEST_F(IntroDialogTest, GuideBoxFollowsIMGuideAndAClickWritesOneByte) {
  struct Case {
    std::optional<std::vector<uint8_t>> stored;
    UINT box;
  };
  // A missing value counts as checked, but of the stored bytes only 1 does: 2 leaves the box
  // clear.
  const Case cases[] = {{std::nullopt, BST_CHECKED},
                        {std::vector<uint8_t>{0}, BST_UNCHECKED},
                        {std::vector<uint8_t>{1}, BST_CHECKED},
                        {std::vector<uint8_t>{2}, BST_UNCHECKED}};
  for (const Case& c : cases) {
    SetGuide(c.stored);
    const HWND dialog = Open();
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kGuideCheckBox), c.box) << "case " << (&c - cases);
    EXPECT_EQ(GetWindowText(dialog), kIntroTitle);
    // A click turns the box over and stores its new state as one byte.
    SendDlgItemMessage(dialog, kGuideCheckBox, BM_SETCHECK, c.box == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    // BM_SETCHECK changes the box without notifying its parent, so the click notification is sent
    // by hand, after the new state is set.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kGuideCheckBox, BN_CLICKED), GetDlgItem(dialog, kGuideCheckBox));
    // For example, a stored 2 shows a clear box; the click checks it and 1 is stored.
    EXPECT_EQ(Guide(), (std::vector<uint8_t>{static_cast<uint8_t>(c.box == BST_CHECKED ? 0 : 1)}))
        << "case " << (&c - cases);
    EXPECT_EQ(IsGuideEnabled(), c.box != BST_CHECKED);
    intro_.reset();
  }
}

TEST_F(IntroDialogTest, ConfirmingOpensPracticeUnlessTheScreenIsOnItsSideAndEndsEitherWay) {
  struct Case {
    std::optional<uint32_t> angle;
    bool practice;
  };
  // Upside down (180) still opens practice; only the quarter turns keep it shut.
  const Case cases[] = {{std::nullopt, true}, {0, true}, {90, false}, {180, true}, {270, false}};
  for (const Case& c : cases) {
    SetAngle(c.angle);
    practice_runs_ = 0;
    const HWND dialog = Open();
    ASSERT_TRUE(IsWindowVisible(dialog));
    // Other commands leave the screen open.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    SendMessage(dialog, WM_COMMAND, kConfirmCommand, 0);
    // SendMessage returns after the dialog has handled the command, so the count is already final.
    EXPECT_EQ(practice_runs_, c.practice ? 1 : 0) << "case " << (&c - cases);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "case " << (&c - cases);
    // Reset only after the visibility check, which would otherwise pass on any destroyed window.
    intro_.reset();
  }
}

TEST_F(IntroDialogTest, AMissingHelpViewerIsAFailureNotACrash) {
  const HWND dialog = Open();
  EXPECT_FALSE(OpenUserGuide());
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kUserGuideButton, BN_CLICKED), GetDlgItem(dialog, kUserGuideButton));
  EXPECT_TRUE(IsWindowVisible(dialog));  // the screen stays open
}

}  // namespace
}  // namespace sirwand::practice
