/*
 * Runs five kinds of child window on one window class and one procedure. Create allocates a State
 * for each window and stores it in the window's user data; StateOf fetches it for the public
 * functions, and WM_DESTROY frees it. A public setter changes the state and calls Redraw, which
 * paints before it returns. Mouse presses are turned into row numbers and passed to the same tap
 * and scroll functions that callers may use, and the list functions report to the parent through
 * Notify.
 */
#include "setupwizard/wizard_controls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/controls.h"
#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(128, 128, 128);
constexpr COLORREF kSelection = RGB(0, 84, 166);
constexpr COLORREF kBar = RGB(0, 120, 60);
// Files larger than this are not welcome texts.
constexpr std::uintmax_t kMaxRtfBytes = 4u << 20;

enum class Kind { kRichText, kCheckList, kItemList, kProgress, kTextBox };
// The scroll strip of a list or a text view that holds more than it shows.
constexpr int32_t kScrollStrip = 16;

struct Item {
  std::u16string text;
  bool checked = false;
};

// One structure serves all the kinds, each using its own part: document and scrolls for the text
// view, items, selected and veto for the lists, position for the progress bar, text and multiline
// for the text box. The window owns it from Create until WM_DESTROY.
struct State {
  Kind kind = Kind::kTextBox;
  bool rtl = false;
  bool multiline = false;
  // A text view that scrolls keeps room for its strip.
  bool scrolls = false;
  RtfDocument document;
  std::vector<Item> items;
  // SIZE_MAX means no selection; it matches no row index, so painting highlights nothing.
  size_t selected = SIZE_MAX;
  size_t top = 0;  // the first row (list) or paragraph (text view) shown
  // When empty, a tap on a box changes the check without asking.
  CheckVeto veto;
  int32_t position = 0;
  std::u16string text;
};

// Null before Create has stored the state and again after WM_DESTROY, which is why callers test
// the result.
State* StateOf(HWND window) { return reinterpret_cast<State*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

// UpdateWindow paints at once instead of waiting for the message loop, so progress stays visible
// while the caller is busy with long work.
void Redraw(HWND window) {
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
}

// The null brush leaves the inside untouched, so the frame can be drawn last, over finished
// content. The stock pen goes back in before the grey one is deleted, since a pen must not be
// deleted while selected.
void Frame(HDC dc, const RECT& client) {
  HPEN pen = CreatePen(PS_SOLID, 1, kFrame);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, client.left, client.top, client.right, client.bottom);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
}

HFONT MakeFont(int32_t pixels, bool bold) {
  LOGFONT font;
  // A negative height asks for the character height, without the internal leading that a positive
  // cell height includes.
  font.lfHeight = -pixels;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirect(font);
}

// The rows of an item list that fit in its window.
size_t VisibleRows(const RECT& client) {
  // A client height of 104 gives (104 - 4) / 20 = 5 rows. The minimum of 1 keeps a page scroll
  // moving in a very low window.
  return static_cast<size_t>(std::max(1, (client.bottom - 4) / kCheckListRowHeight));
}

// How many rows or paragraphs the view holds.
size_t LineCount(const State& state) {
  return state.kind == Kind::kRichText ? state.document.paragraphs.size() : state.items.size();
}

// Whether the view needs its scroll strip: more than fits, or scrolled.
bool Scrolls(const State& state, const RECT& client) {
  // Once scrolled, the strip stays, or there would be no way back up by pen.
  if (state.top > 0) return true;
  if (state.kind == Kind::kItemList) return state.items.size() > VisibleRows(client);
  return state.kind == Kind::kRichText && state.scrolls;
}

RECT StripOf(const State& state, const RECT& client) {
  return state.rtl ? RECT{0, 0, kScrollStrip, client.bottom}
                   : RECT{client.right - kScrollStrip, 0, client.right, client.bottom};
}

