/*
 * Runs a writing exercise: it shows a word, collects pen strokes in a frame, has its own
 * recogniser read them and judges the result. Pen messages fill ink_ and draw at once through the
 * lasting dc_; OnRecognize hands the buffer to the recogniser and ShowVerdict picks the next step.
 * A right answer starts a timer that brings the next word; a wrong one replays a stored sample
 * until OnTryAgain restores the writing controls. OnPaint rebuilds the picture from recogniser,
 * buffer and replay, so handlers change these before they force an update. OnDestroy gives back
 * the device context and pen.
 */
#include "practice/practice_dialog.h"

#include <time.h>

#include <chrono>
#include <thread>

#include "platform/api_sets.h"
#include "platform/controls.h"
#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::practice {
namespace {

using namespace platform;

constexpr char16_t kClearText[] = u"إمسح";
constexpr char16_t kRecognizeText[] = u"تعرف";
constexpr char16_t kTryAgainText[] = u"أعد المحاولة";
constexpr char16_t kInstructionTextValue[] = u"إرسم الكلمة داخل الإطار";

constexpr POINT kRightPlace{90, 60};
constexpr POINT kWrongPlace{7, 4};
constexpr RECT kBubble{64, 6, 136, 36};
constexpr int32_t kCorner = 7;

LocalTime DeviceLocalTime() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return {local.tm_sec, local.tm_min, local.tm_hour};
}

POINT PointOf(LPARAM lparam) {
  // The coordinates are signed 16-bit halves: a captured pen can leave the window, and 0xFFFF must
  // then read as -1, not 65535.
  return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}

// A rounded box with a shadow one pixel right and below, and a short
// diagonal across its bottom right corner.
void DrawBox(HDC dc, const RECT& box, POINT cornerFrom, POINT cornerTo) {
  // The shadow goes first, so that the box drawn after it covers all but its right and lower edge.
  RoundRect(dc, box.left + 1, box.top + 1, box.right + 1, box.bottom + 1, kCorner, kCorner);
  RoundRect(dc, box.left, box.top, box.right, box.bottom, kCorner, kCorner);
  MoveToEx(dc, cornerFrom.x, cornerFrom.y, nullptr);
  LineTo(dc, cornerTo.x, cornerTo.y);
}

}  // namespace

// services_ is declared before shaping_, so it is already filled when shaping_ reads it; the
// parameter has been moved from by then and must not be used.
CPracticeDlg::CPracticeDlg(HINSTANCE resources, Services services)
    : resources_(resources),
      services_(std::move(services)),
      shaping_(services_.SystemHasArabic ? services_.SystemHasArabic() : IsApiSetPresent(kBidiApiSet)) {
  if (!services_.Clock) services_.Clock = &DeviceLocalTime;
  if (!services_.Pause) {
    services_.Pause = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  }
  if (!services_.Read) {
    services_.Read = [](CWordRecognizer& recognizer) {
      std::u16string out;
      recognizer.Recognize(out, 1, 1);
      return out;
    };
  }
}

CPracticeDlg::~CPracticeDlg() {
  // Destroying the window here lets WM_DESTROY reach OnDestroy while the members are still alive;
  // the bitmaps go after the window that shows them.
  if (dialog_ != 0 && IsWindow(dialog_)) DestroyWindow(dialog_);
  if (rightBitmap_ != nullptr) DeleteObject(rightBitmap_);
  if (wrongBitmap_ != nullptr) DeleteObject(wrongBitmap_);
}

intptr_t CPracticeDlg::DoModal() {
  if (!CanOpen()) {
    MessageBox(kNoArabicSupportText);
    return -1;
  }
  return DialogBoxParam(resources_, kPracticeTemplate, 0, &CPracticeDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND CPracticeDlg::Create() {
  if (!CanOpen()) return 0;
  return CreateDialogParam(resources_, kPracticeTemplate, 0, &CPracticeDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

intptr_t CPracticeDlg::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, GWLP_USERDATA, lparam);
    auto* self = reinterpret_cast<CPracticeDlg*>(lparam);
    self->dialog_ = dialog;
    return self->OnInitDialog() ? 1 : 0;
  }
  auto* self = reinterpret_cast<CPracticeDlg*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  if (self == nullptr || self->dialog_ != dialog) return 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      // A tap outside the frame (the title bar's OK button among them) is
      // the dialog's own.
      if (!IsInFrame(PointOf(lparam))) return 0;
      self->OnLButtonDown(PointOf(lparam));
      return 1;
    case WM_MOUSEMOVE:
      self->OnMouseMove(PointOf(lparam));
      return 1;
    case WM_LBUTTONUP:
      self->OnLButtonUp(PointOf(lparam));
      return 1;
    case WM_COMMAND:
      // Only the low word counts, so a command such as 0x10000001 is read as 1, IDOK, and ends the
      // dialog.
      switch (wparam & 0xFFFF) {
        case kRecognizeButton:
          self->OnRecognize();
          return 1;
        case kClearButton:
          self->OnClear();
          return 1;
        case kRedrawButton:
          self->OnRedraw();
          return 1;
        case kTryAgainButton:
          self->OnTryAgain();
          return 1;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, static_cast<intptr_t>(wparam & 0xFFFF));
          return 1;
        default:
          return 0;
      }
    case WM_TIMER:
      self->OnTimer(wparam);
      return 1;
    case WM_PAINT:
      self->OnPaint();
      return 1;
    case WM_DESTROY:
      self->OnDestroy();
      return 0;
    default:
      return 0;
  }
}

