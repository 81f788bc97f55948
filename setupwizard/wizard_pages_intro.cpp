// The welcome, licence, setup-type and custom pages, and the wizard itself.

#include "installer/system_check.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/wizard_controls.h"
#include "setupwizard/wizard_pages.h"

namespace sirwand::setupwizard {

using namespace platform;

// A client rectangle starts at 0, so its right edge is the width. It is read from the page's
// window, so call this from OnInitDialog on, not from a constructor.
int32_t InstallerPage::Width() const {
  RECT client{};
  GetClientRect(window(), &client);
  return client.right;
}

// A page's position in this list is the index that ShowPage takes, and kDefault moves to the
// neighbour in it, so page constants such as kCustomPage must follow the same order. The list is
// built before the base class has given the pages their sheet, so a page constructor must not ask
// for the language, the state or the environment.
SetupWizard::SetupWizard(installer::WizardState& state, WizardEnvironment environment, HBITMAP watermark)
    : WizardSheet(
          kCaption,
          [] {
            std::vector<std::unique_ptr<WizardPage>> pages;
            pages.push_back(std::make_unique<StartPage>());
            pages.push_back(std::make_unique<LicensePage>());
            pages.push_back(std::make_unique<SysCheckPage>());
            pages.push_back(std::make_unique<InstallTypePage>());
            pages.push_back(std::make_unique<CustomPage>());
            pages.push_back(std::make_unique<DesktopPage>());
            // With false the page installs the PC programs, with true the device programs. They
            // are two objects, so each has its own worker and status text.
            pages.push_back(std::make_unique<ProgressPage>(false));
            pages.push_back(std::make_unique<ProgressPage>(true));
            pages.push_back(std::make_unique<FinishPage>());
            return pages;
          }(),
          state.arabic, watermark),
      state_(state),
      environment_(std::move(environment)) {}

// Create calls this when the buttons exist but no page window does, so text on a page cannot be
// mistaken for a button's caption.
void SetupWizard::OnInitDialog() {
  if (!state_.arabic) return;
  // The buttons are found by their English captions, as the sheet made them.
  const HWND next = FindWindowByText(window(), u"&Next >");
  const HWND back = FindWindowByText(window(), u"< &Back");
  if (next != 0) SetWindowText(next, u"< &التالي");
  if (back != 0) SetWindowText(back, u"&السابق >");
  if (next != 0 && back != 0) {
    // Create has already mirrored the row, which puts Next at x = 178 and Back at 253. The two now
    // trade places, so Next ends at 253 and Back at 178. Both rectangles are read before either
    // button moves; otherwise the second move would start from a changed position.
    RECT next_rect{}, back_rect{}, sheet_rect{};
    GetWindowRect(next, &next_rect);
    GetWindowRect(back, &back_rect);
    GetWindowRect(window(), &sheet_rect);
    POINT next_origin{next_rect.left, next_rect.top}, back_origin{back_rect.left, back_rect.top};
    // GetWindowRect gives screen coordinates, while MoveWindow takes a child's position in its
    // parent's client area.
    ScreenToClient(window(), &next_origin);
    ScreenToClient(window(), &back_origin);
    MoveWindow(next, back_origin.x, back_origin.y, next_rect.right - next_rect.left, next_rect.bottom - next_rect.top,
               true);
    MoveWindow(back, next_origin.x, next_origin.y, back_rect.right - back_rect.left, back_rect.bottom - back_rect.top,
               true);
    // Finish stands in Next's place, wherever Next now is.
    if (const HWND finish = Button(kFinishButton)) {
      MoveWindow(finish, back_origin.x, back_origin.y, next_rect.right - next_rect.left,
                 next_rect.bottom - next_rect.top, true);
    }
  }
  if (const HWND finish = FindWindowByText(window(), u"Finish")) SetWindowText(finish, u"إنهاء");
  // The finish page looks for Cancel by this same Arabic caption in order to disable it, so the
  // two texts must stay equal.
  if (const HWND cancel = FindWindowByText(window(), u"Cancel")) SetWindowText(cancel, u"إلغاء");
  if (const HWND help = FindWindowByText(window(), u"Help")) SetWindowText(help, u"مساعدة");
}

// Both languages state the same terms, so a change to one needs the same change in the other.
std::u16string AgreementText(bool arabic) {
  if (arabic) {
    return u"اتفاقية ترخيص برنامج سيرواند\r\n\r\n"
           u"يسمح لك هذا الترخيص بتثبيت البرنامج واستخدامه على جهاز الجيب الخاص بك وعلى حاسبك الشخصي. "
           u"لا يجوز بيع البرنامج أو تأجيره أو توزيعه دون إذن. "
           u"يقدم البرنامج كما هو دون أي ضمان، ولا يتحمل صانعه مسؤولية أي ضرر ينتج عن استخدامه.";
  }
  return u"Vorelith Sirwand licence agreement\r\n\r\n"
         u"This licence lets you install and use the program on your handheld and on your personal computer. "
         u"You may not sell, rent or distribute the program without permission. "
         u"The program is provided as it is, without any warranty; its maker is not liable for any damage "
         u"that comes from its use.";
}

// Both titles are handed over, and Title picks one when asked, since the language is known only
// through the sheet.
StartPage::StartPage() : InstallerPage(u"Welcome To Vorelith Sirwand", u"إعداد برنامج سيرواند") {}

void StartPage::OnInitDialog() {
  const HWND view = CreateRichTextView(window(), ids::kWelcomeText, Place(8, 8, Width() - 16, 320), Arabic());
  StreamInFile(view, (env().disc_folder / (Arabic() ? "ArWelcome.rtf" : "EnWelcome.rtf")).string());
}

// No page comes before this one, so Back stays off.
void StartPage::OnSetActive() { sheet().SetWizardButtons(kWizNext); }

// The empty English title makes ShowPage fall back to the sheet's caption.
LicensePage::LicensePage() : InstallerPage(u"", u"اتفاقية الترخيص") {}

void LicensePage::OnInitDialog() {
  AddStatic(ids::kLicenseHeading, Place(10, 10, Width() - 20, 44),
            Pick(u"Please read the following license agreement", u"اتفاقية ترخيص المستخدم"), true);
  const HWND agreement = CreateTextBox(window(), ids::kAgreement, Place(10, 58, Width() - 20, 200), Arabic(), true);
  SetTextBoxText(agreement, AgreementText(Arabic()));
  // The box is 40 high, above the limit of 30 in AddCheckBox, so its long text may wrap.
  AddCheckBox(ids::kAccept, Place(10, 270, Width() - 20, 40),
              Pick(u"I &accept all the terms of the preceding license agreement",
                   u"أوافق على الشروط الواردة في اتفاقية الترخيص"));
}

// Next follows the tick in the box. This runs at each showing as well as on each click, so a user
// who comes back finds Next enabled if the terms are still accepted.
void LicensePage::UpdateButtons() {
  const bool accepted = IsDlgButtonChecked(window(), ids::kAccept) == BST_CHECKED;
  sheet().SetWizardButtons(accepted ? kWizBack | kWizNext : kWizBack);
}

void LicensePage::OnSetActive() { UpdateButtons(); }

void LicensePage::OnCommand(uint32_t id, uint32_t code) {
  if (id == ids::kAccept && code == BN_CLICKED) UpdateButtons();
}

InstallTypePage::InstallTypePage() : InstallerPage(u"Setup Type", u"إختيار نوع التنصيب") {}

void InstallTypePage::OnInitDialog() {
  AddStatic(ids::kTypeHeading, Place(10, 10, Width() - 20, 22),
            Pick(u"Choose the setup type :", u"اختيار طريقة التنصيب:"), true);
  AddRadio(ids::kComplete, Place(20, 50, Width() - 40, 24), Pick(u"&Complete", u"&كامل"));
  AddRadio(ids::kCustom, Place(20, 84, Width() - 40, 24), Pick(u"C&ustom", u"&مخصص"));
  AddStatic(ids::kTypeHint, Place(10, 130, Width() - 20, 40),
            Pick(u"Click the type of setup you prefer, then click next.",
                 u"اختر نوع التنصيب الذي تفضله، ثم انقر فوق 'التالي' للمتابعة."));
  // OnInitDialog runs once, so this default does not overwrite the user's choice when the page
  // shows again.
  CheckRadio({ids::kComplete, ids::kCustom}, ids::kComplete);
}

void InstallTypePage::OnSetActive() {
  sheet().SetWizardButtons(kWizBack | kWizNext);
  // Detection runs again at each showing, before OnWizardNext asks whether the PC programs are
  // done. It needs both the link and the registry and is skipped if either is absent.
  if (env().link != nullptr && env().pc_registry != nullptr) {
    installer::DetectInstalled(state(), *env().link, *env().pc_registry);
  }
}

void InstallTypePage::OnCommand(uint32_t id, uint32_t code) {
  if (code == BN_CLICKED && (id == ids::kComplete || id == ids::kCustom)) CheckRadio({ids::kComplete, ids::kCustom}, id);
}

// A complete setup passes over the desktop pages when no PC program is left to install, and goes
// straight to the device progress page.
int InstallTypePage::OnWizardNext() {
  if (IsDlgButtonChecked(window(), ids::kCustom) == BST_CHECKED) return kCustomPage;
  return state().AllPCProgramsDone() ? kProgressPage : kDesktopPage;
}

// The default would lead to the system check, which starts its work as soon as it shows and may
// move the user forward again, so Back jumps over it.
int InstallTypePage::OnWizardBack() { return kLicensePage; }

CustomPage::CustomPage() : InstallerPage(u"Custom", u"مخصص") {}

void CustomPage::OnInitDialog() {
  AddStatic(ids::kCustomHint, Place(10, 8, Width() - 20, 88),
            Pick(u"Select the programs you want to install.\r\n\r\nNOTE: all initially checked programs are already "
                 u"installed.\r\nTo reinstall any program, you have to uninstall it first from your Pocket PC.",
                 u"اختر البرامج المراد تثبيتها.\r\n\r\nجميع البرامج التي سبق تثبيتها ستظهر محددة.\r\nلإعادة تثبيت أي "
                 u"منها يرجى إلغاء تثبيتها من جهاز الجيب (Pocket PC) أولاً."));
  const HWND list = CreateCheckList(window(), ids::kProgramList, Place(10, 100, Width() - 20, 130), Arabic());
  AddStatic(ids::kDescription, Place(10, 240, Width() - 20, 80), u"");
  const auto& state = this->state();
  // Device programs fill the first rows and PC programs follow. OnCommand relies on this order to
  // turn a row into a program.
  for (int32_t i = 0; i < state.script.DeviceCount(); ++i) CheckListAdd(list, state.DeviceProgramName(i));
  for (int32_t i = 0; i < state.script.PCCount(); ++i) CheckListAdd(list, state.PCProgramName(i));
  // The selection must exist before the veto handler can run and before ShowChecks reads its size.
  selection_ = std::make_unique<CustomSelection>(state);
  // The return value tells the list whether the click may stand. The selection decides, and then
  // all the rows are set from it, so any other row that Change altered shows its new state too.
  CheckListSetVeto(list, [this](size_t item, bool check) {
    const bool allowed = selection_->Change(item, check);
    ShowChecks();
    return allowed;
  });
  ShowChecks();
  CheckListSelect(list, 0);
}

void CustomPage::ShowChecks() {
  const HWND list = GetDlgItem(window(), ids::kProgramList);
  for (size_t i = 0; i < selection_->size(); ++i) CheckListSetCheck(list, i, selection_->IsChecked(i));
}

void CustomPage::OnSetActive() { sheet().SetWizardButtons(kWizBack | kWizNext); }

void CustomPage::OnCommand(uint32_t id, uint32_t code) {
  if (id != ids::kProgramList || code != kListSelectionChanged) return;
  const size_t item = CheckListSelection(GetDlgItem(window(), ids::kProgramList));
  const auto& state = this->state();
  const size_t devices = static_cast<size_t>(state.script.DeviceCount());
  // A row number outside the script's rows, as when nothing is selected, leaves the description as
  // it is.
  if (item >= static_cast<size_t>(state.script.RowCount())) return;
  // PC programs count from 0 after the device rows. With 3 device programs, row 2 is device
  // program 2 and row 4 is PC program 1.
  SetDlgItemText(window(), ids::kDescription,
                 item < devices ? state.DeviceProgramDescription(item) : state.PCProgramDescription(item - devices));
}

// Next gets the shared state along with the question of where to go. A desktop installation
// returns kDefault, which works because the desktop page directly follows this one in the wizard's
// list; an answer outside the three cases keeps the user here.
int CustomPage::OnWizardNext() {
  switch (selection_->Next(state())) {
    case CustomNext::kFinish:
      return kFinishPage;
    case CustomNext::kDeviceInstall:
      return kProgressPage;
    case CustomNext::kDesktopInstall:
      return kDefault;
  }
  return kStay;
}

}  // namespace sirwand::setupwizard