// The strip: an arrow up in its upper half, down in its lower half.
void PaintStrip(const State& state, HDC dc, const RECT& client) {
  const RECT strip = StripOf(state, client);
  HBRUSH grey = CreateSolidBrush(RGB(220, 220, 220));
  FillRect(dc, strip, grey);
  DeleteObject(grey);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const int32_t mid = (strip.left + strip.right) / 2;
  // Polyline does not close a figure, so each triangle repeats its first point at the end.
  const POINT up[] = {{mid, 6}, {mid + 5, 14}, {mid - 5, 14}, {mid, 6}};
  const POINT down[] = {{mid, client.bottom - 6}, {mid + 5, client.bottom - 14}, {mid - 5, client.bottom - 14},
                        {mid, client.bottom - 6}};
  Polyline(dc, up);
  Polyline(dc, down);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

// Lays the paragraphs out from the top one downwards, using the height DrawText returns to place
// the next. The text's sides keep 6 pixels free, plus the strip's 16 on its side: a left-to-right
// view 300 wide that scrolls has text from 6 to 278.
void PaintRichText(const State& state, HDC dc, const RECT& client) {
  int32_t y = 4;
  const bool strip = state.scrolls;
  const int32_t left = strip && state.rtl ? kScrollStrip + 6 : 6;
  const int32_t right = client.right - (strip && !state.rtl ? kScrollStrip + 6 : 6);
  // Starting at the smaller value ends the loop at once when top lies past the last paragraph.
  for (size_t i = std::min(state.top, state.document.paragraphs.size()); i < state.document.paragraphs.size(); ++i) {
    const RtfParagraph& paragraph = state.document.paragraphs[i];
    if (y >= client.bottom) break;
    // The first run's size and weight serve the whole paragraph. A run of 24 half points gives 24
    // * 96 / 144 = 16 pixels, and no font is made smaller than 6.
    const RtfRun first = paragraph.runs.empty() ? RtfRun{} : paragraph.runs.front();
    // Half points at 96 dots per inch.
    HFONT font = MakeFont(std::max(6, first.half_points * 96 / 144), first.bold);
    HGDIOBJ before = SelectObject(dc, font);
    const bool rtl = paragraph.right_to_left || state.rtl;
    RtfAlign align = paragraph.align;
    // In a mirrored view left counts as the ordinary side and turns into right; centred and right
    // paragraphs keep their alignment.
    if (state.rtl && align == RtfAlign::kLeft) align = RtfAlign::kRight;
    UINT format = DT_WORDBREAK | DT_NOPREFIX | (rtl ? DT_RTLREADING : 0);
    if (align == RtfAlign::kRight) format |= DT_RIGHT;
    if (align == RtfAlign::kCenter) format |= DT_CENTER;
    std::u16string text = paragraph.Text();
    // A space gives an empty paragraph the height of one line, so blank lines in the document stay
    // visible.
    if (text.empty()) text = u" ";
    RECT box{left, y, right, client.bottom};
    const int height = DrawText(dc, text, &box, format);
    // Moves down by at least 8 pixels, even when DrawText reports no height.
    y += std::max(height, 4) + 4;
    SelectObject(dc, before);
    DeleteObject(font);
  }
}

// Paints both list kinds; the item list differs in having no boxes and a smaller indent.
void PaintCheckList(const State& state, HDC dc, const RECT& client) {
  const bool boxes = state.kind == Kind::kCheckList;
  const bool strip = Scrolls(state, client);
  const int32_t inner_left = strip && state.rtl ? kScrollStrip : 0;
  const int32_t inner_right = client.right - (strip && !state.rtl ? kScrollStrip : 0);
  for (size_t i = std::min(state.top, state.items.size()); i < state.items.size(); ++i) {
    // Rows start 2 pixels down: with top = 5, row 7 begins at 2 + 2 * 20 = 42. ControlProc turns a
    // press back into a row with the same offset and height, so change both together.
    const int32_t top = 2 + static_cast<int32_t>(i - state.top) * kCheckListRowHeight;
    if (top >= client.bottom) break;
    // The box is 12 pixels wide: from 4 to 16 left to right, or from 18 to 6 pixels short of the
    // right edge when mirrored.
    const int32_t box_left = state.rtl ? inner_right - 18 : inner_left + 4;
    const RECT row{inner_left + 1, top, inner_right - 1, top + kCheckListRowHeight};
    const bool selected = i == state.selected;
    if (selected) {
      HBRUSH brush = CreateSolidBrush(kSelection);
      FillRect(dc, row, brush);
      DeleteObject(brush);
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (boxes) Rectangle(dc, box_left, top + 4, box_left + 12, top + 16);
    if (boxes && state.items[i].checked) {
      HPEN tick = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
      SelectObject(dc, tick);
      const POINT points[] = {{box_left + 2, top + 10}, {box_left + 5, top + 13}, {box_left + 10, top + 6}};
      Polyline(dc, points);
      // Takes the tick pen out of the context so that it can be deleted.
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(tick);
    }
    SetTextColor(dc, selected ? kWhite : RGB(0, 0, 0));
    // With boxes, left-to-right text starts at 24 - 2 = 22, clear of the box that ends at 16.
    const int32_t indent = boxes ? 24 : 4;
    RECT text = state.rtl ? RECT{inner_left + 4, top, inner_right - indent, top + kCheckListRowHeight}
                          : RECT{inner_left + indent - 2, top, inner_right - 4, top + kCheckListRowHeight};
    DrawText(dc, state.items[i].text, &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (state.rtl ? DT_RIGHT | DT_RTLREADING : 0));
  }
  SetTextColor(dc, RGB(0, 0, 0));
}

// Works from back to front: white fill, content, scroll strip, frame. The fill is needed because
// WM_ERASEBKGND leaves the old pixels in place.
void Paint(HWND window, State& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(dc, client, white);
  DeleteObject(white);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  switch (state.kind) {
    case Kind::kRichText:
      PaintRichText(state, dc, client);
      if (state.scrolls) PaintStrip(state, dc, client);
      Frame(dc, client);
      break;
    case Kind::kCheckList:
    case Kind::kItemList:
      PaintCheckList(state, dc, client);
      if (Scrolls(state, client)) PaintStrip(state, dc, client);
      Frame(dc, client);
      break;
    case Kind::kProgress: {
      // The bar keeps 2 pixels free on each side. At a width of 204 and position 50 it fills 200 *
      // 50 / 100 = 100 pixels: from 2 to 102, or from 102 to 202 when mirrored. The clamp keeps it
      // inside the frame.
      const int32_t inner = std::max(0, client.right - 4);
      const int32_t filled = inner * std::clamp(state.position, 0, 100) / 100;
      const RECT done = state.rtl ? RECT{client.right - 2 - filled, 2, client.right - 2, client.bottom - 2}
                                  : RECT{2, 2, 2 + filled, client.bottom - 2};
      HBRUSH bar = CreateSolidBrush(kBar);
      FillRect(dc, done, bar);
      DeleteObject(bar);
      Frame(dc, client);
      break;
    }
    case Kind::kTextBox: {
      RECT box{4, 3, client.right - 4, client.bottom - 3};
      UINT format = DT_NOPREFIX | (state.rtl ? DT_RIGHT | DT_RTLREADING : 0);
      // Vertical centring works for a single line only, so wrapped text starts at the top of its
      // box.
      format |= state.multiline ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
      DrawText(dc, state.text, &box, format);
      Frame(dc, client);
      break;
    }
  }
  EndPaint(window, &paint);
}

// The control's id goes in the low word and the code in the high word. SendMessage returns after
// the parent has handled the notice, so the parent's handler runs inside the calling list
// function.
void Notify(HWND window, uint32_t code) {
  SendMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(GetDlgCtrlID(window)), code), window);
}

