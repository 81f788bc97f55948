// The recognition driver: dots merged, marks ordered and given to traces,
// neighbouring traces joined, the two paths with and without retry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/heh.h"
#include "engine/core/word_recognizer.h"
#include "engine/words/lexicon.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/mark_builder.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeMark;

const std::u16string kHeh = u"\u0647";  // ه

// A mark of this symbol with its box centred at (x, y).
std::unique_ptr<CDiacretic> MarkAt(int x, int y, const std::u16string& symbol = u".") {
  auto mark = MakeMark({{x - 1, y - 1}, {x + 1, y + 1}});
  mark->Symbol = symbol;
  return mark;
}

std::vector<int> CentresX(const CWordRecognizer& recognizer) {
  std::vector<int> xs;
  for (const auto& mark : recognizer.Marks) xs.push_back(mark->CentreX());
  return xs;
}

TEST(DotGrouping, PairsAtFifteenPixelsAndTriplesFirst) {
  struct Case {
    const char* name;
    std::vector<CPoint> dots;
    std::vector<size_t> points;  // points of each mark afterwards (a dot has 2)
  };
  const Case cases[] = {
      {"15 apart", {{100, 50}, {115, 50}}, {2}},
      {"15.1 apart", {{100, 50}, {115, 52}}, {2, 2}},
      {"three close dots", {{100, 50}, {108, 50}, {104, 45}}, {3}},
      {"five close dots", {{100, 50}, {104, 50}, {108, 50}, {112, 50}, {116, 50}}, {3, 2}},
      {"three far apart", {{100, 50}, {130, 50}, {160, 50}}, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    CWordRecognizer recognizer;
    for (const CPoint& p : c.dots) recognizer.Marks.push_back(MarkAt(p.x, p.y));
    recognizer.GroupDotTriples();
    recognizer.GroupDotPairs();
    std::vector<size_t> points;
    for (const auto& mark : recognizer.Marks) points.push_back(mark->Points.size());
    EXPECT_EQ(points, c.points) << c.name;
  }
  // A merged pair: two points 8 apart around the halved centre.
  CWordRecognizer recognizer;
  recognizer.Marks.push_back(MarkAt(100, 50));
  recognizer.Marks.push_back(MarkAt(115, 50));
  recognizer.GroupDotPairs();
  ASSERT_EQ(recognizer.Marks.size(), 1u);
  EXPECT_EQ(recognizer.Marks[0]->Points, (std::vector<CPoint>{{103, 50}, {111, 50}}));
  EXPECT_EQ(recognizer.CurrentMark, nullptr);
}

TEST(MarkAssignment, RightToLeftThenToTheNearestTrace) {
  CWordRecognizer recognizer;
  // Two traces: x 200..300 and x 100..150.
  recognizer.Strokes.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{300, 100}, {200, 100}}));
  recognizer.Strokes.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{150, 100}, {100, 100}}));
  for (int x : {50, 175, 170, 400}) recognizer.Marks.push_back(MarkAt(x, 40));
  recognizer.Marks.push_back(MarkAt(175, 60, u"-"));
  recognizer.Marks[1]->KafBar = 1;
  recognizer.AssignDiacritics();
  // Equal centres keep their order.
  EXPECT_EQ(CentresX(recognizer), (std::vector<int>{400, 175, 175, 170, 50}));
  EXPECT_EQ(recognizer.Marks[1]->KafBar, 1);
  // 400 and both marks at 175 (equal gaps go to the trace on the right) to
  // trace 0; 170 (nearer the left trace) and 50 (left of everything) to 1.
  EXPECT_EQ(recognizer.Strokes[0]->FirstMarkIndex, 0);
  EXPECT_EQ(recognizer.Strokes[0]->LastMarkIndex, 2);
  EXPECT_EQ(recognizer.Strokes[1]->FirstMarkIndex, 3);
  EXPECT_EQ(recognizer.Strokes[1]->LastMarkIndex, 4);
  // Afterwards only kaf bars count as used.
  for (const auto& mark : recognizer.Marks) EXPECT_EQ(mark->Used, mark->KafBar);
}

// Traces that count as analysed, so that the driver keeps the shapes the
// test gives them.
CStroke& AddAnalysed(CWordRecognizer& recognizer, std::vector<CPoint> points) {
  recognizer.Strokes.push_back(std::make_unique<CStroke>(std::move(points)));
  recognizer.Strokes.back()->Analysed = 1;
  return *recognizer.Strokes.back();
}

TEST(TraceJoining, NearTracesAndSteepTails) {
  struct Case {
    int gap;
    int steep;
    int joined;
  };
  const Case cases[] = {{5, 0, 1}, {12, 0, 0}, {12, 1, 1}, {20, 1, 1}, {21, 1, 0}};
  for (const Case& c : cases) {
    CWordRecognizer recognizer;
    AddAnalysed(recognizer, {{100, 100}, {80, 100}, {60, 100}}).SteepTail = c.steep;
    AddAnalysed(recognizer, {{60 - c.gap, 100}, {40 - c.gap, 100}});
    std::u16string text;
    recognizer.Recognize(text, 0, 0);
    EXPECT_EQ(recognizer.Strokes[0]->JoinedToNext, c.joined) << c.gap << " " << c.steep;
  }
}

// One heh per trace, each trace far from the next.
class DriverPaths : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root(), words);
    lexicon_.OpenFolder(device_.root());
  }
  static void AddHehs(CWordRecognizer& recognizer, int count) {
    for (int k = 0; k < count; ++k) {
      const int right = 400 - 100 * k;
      CStroke& trace = AddAnalysed(recognizer, {{right, 100}, {right - 20, 110}, {right - 40, 100}});
      trace.KafOnStart = 1;
      AddShape(trace.MiddleShapes, std::make_unique<CHeh>(0, 2));
    }
  }
  std::u16string Recognize(int hehs, int pieceMode, int retry, bool withLexicon = true) {
    CWordRecognizer recognizer;
    recognizer.Lexicon = withLexicon ? &lexicon_ : nullptr;
    AddHehs(recognizer, hehs);
    std::u16string text = u"stale";
    recognizer.Recognize(text, pieceMode, retry);
    return text;
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
};

TEST_F(DriverPaths, AOneLetterWordOnThePiecePath) {
  Write({kHeh});
  EXPECT_EQ(Recognize(1, 1, 1), kHeh);
  EXPECT_EQ(Recognize(1, 1, 0), kHeh);  // without retry the analysis is in whole-word mode
}

TEST_F(DriverPaths, TheWholeWordPathGivesItsBestReadingWithoutAWord) {
  Write({u"\u0628\u0648"});
  EXPECT_EQ(Recognize(1, 0, 0), kHeh);
  EXPECT_EQ(Recognize(1, 0, 0, false), kHeh);  // no lexicon at all
  EXPECT_EQ(Recognize(0, 0, 0), u"");          // nothing written
  EXPECT_EQ(Recognize(0, 1, 1), u"");
}

TEST_F(DriverPaths, APiecePathOfTwoWordsFailsAndTheRetryAnswers) {
  Write({kHeh});
  const std::u16string whole = Recognize(2, 0, 0);
  EXPECT_FALSE(whole.empty());
  // Both hehs are words of their own: the piece path finds two words, which
  // is no answer, and the whole-word path answers instead.
  EXPECT_EQ(Recognize(2, 1, 1), whole);
  // Without retry the failed piece path leaves the text empty.
  EXPECT_EQ(Recognize(2, 1, 0), u"");
}

}  // namespace
}  // namespace sirwand
