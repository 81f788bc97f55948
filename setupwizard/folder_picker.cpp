/*
 * Lets the user choose a folder at or below a fixed top folder. Run creates the window and pumps
 * messages until End records the outcome, then destroys the window and returns the choice, or
 * nothing after a cancel. In between, Proc passes commands to OnCommand, and Enter makes a folder
 * current and refills the path box and list. Real paths are kept apart from shown names, so a name
 * altered for display still opens the right folder.
 */
#include "setupwizard/folder_picker.h"

#include <algorithm>
#include <system_error>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/screen_buffer.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "platform/window_placement.h"
#include "setupwizard/wizard_controls.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr char16_t kPickerClass[] = u"FolderPicker";
constexpr char16_t kReplacement = u'\uFFFD';
constexpr int32_t kWidth = 380;
constexpr int32_t kHeight = 300;

FolderPicker* PickerOf(HWND window) { return reinterpret_cast<FolderPicker*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

// Folds only A to Z; other letters keep their case and sort by code unit.
std::u16string Folded(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

// `path` lies in `top` or is `top` (both made whole first).
bool Inside(const fs::path& path, const fs::path& top) {
  // The comparison goes by whole path components, so /data/ab does not count as inside /data/a,
  // which a plain text prefix would allow.
  const auto [end, rest] = std::mismatch(top.begin(), top.end(), path.begin(), path.end());
  return end == top.end();
}

HWND MakeControl(ControlKind kind, uint32_t id, HWND parent, RECT place, std::u16string_view text, HFONT font,
                 bool right) {
  ControlTemplate control;
  control.kind = kind;
  control.id = id;
  control.right = right;
  control.text = std::u16string(text);
  return CreateControl(control, parent, place, font);
}

}  // namespace

std::u16string ShownName(const std::string& bytes) {
  std::u16string shown = Utf8ToUtf16(bytes);
  for (char16_t& c : shown) {
    // Control characters, such as a line break in a file name, become visible marks. The result is
    // for display only and cannot be turned back into a path.
    if (c < 0x20 || c == 0x7F) c = kReplacement;
  }
  return shown;
}

std::vector<ListedFolder> ListFolders(const fs::path& folder) {
  std::vector<ListedFolder> folders;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code kind_error;
    // The separate error code keeps one unreadable entry from ending the loop: it is skipped,
    // while an error in error itself stops the listing with what was found so far. Links to
    // folders are listed too, since is_directory follows them.
    if (!it->is_directory(kind_error) || kind_error) continue;
    folders.push_back({it->path(), ShownName(it->path().filename().string())});
    // The limit applies in the order the directory delivers its entries, before sorting.
    if (folders.size() >= kMaxListedFolders) break;
  }
  std::sort(folders.begin(), folders.end(), [](const ListedFolder& a, const ListedFolder& b) {
    const std::u16string fa = Folded(a.name), fb = Folded(b.name);
    // "Docs" and "docs" fold to the same text, so the path decides and the order stays fixed.
    return fa != fb ? fa < fb : a.path < b.path;
  });
  return folders;
}

FolderPicker::FolderPicker(fs::path top, const fs::path& start, std::u16string title, bool right_to_left)
    : title_(std::move(title)), rtl_(right_to_left) {
  std::error_code error;
  // Links and ".." are resolved here so that Inside compares real locations; weakly_canonical also
  // accepts a path whose last parts do not exist.
  top_ = fs::weakly_canonical(fs::absolute(top, error), error);
  if (error) top_ = top.lexically_normal();
  fs::path at = fs::weakly_canonical(fs::absolute(start, error), error);
  if (error || !Inside(at, top_)) at = top_;
  // A destination not made yet opens on the nearest folder that exists.
  while (at != top_ && !fs::is_directory(at, error)) at = at.parent_path();
  current_ = at;
}

FolderPicker::~FolderPicker() {
  if (window_ != 0 && IsWindow(window_)) DestroyWindow(window_);
  // The font goes after the window, whose buttons were created with it.
  if (font_ != nullptr) DeleteObject(font_);
}

