#include "setupwizard/setup_wizard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/controls.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/wizard_controls.h"
#include "tests/installer/fake_device_link.h"
#include "tests/installer/script_builder.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;
using installer::testing::FakeDeviceLink;

// Pumps the wizard's messages until `done` holds, while a worker thread
// reports; bounded so that a worker that never reports fails the test
// instead of hanging it.
bool PumpUntil(const std::function<bool()>& done) {
  // Pumping comes before the check, so the condition sees the effect of messages already posted.
  // With a sleep of 1 ms a round, giving up takes at least 20 seconds of real time.
  for (int round = 0; round < 20000; ++round) {
    testing::PumpPosted();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A tap on a control of a window (the sheet or a page), as the pen gives it.
void Tap(HWND control) {
  ASSERT_NE(control, 0u);
  SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  testing::PumpPosted();
}

// Dark pixels inside a window: something was drawn there.
int InkIn(HWND window) {
  // Pixels are read from the screen, so pending paint messages must be handled first.
  testing::PumpPosted();
  RECT rect{};
  GetWindowRect(window, &rect);
  HDC screen = GetDC(0);
  int dark = 0;
  // The two outermost pixels on each side are left out, so that a dark frame does not count as
  // content.
  for (int32_t y = rect.top + 2; y < rect.bottom - 2; ++y) {
    for (int32_t x = rect.left + 2; x < rect.right - 2; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++dark;
    }
  }
  ReleaseDC(0, screen);
  return dark;
}

// Light pixels (the title's text) in the left and the right half of a
// window's title bar.
std::pair<int, int> TitleInkByHalf(HWND window) {
  testing::PumpPosted();
  RECT rect{};
  GetWindowRect(window, &rect);
  // The bar is split at the window's middle; the middle column itself counts to the right half.
  const int32_t middle = (rect.left + rect.right) / 2;
  HDC screen = GetDC(0);
  std::pair<int, int> ink{0, 0};
  for (int32_t y = rect.top; y < rect.top + kCaptionHeight; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) ++(x < middle ? ink.first : ink.second);
    }
  }
  ReleaseDC(0, screen);
  return ink;
}