void CPracticeDlg::LoadModels() {
  startTable_.Load(u"\\Windows\\VlmrRcgnStart.arc");
  isolatedTable_.Load(u"\\Windows\\VlmrRcgnIsolated.arc");
  endTable_.Load(u"\\Windows\\VlmrRcgnEnd.arc");
  markTable_.LoadBinary(u"\\Windows\\VlmrRcgnDiac.bin");
  segmentTable_.LoadBinary(u"\\Windows\\VlmrRcgnSegm.bin");
  lexicon_.OpenWordFile(u"\\Windows\\VlmrRcgnLex.bin");
  lexicon_.OpenPawFile(u".\\Windows\\VlmrRcgnPawLex.bin");
  lexicon_.OpenPieceFiles(u".\\Windows\\VlmrRcgnPaws.bin", u".\\Windows\\VlmrRcgnDFPaws.bin",
                          u".\\Windows\\VlmrRcgnPDiacs.bin");
  recognizer_.SetModels(this, &startTable_, &isolatedTable_, &endTable_, &markTable_, &segmentTable_);
  recognizer_.Lexicon = &lexicon_;
}

bool CPracticeDlg::OnInitDialog() {
  // The texts below are shaped against this device context, and the pen strokes are drawn through
  // it, so it is set up first.
  dc_ = GetDC(dialog_);
  pen_ = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  oldPen_ = SelectObject(dc_, pen_);
  rightBitmap_ = LoadBitmap(resources_, kRightBitmap);
  wrongBitmap_ = LoadBitmap(resources_, kWrongBitmap);
  SetShapedItemText(kClearButton, kClearText);
  SetShapedItemText(kRecognizeButton, kRecognizeText);
  SetShapedItemText(kTryAgainButton, kTryAgainText);
  SetWrappedText(kInstructionText, kInstructionTextValue);
  LoadModels();
  LoadWordSamples(kWordSampleArchivePath, samples_);
  PickNextWord();
  return true;
}

bool CPracticeDlg::IsInFrame(POINT point) {
  return point.x >= kWritingFrame.left && point.x < kWritingFrame.right && point.y >= kWritingFrame.top &&
         point.y < kWritingFrame.bottom;
}

void CPracticeDlg::OnLButtonDown(POINT point) {
  if (!IsInFrame(point)) return;
  ink_.PenDown(1, 0);
  AppendInkPoint(ink_.Current(), point.x, point.y);
  last_ = point;
  MoveToEx(dc_, point.x, point.y, nullptr);
  // A tap without movement still leaves a mark, because the line runs one pixel on from the point.
  LineTo(dc_, point.x + 1, point.y + 1);
  // Capture keeps the moves and the lifting of the pen coming when it leaves the frame, and tells
  // OnMouseMove and OnLButtonUp that a stroke is under way.
  SetCapture(dialog_);
}

void CPracticeDlg::OnMouseMove(POINT point) {
  if (GetCapture() != dialog_) return;
  // Points outside the frame are recorded too but not drawn; last_ follows them, so the line comes
  // back in from the stroke's true last position.
  AppendInkPoint(ink_.Current(), point.x, point.y);
  if (IsInFrame(point)) {
    MoveToEx(dc_, last_.x, last_.y, nullptr);
    LineTo(dc_, point.x, point.y);
  }
  last_ = point;
}

void CPracticeDlg::OnLButtonUp(POINT point) {
  if (GetCapture() != dialog_) return;
  // The lifting point joins the stroke first: OnMouseMove does nothing once the capture is
  // released.
  OnMouseMove(point);
  ink_.PenUp(1, 0);
  inkPresent_ = true;
  ReleaseCapture();
}

