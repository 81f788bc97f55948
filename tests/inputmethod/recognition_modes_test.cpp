// Letter and digit mode: the requests each stroke sends, what each reply
// types, and where the letter's state goes with its timers.

#include <gtest/gtest.h>

#include "tests/inputmethod/im_harness.h"

namespace sirwand::inputmethod::testing {
namespace {

constexpr uint8_t kBack = 0x08;
constexpr uint8_t kSpace = 0x20;

// Stroke i: a short upright line at x = 60 + 30 i.
std::vector<platform::POINT> StrokeNumber(int i) {
  const int32_t x = 60 + 30 * i;
  return {{x, 100}, {x, 110}, {x, 120}};
}

std::string Points(int i) {
  const std::string x = std::to_string(60 + 30 * i);
  return " " + x + ",100 " + x + ",110 " + x + ",120";
}

std::string Main(int i) { return "m" + Points(i); }
std::string Second(int main, int other) { return "s" + Points(main) + " |" + Points(other); }
std::string Third(int main, int other) { return "t" + Points(main) + " |" + Points(other); }

class RecognitionModesTest : public InputMethodTest {};

// One letter-mode run: strokes written in turn, each followed by the wait
// given (ms), against the scripted replies.
struct LetterCase {
  const char* name;
  std::vector<std::string> replies;
  std::vector<uint32_t> waits;  // after each stroke
  std::vector<std::string> requests;
  std::vector<std::string> typed;
};

TEST_F(RecognitionModesTest, LetterModeFollowsItsStatesThroughTheReplies) {
  const LetterCase cases[] = {
      {"a main letter, then its time runs out",
       {"m ل", "m ب"},
       {1000, 0},
       {Main(0), Main(1)},
       {TextEvent(u"ل"), TextEvent(u"ب")}},
      {"lam, an upright stroke makes lam-alef, a hamza composes it",
       {"m ل", "P لا", "T أ"},
       {0, 0, 0},
       {Main(0), Second(0, 1), Third(0, 2)},
       {TextEvent(u"ل"), KeyEvent(kBack), TextEvent(u"لا"), KeyEvent(kBack), TextEvent(u"أ")}},
      {"a second stroke that composes the letter ends it",
       {"m د", "S ذ", "m ر"},
       {0, 0, 0},
       {Main(0), Second(0, 1), Main(2)},
       {TextEvent(u"د"), KeyEvent(kBack), TextEvent(u"ذ"), TextEvent(u"ر")}},
      {"a second stroke that composes nothing is the next letter's main stroke",
       {"m ب", "s ن", "none"},
       {0, 0, 0},
       {Main(0), Second(0, 1), Second(1, 2)},
       {TextEvent(u"ب"), TextEvent(u"ن")}},
      {"a third stroke that composes nothing is the next letter's main stroke",
       {"m ل", "P لا", "t ء", "none"},
       {0, 0, 0, 0},
       {Main(0), Second(0, 1), Third(0, 2), Second(2, 3)},
       {TextEvent(u"ل"), KeyEvent(kBack), TextEvent(u"لا"), TextEvent(u"ء")}},
      {"lam-alef waits a second for a third stroke, then a new letter begins",
       {"m ل", "P لا", "m ب"},
       {0, 1000, 0},
       {Main(0), Second(0, 1), Main(2)},
       {TextEvent(u"ل"), KeyEvent(kBack), TextEvent(u"لا"), TextEvent(u"ب")}},
      {"a tah read from a second stroke after beh keeps the beh",
       {"m ب", "P ط"},
       {0, 0},
       {Main(0), Second(0, 1)},
       {TextEvent(u"ب"), TextEvent(u"ط")}},
      {"dashes type a space and a backspace",
       {"m gesture -1", "m gesture -2"},
       {1000, 0},
       {Main(0), Main(1)},
       {KeyEvent(kSpace), KeyEvent(kBack)}},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    PressModeKey(1);
    Script(c.replies);
    for (size_t i = 0; i < c.waits.size(); ++i) {
      Stroke(StrokeNumber(static_cast<int>(i)));
      if (c.waits[i] != 0) Advance(c.waits[i]);
    }
    // The mode key dropped an empty word first, telling the server.
    std::vector<std::string> requests{"R"};
    requests.insert(requests.end(), c.requests.begin(), c.requests.end());
    EXPECT_EQ(Requests(), requests);
    EXPECT_EQ(Typed(), c.typed);
    Stop();
    std::filesystem::remove(device_ / "Temp" / "server-requests.txt");
    callback_.events.clear();
  }
}

TEST_F(RecognitionModesTest, ASecondStrokeBegunBeforeTheTimeRunsOutIsStillSent) {
  Start();
  PressModeKey(1);
  Script({"m ب", "s ن"});
  Stroke(StrokeNumber(0));
  PenDown(90, 100);
  Advance(1000);  // the timer runs out while the second stroke is written
  PenMove(90, 110);
  PenMove(90, 120);
  PenUp(90, 120);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"R", Main(0), Second(0, 1)}));
}

TEST_F(RecognitionModesTest, EveryDigitStrokeIsOneRequestAndItsInkGoes) {
  Start();
  PressModeKey(2);
  Script({"n 7", "n 9"});
  Stroke(StrokeNumber(0));
  EXPECT_EQ(ScreenPixel(60, 110), kWhite);
  Stroke(StrokeNumber(1));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"R", "n" + Points(0), "n" + Points(1)}));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"7"), TextEvent(u"9")}));
}

TEST_F(RecognitionModesTest, AModeChangeSendsThePendingWordAndDropsAPendingLetter) {
  Start();
  Script({"w قلم", "m ل"});
  Stroke(StrokeNumber(0));
  PressModeKey(1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"w 1 sdp=0 sdf=0 |" + Points(0), "R"}));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"قلم"), KeyEvent(kSpace)}));
  // A letter left half written is dropped, its ink with it; the next tap
  // outside the writing zone is the system's again.
  Stroke(StrokeNumber(1));
  EXPECT_EQ(ScreenPixel(90, 110), platform::RGB(200, 200, 200));
  PressModeKey(1);
  EXPECT_EQ(ScreenPixel(90, 110), kWhite);
  StubReceived().clear();
  PenDown(100, 20);
  EXPECT_EQ(StubBlocks().size(), 1u);
  PenUp(100, 20);
}

TEST_F(RecognitionModesTest, AReplyWhoseTextRunsPastItsBlockTypesNothing) {
  Start();
  PressModeKey(2);
  // 'n' with a length of 5 and one unit of text.
  Script({"raw 6e 05 37 00", "raw 6e 01 37 00"});
  Stroke(StrokeNumber(0));
  EXPECT_TRUE(Typed().empty());
  Stroke(StrokeNumber(1));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"7")}));
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
