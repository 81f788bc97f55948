// The practice program end to end: the device program started in a device
// folder with the default models, the introduction confirmed with a tap,
// a practice word written with the screen tool's pen (synthesised ink that
// the same engine reads as the word) giving the tick, and a wrong word
// giving the cross and the replay of the word's sample. Screenshots of each
// step are kept in the test scratch folder's "practice-shots".

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/word_request.h"
#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/pen_input.h"
#include "platform/api_sets.h"
#include "platform/process_start.h"
#include "platform/registry.h"
#include "platform/screen_shot.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "practice/intro_dialog.h"
#include "practice/practice_dialog.h"
#include "server/server_app.h"
#include "system/shaping/shaping.h"
#include "tests/support/window_test_device.h"
#include "tools/model_writers/ink_synth.h"
#include "tests/support/waiting.h"

namespace sirwand::practice {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Waits (up to a generous limit) for a condition that another process
// brings about; the limit only keeps a broken program from hanging the test.
bool WaitFor(const std::function<bool()>& condition, int limit_ms = 30000) {
  return testing::WaitUntil(condition, std::chrono::milliseconds(limit_ms));
}

void Tap(int32_t x, int32_t y) {
  SubmitTouchSample({x * 4, y * 4, kTouchPenDown});
  SubmitTouchSample({x * 4, y * 4, kTouchPenUp});
}

void TapControl(HWND dialog, int id) {
  RECT place;
  GetWindowRect(GetDlgItem(dialog, id), &place);
  Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

void TapCaptionOk(HWND dialog) {
  RECT place;
  GetWindowRect(dialog, &place);
  Tap(place.right - 10, place.top + 8);
}

// Whether the screen shows a colour at a client point of a window.
bool ScreenInk(HWND window, POINT client, COLORREF colour) {
  ClientToScreen(window, &client);
  HDC screen = GetDC(0);
  const bool found = GetPixel(screen, client.x, client.y) == colour;
  ReleaseDC(0, screen);
  return found;
}

POINT ClientPlace(HWND dialog, int id) {
  RECT place;
  GetWindowRect(GetDlgItem(dialog, id), &place);
  POINT p{place.left, place.top};
  ScreenToClient(dialog, &p);
  return p;
}

constexpr uint32_t kLiftMs = 150;

class PracticeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !SIRWAND_DEFAULT_MODELS
    GTEST_SKIP() << "needs the default models";
#endif
    const fs::path from = fs::path(SIRWAND_DEFAULT_DEVICE_DIR) / "Windows";
    if (!fs::exists(from / "VlmrRcgnLex.bin")) GTEST_SKIP() << "needs the default models";
    root_ = testing::WindowTestDevice();
    const fs::path windows = root_ / "Windows";
    fs::create_directories(windows);
    for (const auto& entry : fs::directory_iterator(from)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("VlmrRcgn", 0) != 0) continue;
      fs::copy(entry.path(), windows / name,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    shots_ = fs::path(std::getenv("SIRWAND_TEST_TMP") ? std::getenv("SIRWAND_TEST_TMP") : "/tmp") / "practice-shots";
    fs::create_directories(shots_);
    std::string error;
    ASSERT_TRUE(templates_.ReadFile(SIRWAND_LETTER_TEMPLATES, &error)) << error;
    engine_ = std::make_unique<CServerApp>(nullptr, nullptr);
    engine_->LoadModels();
  }

  // What the practice dialog's engine reads from these traces (in client
  // pixels), taken and recognised as the dialog does.
  std::u16string Read(const std::vector<WritingTrace>& traces) {
    CInkBuffer ink;
    FillInkBuffer(traces, ink);
    CWordRecognizer& recognizer = engine_->Recognizer;
    recognizer.ClearAll(0);
    recognizer.AddStrokes(ink, 1);
    std::u16string out;
    recognizer.Recognize(out, 1, 1);
    recognizer.ClearAll(0);
    return out;
  }

  // A hand of the synthesiser in which `word` is written inside the frame
  // and read by the engine as `right` says; the traces in client pixels.
  std::optional<std::vector<WritingTrace>> Writing(std::u16string_view written, std::u16string_view shown,
                                                   bool right) {
    for (uint64_t seed = 1; seed <= 80; ++seed) {
      synth::SynthWord word;
      std::string error;
      if (!synth::SynthesizeWord(templates_, written, seed, &word, &error)) return std::nullopt;
      int32_t left = INT32_MAX, top = INT32_MAX, right_edge = INT32_MIN, bottom = INT32_MIN;
      for (const auto& t : word.Traces) {
        for (const CPoint& p : t.Points) {
          left = std::min(left, p.x);
          right_edge = std::max(right_edge, p.x);
          top = std::min(top, p.y);
          bottom = std::max(bottom, p.y);
        }
      }
      // Centred in the frame, and wholly inside it.
      const int32_t dx = (kWritingFrame.left + kWritingFrame.right) / 2 - (left + right_edge) / 2;
      const int32_t dy = (kWritingFrame.top + kWritingFrame.bottom) / 2 - (top + bottom) / 2;
      // Pen lifts far longer than the time that joins two traces: the
      // pen's real timing can then never join traces that the check here
      // kept apart.
      std::vector<WritingTrace> traces;
      bool inside = true;
      uint32_t at = 0;
      for (const auto& t : word.Traces) {
        WritingTrace trace{at, at + (t.UpTick - t.DownTick), {}};
        at = trace.UpTick + kLiftMs;
        for (const CPoint& p : t.Points) {
          trace.Points.push_back({p.x + dx, p.y + dy});
          inside = inside && CPracticeDlg::IsInFrame({p.x + dx, p.y + dy});
        }
        traces.push_back(std::move(trace));
      }
      if (!inside) continue;
      if (IsAcceptedResult(shown, Read(traces)) == right) return traces;
    }
    return std::nullopt;
  }

  // Writes the traces with the screen tool's pen, with their timing, at the
  // dialog's place on the screen.
  void Pen(HWND dialog, const std::vector<WritingTrace>& traces) {
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    const fs::path file = shots_ / "writing.ink";
    std::ofstream ink(file);
    const uint32_t start = traces.front().DownTick;
    for (const WritingTrace& t : traces) {
      ink << (t.DownTick - start) << ' ' << (t.UpTick - start);
      for (const CPoint& p : t.Points) ink << ' ' << (p.x + origin.x) << ',' << (p.y + origin.y);
      ink << '\n';
    }
    ink.close();
    const std::string command = std::string(SIRWAND_TOOLS_DIR) + "/sirwand-screen pen '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The pen's messages come from the tool's process, a tap from this one:
    // the writing must have reached the dialog (its last point drawn) before
    // the recognise button is tapped.
    const CPoint last = traces.back().Points.back();
    ASSERT_TRUE(WaitFor([&] {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if (ScreenInk(dialog, {last.x + dx, last.y + dy}, RGB(0, 0, 0))) return true;
        }
      }
      return false;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  void TearDown() override {
    // A program left running by a failed check would outlive the test.
    if (program_.dwProcessId > 0) kill(program_.dwProcessId, SIGKILL);
  }

  HWND OpenPractice();
  bool Close(HWND dialog);

  void Shot(const std::string& name) { EXPECT_TRUE(SaveScreenshot((shots_ / name).string())); }

  fs::path root_;
  fs::path shots_;
  synth::LetterTemplates templates_;
  std::unique_ptr<CServerApp> engine_;
  PROCESS_INFORMATION program_;
  HWND intro_ = 0;
};

// Starts the program and confirms its introduction: the practice dialog.
HWND PracticeProgramTest::OpenPractice() {
  if (!CreateProcess(u"\\Windows\\VlmrRcgnHlp.exe", u"", &program_)) return 0;
  HWND intro = 0;
  if (!WaitFor([&] { return (intro = FindWindow(std::nullopt, std::u16string_view(kIntroTitle))) != 0; })) return 0;
  // Painted: the background is erased.
  if (!WaitFor([&] { return IsWindowVisible(intro) && ScreenInk(intro, {2, 2}, RGB(255, 255, 255)); })) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // for the picture: its controls painted
  Shot("intro.png");
  TapCaptionOk(intro);
  // The practice dialog: the window with the recognise button, painted.
  HWND dialog = 0;
  const bool open = WaitFor([&] {
    for (const ScreenWindow& w : ListScreenWindows()) {
      if (w.depth == 0 && w.visible && GetDlgItem(w.window, kRecognizeButton) != 0) dialog = w.window;
    }
    return dialog != 0 && !GetDlgItemText(dialog, kWordText).empty() &&
           ScreenInk(dialog, {kWritingFrame.left - 1, 180}, RGB(0, 0, 0));
  });
  intro_ = intro;
  return open ? dialog : 0;
}

// Ends the practice dialog, which ends the program.
bool PracticeProgramTest::Close(HWND dialog) {
  TapCaptionOk(dialog);
  const bool gone = WaitFor([&] { return !IsWindow(dialog) && !IsWindow(intro_); }) &&
                    WaitFor([&] { return kill(program_.dwProcessId, 0) != 0; });
  if (gone) program_ = {};
  return gone;
}

TEST_F(PracticeProgramTest, ARightWordGivesTheTickAndAWrongWordTheCrossAndTheReplay) {
  // The word shown follows the local time; a word that no hand of the
  // synthesiser writes readably is left by closing and starting again.
  HWND dialog = 0;
  std::u16string word;
  std::optional<std::vector<WritingTrace>> right;
  for (int attempt = 0; attempt < 8 && !right; ++attempt) {
    if (dialog != 0) {
      ASSERT_TRUE(Close(dialog));
    }
    dialog = OpenPractice();
    ASSERT_NE(dialog, 0u);
    word = GetDlgItemText(dialog, kWordText);
    right = Writing(word, word, true);
  }
  ASSERT_TRUE(right.has_value()) << "no synthesised hand writes the words shown readably";
  Shot("practice.png");

  // The right word.
  Pen(dialog, *right);
  TapControl(dialog, kRecognizeButton);
  const bool ticked = WaitFor([&] { return ClientPlace(dialog, kVerdictBitmap) == POINT{90, 60}; });
  if (!ticked) Shot("no-tick.png");
  ASSERT_TRUE(ticked) << "no tick for " << Utf16ToUtf8(word) << ", verdict at " << ClientPlace(dialog, kVerdictBitmap).x
                      << "," << ClientPlace(dialog, kVerdictBitmap).y;
  Shot("right.png");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kRedrawButton)));
  // The next word follows.
  ASSERT_TRUE(WaitFor([&] { return GetDlgItemText(dialog, kWordText) != word; }));
  const std::u16string next = GetDlgItemText(dialog, kWordText);