LRESULT ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State* state = StateOf(window);
  if (state == nullptr) return DefWindowProc(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint fills it, which avoids a flash between the two.
      return 1;
    case WM_LBUTTONDOWN: {
      if (state->kind != Kind::kCheckList && state->kind != Kind::kItemList && state->kind != Kind::kRichText) {
        return 0;
      }
      // The halves are signed 16-bit numbers: 0xFFFF must read as -1, not 65535.
      const int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
      const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
      RECT client;
      GetClientRect(window, &client);
      // The strip is tested first, so a press on it does not also reach the row beside it.
      if (Scrolls(*state, client)) {
        const RECT strip = StripOf(*state, client);
        if (x >= strip.left && x < strip.right) {
          // A page up or down: the rows that fit, or a few paragraphs.
          const int64_t page = state->kind == Kind::kRichText ? std::max<int64_t>(1, client.bottom / 24)
                                                              : static_cast<int64_t>(VisibleRows(client));
          ScrollView(window, y < client.bottom / 2 ? -page : page);
          return 0;
        }
      }
      // Above 2 lies the margin over the first row; stopping here also keeps a negative number out
      // of the unsigned row calculation.
      if (state->kind == Kind::kRichText || y < 2) return 0;
      // With top = 3, a press at y = 45 gives 3 + 43 / 20 = row 5.
      const size_t item = state->top + static_cast<size_t>((y - 2) / kCheckListRowHeight);
      if (item >= state->items.size()) return 0;
      if (state->kind == Kind::kItemList) {
        ItemListTapItem(window, item);
        return 0;
      }
      // The band that counts as the box is a little wider than the drawn one, 20 pixels against a
      // box ending at 16, which makes it easier to hit.
      const bool on_box = state->rtl ? x >= client.right - 22 : x < 20;
      CheckListTapItem(window, item, on_box);
      return 0;
    }
    case WM_DESTROY:
      // Cleared before the delete, so messages that still arrive afterwards find no state and get
      // the default handling.
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      delete state;
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

// Messages sent while CreateWindow runs find no state yet and get the default handling. The state
// is attached afterwards, and the closing Redraw gives the control its first real painting.
HWND Create(Kind kind, HWND parent, uint32_t id, RECT place, bool rtl, bool multiline) {
  static constexpr char16_t kClass[] = u"WizardControl";
  WNDCLASS window_class;
  window_class.lpfnWndProc = &ControlProc;
  window_class.lpszClassName = kClass;
  RegisterClass(window_class);  // a second registration fails harmlessly
  const HWND window = CreateWindow(kClass, u"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, parent, id, nullptr, 0);
  if (window == 0) return 0;
  auto state = std::make_unique<State>();
  state->kind = kind;
  state->rtl = rtl;
  state->multiline = multiline;
  // Ownership passes to the window here; WM_DESTROY deletes the state.
  SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LPARAM>(state.release()));
  Redraw(window);
  return window;
}

}  // namespace