// Holds the wizard together with everything it is given, so that a test can change the
// surroundings before Build and look at their traces afterwards. The wizard writes its results
// into state_, which the tests read directly.
class SetupWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::DesktopTestFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder_ / "Cabs" / "PPC_ARM");
    std::ofstream(folder_ / "Cabs" / "PPC_ARM" / "sirwand.cab", std::ios::binary) << std::string(1000, 'c');
    std::ofstream(folder_ / "EnWelcome.rtf") << "{\\rtf1 Welcome\\par Second}";
    std::ofstream(folder_ / "ArWelcome.rtf") << "{\\rtf1\\rtlpar \\'e3\\'d1\\'cd\\'c8\\'c7}";
    registry_ = std::make_unique<RegistryStore>(folder_ / "registry.db");
    // Plays the device's package installer: starting it writes a status of 1 at once, so the wait
    // for the package ends. A test that clears this callback leaves the wizard waiting.
    link_.onStart = [this](const std::u16string& program, const std::u16string&) {
      if (program == u"\\Windows\\wceload.exe") {
        link_.SetValue(RegRoot::LocalMachine, u"\\SOFTWARE\\Vorelith\\Velmora", u"SetupStatus", 1);
      }
    };
    link_.AddKey(RegRoot::LocalMachine, u"\\SOFTWARE\\Vorelith\\Velmora");
  }

  // Gives the script the stated number of device programs and one desktop program. One device
  // program leads from the system check straight to the desktop page, two lead to the setup type
  // page. Switches such as link_.onStart have to be set before the installation they are meant to
  // affect.
  void Build(int device_programs, bool arabic) {
    installer::testing::ScriptText text;
    // The count field is four characters wide, which the fixed zeros give only for a single digit:
    // 2 becomes "0002".
    text.deviceCount = "000" + std::to_string(device_programs);
    text.pcCount = "0001";
    for (int i = 0; i < device_programs; ++i) text.device.emplace_back();
    text.pc.emplace_back();
    state_.script = installer::CSetupScript::Parse(text.Bytes());
    state_.ResetForScript();
    // Set after the reset, so the language does not depend on what the reset does to this field.
    state_.arabic = arabic;
    WizardEnvironment env;
    env.disc_folder = folder_;
    env.link = &link_;
    env.pc_registry = registry_.get();
    env.clock = &clock_;
    // Claims 1 TiB of free space (2 to the power of 40 bytes), so the outcome does not hang on the
    // disk of the machine that runs the test.
    env.pc_settings.freeBytesOverride = uint64_t{1} << 40;
    // Starts no process. It records the command line and writes the registry values a desktop
    // setup would leave; the status value is held back when the test wants a setup that never
    // ends. The flag is read at the start of the program, so it must be set before the
    // installation begins.
    env.start_pc_program = [this](const installer::SetupCommand& command, const std::filesystem::path&) {
      commands_.push_back(command.commandLine);
      RegKey key;
      registry_->CreateKey(RegRoot::LocalMachine, u"Software\\Vorelith\\SirwandTools", &key);
      if (!desktop_setup_hangs_) key.SetDword(u"SetupStatus", 1);
      key.SetDword(u"MajorVersion", 1);
      // A filled optional reports that the program was started.
      return std::optional<installer::StartedSetup>(installer::StartedSetup{});
    };
    // Answers in place of a folder dialog and notes the state of the buttons while the call is
    // still running, since it can no longer be seen once the wizard has its answer. An empty
    // browse_answer_ stands for a cancelled dialog.
    env.browse_for_folder = [this](const std::filesystem::path& current) {
      browsed_from_.push_back(current);
      buttons_while_browsing_ = wizard_->wizard_buttons();
      cancel_while_browsing_ = IsWindowEnabled(wizard_->Button(kCancelButton));
      return browse_answer_;
    };
    env.open_document = [this](const std::filesystem::path& path) { opened_.push_back(path.filename().string()); };
    // The environment is moved into the wizard, so later changes have to go through the fixture's
    // members, which the callbacks reach by way of this.
    wizard_ = std::make_unique<SetupWizard>(state_, std::move(env), nullptr);
    ASSERT_TRUE(wizard_->Create());
    testing::PumpPosted();
  }

  // Walks from the welcome page to the desktop progress page (one device
  // and one desktop program), Complete chosen.
  void StartInstalling() {
    // Next stays off on the license page until the agreement is accepted, hence the tap between
    // the two presses. The second press also runs the system check, which shows no page of its own
    // here.
    Press(kNextButton);
    Tap(Item(ids::kAccept));
    Press(kNextButton);
    ASSERT_EQ(wizard_->active(), static_cast<size_t>(kDesktopPage));
    Tap(Item(ids::kDesktopComplete));
    // Returns while the worker may still be running; the caller must pump before it looks at
    // results.
    Press(kNextButton);
  }
  bool OnFinishPage() const { return wizard_->active() == static_cast<size_t>(kFinishPage); }

  // Looks up the active page at each call. A handle fetched through Item therefore belongs to the
  // page shown at that moment and has to be fetched again after the wizard moves on.
  HWND Page() const { return wizard_->page(wizard_->active()).window(); }
  HWND Item(uint32_t id) const { return GetDlgItem(Page(), static_cast<int>(id)); }
  void Press(uint32_t button) { Tap(wizard_->Button(button)); }

  std::filesystem::path folder_;
  std::unique_ptr<RegistryStore> registry_;
  FakeDeviceLink link_;
  VirtualWaitClock clock_;
  installer::WizardState state_;
  // Declared after the registry, the link, the clock and the state, so it is destroyed before
  // them: members go in reverse order, and a worker may use them until the wizard has joined it.
  std::unique_ptr<SetupWizard> wizard_;
  std::vector<std::string> commands_;
  std::vector<std::string> opened_;
  bool desktop_setup_hangs_ = false;
  std::optional<std::filesystem::path> browse_answer_;
  std::vector<std::filesystem::path> browsed_from_;
  uint32_t buttons_while_browsing_ = 0;
  // Starts as the opposite of the expected value, so a browse callback that never ran cannot pass
  // the test.
  bool cancel_while_browsing_ = true;
};

