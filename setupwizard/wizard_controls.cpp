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

enum class Kind { kRichText, kCheckList, kProgress, kTextBox };

struct Item {
  std::u16string text;
  bool checked = false;
};

struct State {
  Kind kind = Kind::kTextBox;
  bool rtl = false;
  bool multiline = false;
  RtfDocument document;
  std::vector<Item> items;
  size_t selected = SIZE_MAX;
  CheckVeto veto;
  int32_t position = 0;
  std::u16string text;
};

State* StateOf(HWND window) { return reinterpret_cast<State*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

void Redraw(HWND window) {
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
}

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
  font.lfHeight = -pixels;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirect(font);
}

void PaintRichText(const State& state, HDC dc, const RECT& client) {
  int32_t y = 4;
  for (const RtfParagraph& paragraph : state.document.paragraphs) {
    if (y >= client.bottom) break;
    const RtfRun first = paragraph.runs.empty() ? RtfRun{} : paragraph.runs.front();
    // Half points at 96 dots per inch.
    HFONT font = MakeFont(std::max(6, first.half_points * 96 / 144), first.bold);
    HGDIOBJ before = SelectObject(dc, font);
    const bool rtl = paragraph.right_to_left || state.rtl;
    RtfAlign align = paragraph.align;
    if (state.rtl && align == RtfAlign::kLeft) align = RtfAlign::kRight;
    UINT format = DT_WORDBREAK | DT_NOPREFIX | (rtl ? DT_RTLREADING : 0);
    if (align == RtfAlign::kRight) format |= DT_RIGHT;
    if (align == RtfAlign::kCenter) format |= DT_CENTER;
    std::u16string text = paragraph.Text();
    if (text.empty()) text = u" ";
    RECT box{6, y, client.right - 6, client.bottom};
    const int height = DrawText(dc, text, &box, format);
    y += std::max(height, 4) + 4;
    SelectObject(dc, before);
    DeleteObject(font);
  }
}

void PaintCheckList(const State& state, HDC dc, const RECT& client) {
  for (size_t i = 0; i < state.items.size(); ++i) {
    const int32_t top = 2 + static_cast<int32_t>(i) * kCheckListRowHeight;
    if (top >= client.bottom) break;
    const int32_t box_left = state.rtl ? client.right - 18 : 4;
    const RECT row{1, top, client.right - 1, top + kCheckListRowHeight};
    const bool selected = i == state.selected;
    if (selected) {
      HBRUSH brush = CreateSolidBrush(kSelection);
      FillRect(dc, row, brush);
      DeleteObject(brush);
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, box_left, top + 4, box_left + 12, top + 16);
    if (state.items[i].checked) {
      HPEN tick = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
      SelectObject(dc, tick);
      const POINT points[] = {{box_left + 2, top + 10}, {box_left + 5, top + 13}, {box_left + 10, top + 6}};
      Polyline(dc, points);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(tick);
    }
    SetTextColor(dc, selected ? kWhite : RGB(0, 0, 0));
    RECT text = state.rtl ? RECT{4, top, client.right - 24, top + kCheckListRowHeight}
                          : RECT{22, top, client.right - 4, top + kCheckListRowHeight};
    DrawText(dc, state.items[i].text, &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (state.rtl ? DT_RIGHT | DT_RTLREADING : 0));
  }
  SetTextColor(dc, RGB(0, 0, 0));
}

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
      Frame(dc, client);
      break;
    case Kind::kCheckList:
      PaintCheckList(state, dc, client);
      Frame(dc, client);
      break;
    case Kind::kProgress: {
      const int32_t inner = std::max(0, client.right - 4);
      const RECT done{2, 2, 2 + inner * std::clamp(state.position, 0, 100) / 100, client.bottom - 2};
      HBRUSH bar = CreateSolidBrush(kBar);
      FillRect(dc, done, bar);
      DeleteObject(bar);
      Frame(dc, client);
      break;
    }
    case Kind::kTextBox: {
      RECT box{4, 3, client.right - 4, client.bottom - 3};
      UINT format = DT_NOPREFIX | (state.rtl ? DT_RIGHT | DT_RTLREADING : 0);
      format |= state.multiline ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
      DrawText(dc, state.text, &box, format);
      Frame(dc, client);
      break;
    }
  }
  EndPaint(window, &paint);
}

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
      return 1;
    case WM_LBUTTONDOWN: {
      if (state->kind != Kind::kCheckList) return 0;
      const int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
      const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
      if (y < 2) return 0;
      const size_t item = static_cast<size_t>((y - 2) / kCheckListRowHeight);
      if (item >= state->items.size()) return 0;
      RECT client;
      GetClientRect(window, &client);
      const bool on_box = state->rtl ? x >= client.right - 22 : x < 20;
      CheckListTapItem(window, item, on_box);
      return 0;
    }
    case WM_DESTROY:
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      delete state;
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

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

bool StreamInFile(HWND view, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || size > kMaxRtfBytes || !in) {
    SetRichText(view, RtfDocument{});
    return false;
  }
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

void CheckListAdd(HWND list, std::u16string text) {
  State* state = StateOf(list);
  if (state == nullptr || state->kind != Kind::kCheckList) return;
  state->items.push_back({std::move(text), false});
  Redraw(list);
}

void CheckListSetVeto(HWND list, CheckVeto veto) {
  if (State* state = StateOf(list)) state->veto = std::move(veto);
}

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

void CheckListTapItem(HWND list, size_t item, bool on_box) {
  State* state = StateOf(list);
  if (state == nullptr || item >= state->items.size()) return;
  CheckListSelect(list, item);
  if (!on_box) return;
  const bool check = !state->items[item].checked;
  // The veto may change other items (through CheckListSetCheck).
  if (state->veto && !state->veto(item, check)) return;
  CheckListSetCheck(list, item, check);
  Notify(list, kListCheckChanged);
}

HWND CreateProgressBar(HWND parent, uint32_t id, RECT place) {
  return Create(Kind::kProgress, parent, id, place, false, false);
}

void ProgressSetPosition(HWND bar, int32_t position) {
  State* state = StateOf(bar);
  if (state == nullptr || state->kind != Kind::kProgress) return;
  state->position = std::clamp(position, 0, 100);
  Redraw(bar);
}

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