void CPracticeDlg::OnRecognize() {
  // inkPresent_ means that a stroke was finished since the last reading, so a second press without
  // new ink changes nothing.
  if (!inkPresent_) return;
  // Ink written after the recogniser took the buffer is read too: the
  // recogniser takes the whole buffer afresh.
  if (inkTaken_) {
    recognizer_.Reset(0);
    recognizer_.ClearStrokes(0);
    recognizer_.ClearDiacritics(0);
    inkTaken_ = false;
  }
  if (recognizer_.IsEmpty() && !inkTaken_) {
    recognizer_.AddStrokes(ink_, 1);
    inkTaken_ = true;
    // Marks how much of the buffer OnPaint leaves to the recogniser. With 3 strokes taken and 2
    // written since, the next reading takes all 5 again and this goes from 3 to 5.
    takenRecords_ = ink_.StrokeCount;
  }
  result_ = services_.Read(recognizer_);
  inkPresent_ = false;
  ShowVerdict(IsAcceptedResult());
}

void CPracticeDlg::ShowVerdict(bool right) {
  const HWND verdict = GetDlgItem(dialog_, kVerdictBitmap);
  RECT place;
  // This rectangle is in screen coordinates, so only its width and height are used; the new
  // position comes from the constants, in client coordinates.
  GetWindowRect(verdict, &place);
  const POINT at = right ? kRightPlace : kWrongPlace;
  MoveWindow(verdict, at.x, at.y, place.right - place.left, place.bottom - place.top, true);
  SendMessage(verdict, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(right ? rightBitmap_ : wrongBitmap_));
  if (right) {
    UpdateWindow(verdict);
    ShowWindow(GetDlgItem(dialog_, kRedrawButton), SW_HIDE);
    SetTimer(dialog_, kNextWordTimer, kNextWordDelayMs);
    return;
  }
  ShowWindow(GetDlgItem(dialog_, kRedrawButton), SW_SHOW);
  ShowWindow(GetDlgItem(dialog_, kTryAgainButton), SW_SHOW);
  ShowWindow(GetDlgItem(dialog_, kInstructionText), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kRecognizeButton), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kClearButton), SW_HIDE);
  replay_.Fill(FirstSample());
  StartReplay();
}

// The practice:: prefix is needed: the plain name would find this member, which takes no
// arguments.
bool CPracticeDlg::IsAcceptedResult() const { return practice::IsAcceptedResult(picker_.Current(), result_); }

// Buffer and recogniser are emptied before the forced update, because OnPaint runs inside
// UpdateWindow and would draw the old strokes again.
void CPracticeDlg::OnClear() {
  ink_.Reset();
  recognizer_.Reset(0);
  recognizer_.ClearStrokes(0);
  recognizer_.ClearDiacritics(0);
  InvalidateRect(dialog_, &kWritingFrame, true);
  UpdateWindow(dialog_);
  inkPresent_ = false;
  inkTaken_ = false;
  takenRecords_ = 0;
}

void CPracticeDlg::PickNextWord() {
  const LocalTime now = services_.Clock();
  picker_.PickNext(now.Seconds, now.Minutes, now.Hours);
  SetShapedItemText(kWordText, picker_.Current());
}

void CPracticeDlg::OnTimer(uint64_t id) {
  if (id == kNextWordTimer) {
    PickNextWord();
    // A timer repeats until it is killed; left running, this one would change the word every
    // second.
    KillTimer(dialog_, kNextWordTimer);
    OnClear();
    SendDlgItemMessage(dialog_, kVerdictBitmap, STM_SETIMAGE, IMAGE_BITMAP, 0);
    return;
  }
  if (id != kReplayTimer) return;
  switch (replay_.Advance(dc_)) {
    case Replay::Step::kDrew:
      break;
    case Replay::Step::kNextItem:
      // The default pause blocks the dialog's thread, so pen and button messages wait for these
      // 100 ms.
      services_.Pause(kReplayPauseMs);
      break;
    case Replay::Step::kFinished:
      KillTimer(dialog_, kReplayTimer);
      break;
  }
}

void CPracticeDlg::StartReplay() {
  // An earlier replay may still be running, so its timer stops before the state changes. The
  // forced update then erases the area before the first new step, 60 ms later.
  KillTimer(dialog_, kReplayTimer);
  replay_.Start();
  InvalidateRect(dialog_, &kReplayArea, true);
  UpdateWindow(dialog_);
  SetTimer(dialog_, kReplayTimer, kReplayStepMs);
}

void CPracticeDlg::OnRedraw() {
  const CWord* sample = NextSample();
  if (sample == nullptr) return;
  replay_.Fill(sample);
  StartReplay();
}