TEST_F(SetupWizardTest, CompleteInstallationWalksEveryPageInOrder) {
  Build(1, false);
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kStartPage));
  EXPECT_EQ(GetWindowText(wizard_->window()), u"Welcome To Vorelith Sirwand");
  // Left-to-right mode puts the title in the left half; the Arabic test expects the reverse.
  EXPECT_GT(TitleInkByHalf(wizard_->window()).first, 20);
  EXPECT_EQ(RichTextParagraphs(Item(ids::kWelcomeText)), (std::vector<std::u16string>{u"Welcome", u"Second"}));
  EXPECT_EQ(wizard_->wizard_buttons(), kWizNext);
  Press(kBackButton);  // not enabled: nothing happens
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kStartPage));

  Press(kNextButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kLicensePage));
  EXPECT_EQ(wizard_->wizard_buttons(), kWizBack);
  EXPECT_EQ(TextBoxText(Item(ids::kAgreement)), AgreementText(false));
  EXPECT_GT(InkIn(Item(ids::kAgreement)), 200);
  // The agreement is not accepted yet, so Next must not leave the page.
  Press(kNextButton);
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kLicensePage));
  // Three taps switch the box on, off and on again: Next has to follow it both ways, and the last
  // tap leaves it on for the step below.
  Tap(Item(ids::kAccept));
  EXPECT_EQ(wizard_->wizard_buttons(), kWizBack | kWizNext);
  Tap(Item(ids::kAccept));
  EXPECT_EQ(wizard_->wizard_buttons(), kWizBack);
  Tap(Item(ids::kAccept));

  // One device and one desktop program: the check goes straight to the
  // desktop destination.
  Press(kNextButton);
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kDesktopPage));
  EXPECT_TRUE(state_.armFlag);
  Tap(Item(ids::kDesktopComplete));
  Press(kNextButton);
  // The desktop worker, then the device worker ran; the finish page shows.
  ASSERT_TRUE(PumpUntil([&] { return OnFinishPage(); }));
  ASSERT_EQ(commands_.size(), 1u);
  EXPECT_NE(commands_[0].find("INSTALLDATA=1"), std::string::npos);
  EXPECT_EQ(state_.resultCode, installer::kResultSuccess);
  EXPECT_EQ(GetWindowText(Item(ids::kFinishHeading)), u"Congratulations!");
  EXPECT_EQ(link_.files.count(u"\\Temp\\sirwand.cab"), 1u);
  // The package's restart flag is set: the device is asked to restart.
  ASSERT_FALSE(link_.started.empty());
  // The restart request must be the last program started, after the package installer.
  EXPECT_EQ(link_.started.back(), (std::pair<std::u16string, std::u16string>{u"\\Windows\\VrReset.exe", u"ShowMsg"}));
  EXPECT_EQ(wizard_->wizard_buttons(), kWizFinish);
  EXPECT_FALSE(IsWindowEnabled(wizard_->Button(kCancelButton)));
  // Cancel is off once the work is done; only Finish may end the wizard here.
  Press(kCancelButton);
  EXPECT_FALSE(wizard_->ended());
  Press(kFinishButton);
  EXPECT_TRUE(wizard_->ended());
  EXPECT_EQ(opened_, (std::vector<std::string>{"ReadmeEn.txt"}));
}

TEST_F(SetupWizardTest, BackLinksSkipTheSystemCheck) {
  // Needs two device programs, since with one the setup type page would not be shown.
  Build(2, false);
  Press(kNextButton);
  Tap(Item(ids::kAccept));
  Press(kNextButton);
  // Two device programs: the setup type comes first.
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kInstallTypePage));
  Tap(Item(ids::kCustom));
  Press(kNextButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kCustomPage));
  Press(kBackButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kInstallTypePage));
  // The system check ran between the license and this page, but Back must not stop at it or run it
  // again: it leads straight to the license.
  Press(kBackButton);
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kLicensePage));
  Press(kBackButton);
  EXPECT_EQ(wizard_->active(), static_cast<size_t>(kStartPage));
}