HWND CreateRichTextView(HWND parent, uint32_t id, RECT place, bool right_to_left) {
  return Create(Kind::kRichText, parent, id, place, right_to_left, true);
}

void SetRichText(HWND view, RtfDocument document) {
  State* state = StateOf(view);
  if (state == nullptr || state->kind != Kind::kRichText) return;
  state->document = std::move(document);
  Redraw(view);
}

// Reads the whole file into memory before parsing, so the size is checked first: exactly 4 MiB
// still loads, one byte more does not. A failure also clears a document shown earlier.
bool StreamInFile(HWND view, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || size > kMaxRtfBytes || !in) {
    SetRichText(view, RtfDocument{});
    return false;
  }
  // The extra parentheses round the first argument stop the line from being read as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SetRichText(view, ParseRtf(bytes));
  return true;
}

std::vector<std::u16string> RichTextParagraphs(HWND view) {
  std::vector<std::u16string> texts;
  if (State* state = StateOf(view)) {
    for (const auto& paragraph : state->document.paragraphs) texts.push_back(paragraph.Text());
  }
  return texts;
}

HWND CreateCheckList(HWND parent, uint32_t id, RECT place, bool right_to_left) {
  return Create(Kind::kCheckList, parent, id, place, right_to_left, false);
}

// A new item starts unchecked, and each call repaints the list.
void CheckListAdd(HWND list, std::u16string text) {
  State* state = StateOf(list);
  if (state == nullptr || state->kind != Kind::kCheckList) return;
  state->items.push_back({std::move(text), false});
  Redraw(list);
}

void CheckListSetVeto(HWND list, CheckVeto veto) {
  if (State* state = StateOf(list)) state->veto = std::move(veto);
}

// Sends no notice to the parent; CheckListTapItem does that for changes made by pen. Setting the
// value an item already has returns without repainting.
void CheckListSetCheck(HWND list, size_t item, bool check) {
  State* state = StateOf(list);
  if (state == nullptr || item >= state->items.size() || state->items[item].checked == check) return;
  state->items[item].checked = check;
  Redraw(list);
}

bool CheckListIsChecked(HWND list, size_t item) {
  State* state = StateOf(list);
  return state != nullptr && item < state->items.size() && state->items[item].checked;
}

size_t CheckListCount(HWND list) {
  State* state = StateOf(list);
  return state == nullptr ? 0 : state->items.size();
}

// Selecting the row that is already selected does nothing, so the parent hears of real changes
// only.
void CheckListSelect(HWND list, size_t item) {
  State* state = StateOf(list);
  if (state == nullptr || item >= state->items.size() || state->selected == item) return;
  state->selected = item;
  Redraw(list);
  Notify(list, kListSelectionChanged);
}

size_t CheckListSelection(HWND list) {
  State* state = StateOf(list);
  return state == nullptr ? SIZE_MAX : state->selected;
}

// Selects the row first, even for a tap on its box, then asks the veto, and reports the check
// last. A tap on the box of an unselected item thus sends kListSelectionChanged and then
// kListCheckChanged; if the veto refuses, the parent gets just the first.
void CheckListTapItem(HWND list, size_t item, bool on_box) {
  State* state = StateOf(list);
  if (state == nullptr || item >= state->items.size()) return;
  CheckListSelect(list, item);
  if (!on_box) return;
  // Read after the selection, because the parent's handler has run by then and may have changed
  // the check.
  const bool check = !state->items[item].checked;
  // The veto may change other items (through CheckListSetCheck).
  if (state->veto && !state->veto(item, check)) return;
  CheckListSetCheck(list, item, check);
  Notify(list, kListCheckChanged);
}