bool FolderPicker::Create() {
  if (window_ != 0) return true;
  WNDCLASS picker_class;
  picker_class.lpfnWndProc = &FolderPicker::Proc;
  picker_class.lpszClassName = kPickerClass;
  picker_class.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  RegisterClass(picker_class);  // a second registration fails harmlessly
  LOGFONT logfont;
  logfont.lfHeight = -12;
  font_ = CreateFontIndirect(logfont);
  RECT screen{0, 0, ScreenBuffer::kDesktopWidth, ScreenBuffer::kDesktopHeight};
  if (ScreenBuffer* buffer = ScreenBuffer::Instance()) screen = buffer->rect();
  const int32_t height = kHeight + kCaptionHeight;
  // The title is the same English text in both languages: it reads left to
  // right.
  window_ = CreateWindowEx(0, kPickerClass, title_, WS_POPUP | WS_CAPTION,
                           std::max(0, (screen.right - kWidth) / 2), std::max(0, (screen.bottom - height) / 2), kWidth,
                           height, 0, 0, nullptr, 0);
  if (window_ == 0) return false;
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  // Left-to-right places, mirrored for a right-to-left picker.
  auto place = [this](int32_t x, int32_t y, int32_t width, int32_t h) {
    // The Up button at x 10, 90 wide, moves to 380 - 10 - 90 = 280 and so ends 10 short of the
    // right edge, as it began 10 from the left.
    if (rtl_) x = kWidth - x - width;
    return RECT{x, y, x + width, y + h};
  };
  // A path reads left to right in both languages.
  CreateTextBox(window_, picker_ids::kPath, place(10, 10, kWidth - 20, 24), false, false);
  // The list is 300 - 42 - 46 = 212 high and ends at 254, 12 above the buttons at 266.
  CreateItemList(window_, picker_ids::kFolders, place(10, 42, kWidth - 20, kHeight - 42 - 46), rtl_);
  const int32_t y = kHeight - 34;
  MakeControl(ControlKind::kButton, picker_ids::kUp, window_, place(10, y, 90, 24), rtl_ ? u"مستوى أعلى" : u"&Up",
              font_, false);
  MakeControl(ControlKind::kButton, picker_ids::kOk, window_, place(kWidth - 180, y, 80, 24),
              rtl_ ? u"موافق" : u"OK", font_, false);
  MakeControl(ControlKind::kButton, picker_ids::kCancel, window_, place(kWidth - 90, y, 80, 24),
              rtl_ ? u"إلغاء" : u"Cancel", font_, false);
  ShowWindow(window_, SW_SHOW);
  // Comes after the controls are made, because Enter looks them up by id to fill them.
  Enter(current_);
  UpdateWindow(window_);
  return true;
}

std::optional<fs::path> FolderPicker::Run() {
  if (!Create()) return std::nullopt;
  RunMessagesUntil([this] { return ended_; });
  if (IsWindow(window_)) DestroyWindow(window_);
  window_ = 0;
  return chosen_;
}

// The folder is taken by value on purpose: OnCommand passes a path from folders_, which is
// replaced here, and a reference to it would dangle.
void FolderPicker::Enter(fs::path folder) {
  current_ = std::move(folder);
  folders_ = ListFolders(current_);
  std::vector<std::u16string> names;
  names.reserve(folders_.size());
  for (const ListedFolder& listed : folders_) names.push_back(listed.name);
  SetTextBoxText(GetDlgItem(window_, picker_ids::kPath), ShownName(current_.string()));
  ItemListSetItems(GetDlgItem(window_, picker_ids::kFolders), names);
  // Up is disabled at the top folder, and OnCommand tests the same condition again before
  // climbing.
  EnableWindow(GetDlgItem(window_, picker_ids::kUp), current_ != top_);
}

void FolderPicker::OnCommand(uint32_t id, uint32_t code) {
  if (ended_) return;
  if (id == picker_ids::kFolders && code == kListItemChosen) {
    const size_t item = CheckListSelection(GetDlgItem(window_, picker_ids::kFolders));
    // The bound also covers a selection index that matches no listed folder.
    if (item < folders_.size()) Enter(folders_[item].path);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case picker_ids::kUp:
      if (current_ != top_) Enter(current_.parent_path());
      return;
    case picker_ids::kOk:
      End(current_);
      return;
    case picker_ids::kCancel:
      End(std::nullopt);
      return;
    default:
      return;
  }
}

// Only hides the window, since this runs inside its own command handling; Run destroys it once the
// loop is over.
void FolderPicker::End(std::optional<fs::path> chosen) {
  ended_ = true;
  chosen_ = std::move(chosen);
  if (window_ != 0) {
    ShowWindow(window_, SW_HIDE);
    // An empty message gives the waiting loop a reason to wake and see ended_.
    PostMessage(window_, WM_NULL, 0, 0);
  }
}

LRESULT FolderPicker::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  FolderPicker* picker = PickerOf(window);
  if (picker == nullptr) return DefWindowProc(window, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      // The low word of wparam is the control's id, the high word its notification code.
      picker->OnCommand(static_cast<uint32_t>(wparam & 0xFFFF), static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
      return 0;
    case WM_DESTROY:
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace sirwand::setupwizard