TEST_F(SetupWizardTest, CustomPageWithNothingCheckedReportsEverythingInstalled) {
  Build(2, false);
  Press(kNextButton);
  Tap(Item(ids::kAccept));
  Press(kNextButton);
  Tap(Item(ids::kCustom));
  Press(kNextButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kCustomPage));
  const HWND list = Item(ids::kProgramList);
  // Two device programs and one desktop program share the list, and the desktop program has the
  // last row, index 2.
  ASSERT_EQ(CheckListCount(list), 3u);
  EXPECT_EQ(GetWindowText(Item(ids::kDescription)), u"Handwriting");
  // One tap both checks the row and moves the description to it.
  CheckListTapItem(list, 2, true);
  EXPECT_TRUE(CheckListIsChecked(list, 2));
  EXPECT_EQ(GetWindowText(Item(ids::kDescription)), u"Command-line tools");
  // The second tap unchecks the row again, so nothing is left to install.
  CheckListTapItem(list, 2, true);
  Press(kNextButton);
  // No pumping for a worker: with nothing checked, the finish page must be active as soon as the
  // press returns.
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kFinishPage));
  EXPECT_EQ(state_.resultCode, installer::kResultAllInstalled);
  EXPECT_EQ(GetWindowText(Item(ids::kFinishHeading)), u"Setup Failed!");
  EXPECT_EQ(GetWindowText(Item(ids::kFinishMessage)), u"This Vorelith Package is already installed.");
  EXPECT_TRUE(link_.started.empty());  // no restart
  Press(kFinishButton);
  EXPECT_TRUE(wizard_->ended());
  EXPECT_TRUE(opened_.empty());  // no readme
}

TEST_F(SetupWizardTest, NoConnectionEndsOnTheFailurePage) {
  // Has to be set before the second Next below, which is the press that makes the wizard connect.
  // The failure then replaces the desktop page, and no installation is begun.
  link_.connectResult = ConnectResult::TimedOut;
  Build(1, false);
  Press(kNextButton);
  Tap(Item(ids::kAccept));
  Press(kNextButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kFinishPage));
  EXPECT_EQ(GetWindowText(Item(ids::kFinishMessage)), u"Error while connecting to the device");
}

TEST_F(SetupWizardTest, ArabicModeMirrorsTheSheetAndExchangesBackAndNext) {
  Build(1, true);
  const HWND back = wizard_->Button(kBackButton);
  const HWND next = wizard_->Button(kNextButton);
  // The ampersand belongs to the window text and marks the access key. The arrows are turned round
  // as well: Next points left and Back points right.
  EXPECT_EQ(GetWindowText(next), u"< &التالي");
  EXPECT_EQ(GetWindowText(back), u"&السابق >");
  EXPECT_EQ(GetWindowText(wizard_->Button(kCancelButton)), u"إلغاء");
  EXPECT_EQ(GetWindowText(wizard_->Button(kFinishButton)), u"إنهاء");
  EXPECT_EQ(GetWindowText(wizard_->Button(kHelpButton)), u"مساعدة");
  RECT back_rect{}, next_rect{}, cancel_rect{}, help_rect{}, sheet_rect{};
  GetWindowRect(wizard_->Button(kHelpButton), &help_rect);
  GetWindowRect(back, &back_rect);
  GetWindowRect(next, &next_rect);
  GetWindowRect(wizard_->Button(kCancelButton), &cancel_rect);
  GetWindowRect(wizard_->window(), &sheet_rect);
  // Mirrored: Help, then Cancel from the left edge; after the exchange Back
  // lies left of Next.
  EXPECT_LT(help_rect.left, cancel_rect.left);
  EXPECT_LT(cancel_rect.left, back_rect.left);
  EXPECT_LT(back_rect.left, next_rect.left);
  // The page sits left of the watermark, its texts Arabic.
  RECT page_rect{};
  GetWindowRect(Page(), &page_rect);
  // In this mode the page touches the sheet's left edge, which leaves the watermark on the right.
  EXPECT_EQ(page_rect.left, sheet_rect.left);
  EXPECT_EQ(GetWindowText(wizard_->window()), u"إعداد برنامج سيرواند");
  // The title stands at the bar's right end.
  const auto [left_ink, right_ink] = TitleInkByHalf(wizard_->window());
  // Zero rather than a small number: no light pixel of the title may reach the left half.
  EXPECT_EQ(left_ink, 0);
  EXPECT_GT(right_ink, 20);
  EXPECT_EQ(RichTextParagraphs(Item(ids::kWelcomeText)),
            (std::vector<std::u16string>{u"\u0645\u0631\u062D\u0628\u0627"}));

  Press(kNextButton);
  Tap(Item(ids::kAccept));
  Press(kNextButton);
  Tap(Item(ids::kDesktopComplete));
  Press(kNextButton);
  ASSERT_TRUE(PumpUntil([&] { return OnFinishPage(); }));
  EXPECT_EQ(GetWindowText(Item(ids::kFinishHeading)), u"تهانينا!");
  // Finish takes Next's place and is not covered by Back.
  RECT finish_rect{};
  GetWindowRect(wizard_->Button(kFinishButton), &finish_rect);
  // The rectangle of Next was taken on the first page, so this also shows that the buttons have
  // kept their places through the installation.
  EXPECT_EQ(finish_rect, next_rect);
  EXPECT_TRUE(IsWindowVisible(wizard_->Button(kFinishButton)));
  EXPECT_FALSE(IsWindowEnabled(wizard_->Button(kCancelButton)));
  Press(kFinishButton);
  EXPECT_EQ(opened_, (std::vector<std::string>{"ReadmeAr.txt"}));
}