  // A wrong word: another practice word, read as something not accepted.
  std::optional<std::vector<WritingTrace>> wrong;
  for (const PracticeWord& other : PracticeWords()) {
    if (other.Text == next || other.Excluded) continue;
    if ((wrong = Writing(other.Text, next, false))) break;
  }
  ASSERT_TRUE(wrong.has_value());
  Pen(dialog, *wrong);
  TapControl(dialog, kRecognizeButton);
  ASSERT_TRUE(WaitFor([&] { return ClientPlace(dialog, kVerdictBitmap) == POINT{7, 4}; }));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kRedrawButton)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kTryAgainButton)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kRecognizeButton)));
  // The replay draws the sample in the area below the bubble: wait until
  // it has put ink there.
  // (left of the redraw button, which lies in the same band).
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  const auto replayed = [&] {
    HDC screen = GetDC(0);
    int inked = 0;
    for (int32_t y = kReplayArea.top + 2; y < kReplayArea.bottom; ++y) {
      for (int32_t x = 0; x < 150; ++x) inked += GetPixel(screen, origin.x + x, origin.y + y) == RGB(0, 0, 0) ? 1 : 0;
    }
    ReleaseDC(0, screen);
    return inked > 20;
  };
  EXPECT_TRUE(WaitFor(replayed)) << "nothing replayed";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // let the picture show more of it
  Shot("wrong.png");

  // Try again, then the title bar's OK ends practice and the program.
  TapControl(dialog, kTryAgainButton);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(dialog, kRecognizeButton)); }));
  EXPECT_TRUE(Close(dialog)) << "the program did not end";
}

}  // namespace
}  // namespace sirwand::practice