HWND CreateItemList(HWND parent, uint32_t id, RECT place, bool right_to_left) {
  return Create(Kind::kItemList, parent, id, place, right_to_left, false);
}

void ItemListSetItems(HWND list, const std::vector<std::u16string>& texts) {
  State* state = StateOf(list);
  if (state == nullptr || state->kind != Kind::kItemList) return;
  state->items.clear();
  for (const auto& text : texts) state->items.push_back({text, false});
  // The old selection and scroll position refer to rows that are gone. The parent is not told of
  // this reset.
  state->selected = SIZE_MAX;
  state->top = 0;
  Redraw(list);
}

// An index past the end gives an empty string, the same as a row with empty text.
std::u16string ItemListText(HWND list, size_t item) {
  State* state = StateOf(list);
  return state == nullptr || item >= state->items.size() ? std::u16string() : state->items[item].text;
}

// Unlike CheckListSelect, this notifies even when the row is already selected, so the same row can
// be chosen twice in a row.
void ItemListTapItem(HWND list, size_t item) {
  State* state = StateOf(list);
  if (state == nullptr || state->kind != Kind::kItemList || item >= state->items.size()) return;
  state->selected = item;
  Redraw(list);
  Notify(list, kListItemChosen);
}

// Moves the first shown row by a signed amount and keeps it between 0 and the last row. With 10
// rows and top = 7, scrolling by 5 gives 12, cut to 9, so the last row can end up alone at the
// top. The sum is signed so that paging up past the start gives a negative number to clamp instead
// of wrapping round.
void ScrollView(HWND view, int64_t rows) {
  State* state = StateOf(view);
  if (state == nullptr) return;
  const size_t count = LineCount(*state);
  const int64_t last = count == 0 ? 0 : static_cast<int64_t>(count) - 1;
  const int64_t top = std::clamp(static_cast<int64_t>(state->top) + rows, int64_t{0}, last);
  // At either end nothing moves, and the repaint is saved.
  if (static_cast<size_t>(top) == state->top) return;
  state->top = static_cast<size_t>(top);
  Redraw(view);
}

size_t ViewTop(HWND view) {
  State* state = StateOf(view);
  return state == nullptr ? 0 : state->top;
}

// The caller decides this, since the view does not measure its document. Turning it on also
// narrows the text to make room for the strip.
void SetRichTextScrolls(HWND view, bool scrolls) {
  State* state = StateOf(view);
  if (state == nullptr || state->kind != Kind::kRichText) return;
  state->scrolls = scrolls;
  Redraw(view);
}

HWND CreateProgressBar(HWND parent, uint32_t id, RECT place, bool right_to_left) {
  return Create(Kind::kProgress, parent, id, place, right_to_left, false);
}

void ProgressSetPosition(HWND bar, int32_t position) {
  State* state = StateOf(bar);
  if (state == nullptr || state->kind != Kind::kProgress) return;
  state->position = std::clamp(position, 0, 100);
  Redraw(bar);
}

// The modulus is 101 so that 100 can be reached: 90 + 10 gives 100, while 95 + 10 = 105 wraps to
// 4.
void ProgressStep(HWND bar, int32_t step) {
  State* state = StateOf(bar);
  if (state == nullptr || state->kind != Kind::kProgress) return;
  // The bar wraps round past its end, as a stepped bar does.
  state->position = (state->position + step) % 101;
  Redraw(bar);
}

int32_t ProgressPosition(HWND bar) {
  State* state = StateOf(bar);
  return state == nullptr ? 0 : state->position;
}

HWND CreateTextBox(HWND parent, uint32_t id, RECT place, bool right_to_left, bool multiline) {
  return Create(Kind::kTextBox, parent, id, place, right_to_left, multiline);
}

// Takes its own copy, so the caller's characters need not outlive the call.
void SetTextBoxText(HWND box, std::u16string_view text) {
  State* state = StateOf(box);
  if (state == nullptr || state->kind != Kind::kTextBox) return;
  state->text = std::u16string(text);
  Redraw(box);
}

std::u16string TextBoxText(HWND box) {
  State* state = StateOf(box);
  return state == nullptr ? std::u16string() : state->text;
}

}  // namespace sirwand::setupwizard