// A setup that never reports its end keeps its page's worker polling; the
// progress so far reaches the page, and Cancel stops the worker and ends the
// wizard once it has stopped.
class CancelTest : public SetupWizardTest {
 protected:
  // Builds the wizard, starts the installation and returns once the worker on the given page is
  // polling without end. The caller must first have arranged for one of the two setups to hang, or
  // the wizard would run on to its finish page.
  void RunUntilWaiting(size_t page, std::u16string_view status) {
    Build(1, false);
    StartInstalling();
    // The worker reports its program and the bar's half-way mark before its
    // first wait on the virtual clock.
    ASSERT_TRUE(PumpUntil([&] { return clock_.WaitCount() >= 3; }));
    // The count can reach its mark between the last pump and the check, so messages posted
    // meanwhile are picked up here.
    testing::PumpPosted();
    ASSERT_EQ(wizard_->active(), page);
    EXPECT_EQ(GetWindowText(Item(ids::kStatus)), status);
    EXPECT_EQ(ProgressPosition(Item(ids::kProgress)), 50);
    // Neither Back, Next nor Finish is on while a worker runs, which leaves Cancel as the way out.
    EXPECT_EQ(wizard_->wizard_buttons(), 0u);
  }
  // Cancelling takes two steps: the button goes off at once, but the wizard ends only after the
  // worker has noticed the request and stopped. The results are therefore read after the pumping.
  void CancelAndExpectTheEnd() {
    Press(kCancelButton);
    EXPECT_FALSE(IsWindowEnabled(wizard_->Button(kCancelButton)));  // once is enough
    ASSERT_TRUE(PumpUntil([&] { return wizard_->ended(); }));
    EXPECT_EQ(wizard_->end_code(), 2);
    EXPECT_EQ(state_.resultCode, installer::kResultCancelled);
    EXPECT_FALSE(link_.IsConnected());
    // A cancelled setup shows no readme.
    EXPECT_TRUE(opened_.empty());
  }
};

TEST_F(CancelTest, CancelStopsTheDesktopSetupWait) {
  desktop_setup_hangs_ = true;
  RunUntilWaiting(kPcProgressPage, u"Tools: Installing...");
  CancelAndExpectTheEnd();
  // The device installation that would have followed never started.
  EXPECT_TRUE(link_.files.empty());
}

TEST_F(CancelTest, CancelStopsTheDevicePackageWait) {
  link_.onStart = nullptr;  // the package installer never writes its status
  RunUntilWaiting(kProgressPage, u"Sirwand: Installing...");
  CancelAndExpectTheEnd();
  // No restart asked of the device: only the package installer was started.
  EXPECT_EQ(link_.started.size(), 1u);
}

