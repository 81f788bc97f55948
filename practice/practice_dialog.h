#pragma once

// The practice dialog (template 102): a practice word in a speech bubble, a
// frame to write it in with the pen, and a whole recognition engine of its
// own that judges the writing: a tick and the next word after a second, or
// a cross and the replay of a stored sample of the word.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/char_table.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/recognizer_owner.h"
#include "engine/core/shape_table.h"
#include "engine/core/word_recognizer.h"
#include "engine/words/lexicon.h"
#include "engine/words/word_sample.h"
#include "platform/screen_types.h"
#include "practice/practice_words.h"
#include "practice/sample_replay.h"
#include "practice/shaping_binding.h"

namespace sirwand::practice {

// Control ids of template 102.
inline constexpr int kInstructionText = 1007;
inline constexpr int kWordText = 1001;
inline constexpr int kRecognizeButton = 1002;
inline constexpr int kClearButton = 1003;
inline constexpr int kVerdictBitmap = 1004;
inline constexpr int kRedrawButton = 1005;
inline constexpr int kTryAgainButton = 1006;
inline constexpr uint32_t kPracticeTemplate = 102;
inline constexpr uint32_t kRightBitmap = 132;
inline constexpr uint32_t kWrongBitmap = 133;
// Timers: the next word after a right answer, the replay's step.
inline constexpr uint64_t kNextWordTimer = 1;
inline constexpr uint64_t kReplayTimer = 2;
inline constexpr uint32_t kNextWordDelayMs = 1000;
inline constexpr uint32_t kReplayStepMs = 60;
inline constexpr uint32_t kReplayPauseMs = 100;

// The writing frame in client pixels: left and top inside, right and bottom
// outside.
inline constexpr platform::RECT kWritingFrame{7, 133, 233, 237};
// The part of the dialog a replay is drawn in.
inline constexpr platform::RECT kReplayArea{0, 38, 240, 130};

struct LocalTime {
  int32_t Seconds = 0;
  int32_t Minutes = 0;
  int32_t Hours = 0;
};

class CPracticeDlg : public RecognizerOwner {
 public:
  // What the dialog takes from its surroundings; the defaults are the
  // device's own (tests put in their own clock, pause and reader).
  struct Services {
    std::function<LocalTime()> Clock;
    // The blocking pause between replayed items.
    std::function<void(uint32_t ms)> Pause;
    // Reads the ink the recogniser took: Recognize(piece mode 1, retry 1).
    std::function<std::u16string(CWordRecognizer&)> Read;
    // Whether "BIDI" is known (the system shows Arabic by itself).
    std::function<bool()> SystemHasArabic;
  };

  // Binds the shaping library at once.
  explicit CPracticeDlg(platform::HINSTANCE resources, Services services = {});
  ~CPracticeDlg() override;
  CPracticeDlg(const CPracticeDlg&) = delete;
  CPracticeDlg& operator=(const CPracticeDlg&) = delete;

  // The dialog cannot show its texts (no Arabic support and no shaping
  // library): it must not be opened.
  bool CanOpen() const { return shaping_.Usable(); }
  // Runs modally; without Arabic support the message box is shown instead
  // and the dialog never opens (-1).
  intptr_t DoModal();
  // The same dialog made beside the program's other windows (tests); 0 when
  // it cannot open.
  platform::HWND Create();
  platform::HWND Window() const { return dialog_; }

  // Handlers, as the dialog's messages call them.
  bool OnInitDialog();
  void OnLButtonDown(platform::POINT point);
  void OnMouseMove(platform::POINT point);
  void OnLButtonUp(platform::POINT point);
  void OnRecognize();
  void OnClear();
  void OnRedraw();
  void OnTryAgain();
  void OnTimer(uint64_t id);
  void OnPaint();
  void OnDestroy();

  static bool IsInFrame(platform::POINT point);
  void PickNextWord();
  bool IsAcceptedResult() const;
  const CWord* FirstSample() { return cursor_.First(picker_.Current()); }
  const CWord* NextSample() { return cursor_.Next(picker_.Current()); }
  void StartReplay();

  // Texts set through the shaping library (plainly without one).
  void SetShapedText(platform::HWND window, std::u16string_view text);
  void SetShapedItemText(int id, std::u16string_view text);
  void SetWrappedText(int id, std::u16string_view text);

  // RecognizerOwner.
  bool HasWindow() const override;
  void RepaintNow() override;

  // State, for the tests' eyes.
  const std::u16string& CurrentWord() const { return picker_.Current(); }
  const std::u16string& Result() const { return result_; }
  bool InkPresent() const { return inkPresent_; }
  bool InkTaken() const { return inkTaken_; }
  const CInkBuffer& Ink() const { return ink_; }
  const CWordRecognizer& Recognizer() const { return recognizer_; }
  const Replay& ReplayState() const { return replay_; }
  const WordSampleList& Samples() const { return samples_; }
  const ShapingLibrary& Shaping() const { return shaping_; }

 private:
  static intptr_t DialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam);
  void LoadModels();
  void ShowVerdict(bool right);
  void DrawInk(platform::HDC dc, const InkStroke& record) const;

  platform::HINSTANCE resources_;
  Services services_;
  ShapingLibrary shaping_;
  platform::HWND dialog_ = 0;

  CWordRecognizer recognizer_;
  CShapeTable startTable_;
  CShapeTable isolatedTable_;
  CShapeTable endTable_;
  CCharTable markTable_;
  CCharTable segmentTable_;
  CLexicon lexicon_;
  CInkBuffer ink_;

  platform::HDC dc_ = nullptr;
  platform::HPEN pen_ = nullptr;
  platform::HGDIOBJ oldPen_ = nullptr;
  platform::HBITMAP rightBitmap_ = nullptr;
  platform::HBITMAP wrongBitmap_ = nullptr;

  WordPicker picker_;
  std::u16string result_;
  platform::POINT last_;
  bool inkPresent_ = false;
  bool inkTaken_ = false;
  // Records of the ink buffer the recogniser took (the ink after them is
  // drawn from the buffer when the dialog repaints).
  int32_t takenRecords_ = 0;

  WordSampleList samples_;
  SampleCursor cursor_{samples_};
  Replay replay_;
  bool destroyed_ = false;
};

}  // namespace sirwand::practice