namespace sirwand::practice {
namespace {

TEST_F(PracticeProgramTest, WithoutArabicSupportTheShapingLibraryShowsTheTexts) {
  fs::copy_file(fs::path(SIRWAND_DEFAULT_DEVICE_DIR) / "Windows" / "VrBidi01.dll", root_ / "Windows" / "VrBidi01.dll",
                fs::copy_options::overwrite_existing);
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kApiSetsKey, &key), RegResult::Success);
  ASSERT_EQ(key.SetDword(kBidiApiSet, 0), RegResult::Success);
  const HWND dialog = OpenPractice();
  ASSERT_NE(dialog, 0u);
  const std::u16string word = GetDlgItemText(dialog, kWordText);
  // The word is a practice word in its shown form.
  bool shaped = false;
  for (const PracticeWord& w : PracticeWords()) shaped = shaped || shaping::ShapeLine(w.Text, true) == word;
  EXPECT_TRUE(shaped) << Utf16ToUtf8(word);
  EXPECT_EQ(GetDlgItemText(dialog, kRecognizeButton), shaping::ShapeLine(u"تعرف", true));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // for the picture: its controls painted
  Shot("no-arabic-support.png");
  EXPECT_TRUE(Close(dialog));
  key.DeleteValue(kBidiApiSet);
}

}  // namespace
}  // namespace sirwand::practice