TEST_F(CancelTest, DestroyingTheWizardWhileAWorkerWaitsStopsAndJoinsIt) {
  link_.onStart = nullptr;
  RunUntilWaiting(kProgressPage, u"Sirwand: Installing...");
  // No message is pumped from here on, so the destructor itself must stop the worker and wait for
  // it. Reading state_ before this line could race with the worker.
  wizard_.reset();
  // Joined: what the worker left is final and readable here.
  EXPECT_EQ(state_.resultCode, installer::kResultCancelled);
  EXPECT_FALSE(link_.IsConnected());
}

TEST_F(SetupWizardTest, BrowseChangesTheDestinationOnlyWhenAFolderIsChosen) {
  Build(1, false);
  Press(kNextButton);
  Tap(Item(ids::kAccept));
  Press(kNextButton);
  ASSERT_EQ(wizard_->active(), static_cast<size_t>(kDesktopPage));
  const std::u16string first = TextBoxText(Item(ids::kDestination));
  Tap(Item(ids::kBrowse));  // cancelled
  ASSERT_EQ(browsed_from_.size(), 1u);
  // The dialog must open on the destination now shown in the text box.
  EXPECT_EQ(Utf8ToUtf16(browsed_from_[0].string()), first);
  EXPECT_EQ(TextBoxText(Item(ids::kDestination)), first);
  // The sheet could not move on or be cancelled meanwhile; afterwards it can.
  EXPECT_EQ(buttons_while_browsing_, 0u);
  EXPECT_FALSE(cancel_while_browsing_);
  EXPECT_EQ(wizard_->wizard_buttons(), kWizBack | kWizNext);
  EXPECT_TRUE(IsWindowEnabled(wizard_->Button(kCancelButton)));

  // The callback reads this at each call, so the second tap gets a folder where the first got
  // none. The folder is not created here.
  browse_answer_ = folder_ / "Chosen";
  Tap(Item(ids::kBrowse));
  EXPECT_EQ(TextBoxText(Item(ids::kDestination)), Utf8ToUtf16((folder_ / "Chosen").string()));
  Press(kNextButton);
  // The choice reaches the wizard's state by the time Next has been handled.
  EXPECT_EQ(state_.destinationFolder, (folder_ / "Chosen").string());
  // Lets the installation run to its end before the fixture is taken down.
  ASSERT_TRUE(PumpUntil([&] { return OnFinishPage(); }));
}

TEST_F(SetupWizardTest, LinkLostInACopyEndsOnTheFailurePage) {
  // Makes the fake link drop in the middle of writing, after the connection and the system check
  // have succeeded. The error therefore comes from a worker and not from the check, and the test
  // has to pump for it.
  link_.disconnectAtWrite = 10;
  Build(1, false);
  StartInstalling();
  ASSERT_TRUE(PumpUntil([&] { return OnFinishPage(); }));
  EXPECT_EQ(state_.resultCode, installer::kResultCopyFailed);
  EXPECT_EQ(GetWindowText(Item(ids::kFinishMessage)), u"Error while copying data files to the device");
  EXPECT_FALSE(IsWindowEnabled(wizard_->Button(kCancelButton)));
}

TEST_F(SetupWizardTest, FindWindowByTextMatchesTheWindowThenItsChildrenExactly) {
  Build(1, false);
  // The window's own text is compared before those of its children.
  EXPECT_EQ(WizardSheet::FindWindowByText(wizard_->window(), GetWindowText(wizard_->window())), wizard_->window());
  EXPECT_EQ(WizardSheet::FindWindowByText(wizard_->window(), u"Cancel"), wizard_->Button(kCancelButton));
  // Inside a page, a grandchild of the sheet.
  Press(kNextButton);
  EXPECT_EQ(WizardSheet::FindWindowByText(wizard_->window(), u"Please read the following license agreement"),
            Item(ids::kLicenseHeading));
  // Case and trailing spaces count, and a search without a window finds nothing.
  EXPECT_EQ(WizardSheet::FindWindowByText(wizard_->window(), u"cancel"), 0u);
  EXPECT_EQ(WizardSheet::FindWindowByText(wizard_->window(), u"Cancel "), 0u);
  EXPECT_EQ(WizardSheet::FindWindowByText(0, u"Cancel"), 0u);
}

}  // namespace
}  // namespace sirwand::setupwizard