// Undoes the wrong branch of ShowVerdict and keeps the same word. The replay is cleared before
// OnClear, whose forced update then paints both the emptied replay area and the writing frame.
void CPracticeDlg::OnTryAgain() {
  SendDlgItemMessage(dialog_, kVerdictBitmap, STM_SETIMAGE, IMAGE_BITMAP, 0);
  replay_.Clear();
  KillTimer(dialog_, kReplayTimer);
  replay_.Stop();
  ShowWindow(GetDlgItem(dialog_, kTryAgainButton), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kRedrawButton), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kRecognizeButton), SW_SHOW);
  ShowWindow(GetDlgItem(dialog_, kClearButton), SW_SHOW);
  ShowWindow(GetDlgItem(dialog_, kInstructionText), SW_SHOW);
  InvalidateRect(dialog_, &kReplayArea, true);
  OnClear();
}

void CPracticeDlg::DrawInk(HDC dc, const InkStroke& record) const {
  // The smaller of the two counts bounds the loop: with PointCount 5 and 3 stored points, only 3
  // are read.
  const int32_t count = std::min<int32_t>(record.PointCount, static_cast<int32_t>(record.Points.size()));
  if (count <= 0) return;
  const CPoint& first = record.Points[0];
  MoveToEx(dc, first.x, first.y, nullptr);
  LineTo(dc, first.x + 1, first.y + 1);
  for (int32_t i = 1; i < count; ++i) {
    const CPoint& p = record.Points[static_cast<size_t>(i)];
    // The same rule as in OnMouseMove: a segment is drawn when its end lies in the frame, so a
    // repaint gives the lines that the pen drew.
    if (!IsInFrame({p.x, p.y})) continue;
    const CPoint& before = record.Points[static_cast<size_t>(i - 1)];
    MoveToEx(dc, before.x, before.y, nullptr);
    LineTo(dc, p.x, p.y);
  }
}

void CPracticeDlg::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog_, &paint);
  // One pixel larger on each side, {6, 132, 234, 238}, so that the border lies outside the writing
  // area.
  const RECT frame{kWritingFrame.left - 1, kWritingFrame.top - 1, kWritingFrame.right + 1, kWritingFrame.bottom + 1};
  DrawBox(dc, frame, {frame.right, frame.bottom - 4}, {frame.right - 4, frame.bottom});
  DrawBox(dc, kBubble, {kBubble.right, kBubble.bottom - 4}, {kBubble.right - 4, kBubble.bottom});
  recognizer_.Draw(dc, 0);
  // Ink the recogniser has not taken (all of it before a recognition, the
  // traces written since after one) is kept on the screen as written.
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ before = SelectObject(dc, pen);
  // With 3 records taken and 5 in the buffer, the loop draws records 3 and 4; with none taken it
  // starts at 0.
  const int32_t from = inkTaken_ ? takenRecords_ : 0;
  for (int32_t r = std::max(from, 0); r < ink_.StrokeCount && static_cast<size_t>(r) < ink_.Records.size(); ++r) {
    DrawInk(dc, ink_.Records[static_cast<size_t>(r)]);
  }
  replay_.Paint(dc);
  // A pen still selected into a device context cannot be deleted, so the former one goes back
  // first.
  if (before != nullptr) SelectObject(dc, before);
  DeleteObject(pen);
  EndPaint(dialog_, &paint);
}

void CPracticeDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  KillTimer(dialog_, kNextWordTimer);
  KillTimer(dialog_, kReplayTimer);
  startTable_.RemoveAll();
  isolatedTable_.RemoveAll();
  endTable_.RemoveAll();
  replay_.Clear();
  replay_.Stop();
  samples_.clear();
  if (dc_ != nullptr) {
    // pen_ has to leave the context before the context is released, or it could not be deleted
    // below.
    if (oldPen_ != nullptr) SelectObject(dc_, oldPen_);
    ReleaseDC(dialog_, dc_);
    dc_ = nullptr;
  }
  if (pen_ != nullptr) DeleteObject(pen_);
  pen_ = nullptr;
  shaping_.Free();
}

void CPracticeDlg::SetShapedText(HWND window, std::u16string_view text) {
  SetWindowText(window, shaping_.Shape(dc_, text));
}

void CPracticeDlg::SetShapedItemText(int id, std::u16string_view text) { SetShapedText(GetDlgItem(dialog_, id), text); }

void CPracticeDlg::SetWrappedText(int id, std::u16string_view text) {
  const HWND control = GetDlgItem(dialog_, id);
  RECT client;
  GetClientRect(control, &client);
  SetWindowText(control, shaping_.ShapeAndWrap(dc_, text, client.right - client.left));
}

// dialog_ keeps its value after the window is gone, so IsWindow has to confirm it.
bool CPracticeDlg::HasWindow() const { return dialog_ != 0 && IsWindow(dialog_); }

void CPracticeDlg::RepaintNow() {
  InvalidateRect(dialog_, nullptr, true);
  UpdateWindow(dialog_);
}

}  // namespace sirwand::practice
