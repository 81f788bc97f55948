#pragma once

// The wizard's own controls on the screen layer, beside the platform's
// buttons, check boxes and static texts: a rich-text view showing an RTF
// document, a list of check boxes whose changes pass a veto, a progress bar
// and a text box. Each is a child window that paints itself; a control made
// with `right_to_left` is laid out for Arabic (text right-aligned and read
// right to left, a list's boxes on the right).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_types.h"
#include "setupwizard/rtf_document.h"

namespace sirwand::setupwizard {

// Notification codes sent to the parent in WM_COMMAND's high word.
inline constexpr uint32_t kListCheckChanged = 0x701;
inline constexpr uint32_t kListSelectionChanged = 0x702;

platform::HWND CreateRichTextView(platform::HWND parent, uint32_t id, platform::RECT place, bool right_to_left);
void SetRichText(platform::HWND view, RtfDocument document);
// Loads an RTF file into the view; the view stays empty when the file cannot
// be read. False then.
bool StreamInFile(platform::HWND view, const std::string& path);
// The paragraphs the view holds (for a look at what it shows).
std::vector<std::u16string> RichTextParagraphs(platform::HWND view);

// Asked before an item's check changes to `check`; false keeps it as it is.
using CheckVeto = std::function<bool(size_t item, bool check)>;
platform::HWND CreateCheckList(platform::HWND parent, uint32_t id, platform::RECT place, bool right_to_left);
void CheckListAdd(platform::HWND list, std::u16string text);
void CheckListSetVeto(platform::HWND list, CheckVeto veto);
// Sets a check without asking the veto (the page's own changes).
void CheckListSetCheck(platform::HWND list, size_t item, bool check);
bool CheckListIsChecked(platform::HWND list, size_t item);
size_t CheckListCount(platform::HWND list);
void CheckListSelect(platform::HWND list, size_t item);
// The selected item; SIZE_MAX when none.
size_t CheckListSelection(platform::HWND list);
// The pen on an item: on its box it asks to turn the check over, anywhere
// on the row it selects the item. (What a tap there does.)
void CheckListTapItem(platform::HWND list, size_t item, bool on_box);
inline constexpr int32_t kCheckListRowHeight = 20;

// A list of rows without boxes (the folder picker's folders). A tap on a
// row selects it and tells the parent (kListItemChosen).
inline constexpr uint32_t kListItemChosen = 0x703;
platform::HWND CreateItemList(platform::HWND parent, uint32_t id, platform::RECT place, bool right_to_left);
// Replaces the rows; nothing selected, scrolled to the top.
void ItemListSetItems(platform::HWND list, const std::vector<std::u16string>& texts);
std::u16string ItemListText(platform::HWND list, size_t item);
void ItemListTapItem(platform::HWND list, size_t item);

// Lists and text views that hold more than they show scroll: a strip on
// their outer side pages up (its upper half) or down (its lower half). A
// rich-text view shows its strip once it is told that it scrolls.
void ScrollView(platform::HWND view, int64_t rows);
// The first row or paragraph shown.
size_t ViewTop(platform::HWND view);
void SetRichTextScrolls(platform::HWND view, bool scrolls);

// Right to left, the bar fills from the right edge, as the mirrored page reads.
platform::HWND CreateProgressBar(platform::HWND parent, uint32_t id, platform::RECT place, bool right_to_left);
void ProgressSetPosition(platform::HWND bar, int32_t position);  // 0 to 100
void ProgressStep(platform::HWND bar, int32_t step);
int32_t ProgressPosition(platform::HWND bar);

// CheckListCount counts the rows of an item list too.

// A text box with a frame and a white background; several lines wrap.
platform::HWND CreateTextBox(platform::HWND parent, uint32_t id, platform::RECT place, bool right_to_left,
                             bool multiline);
// A text box keeps its text itself (window titles are short) and paints it
// at once.
void SetTextBoxText(platform::HWND box, std::u16string_view text);
std::u16string TextBoxText(platform::HWND box);

}  // namespace sirwand::setupwizard
