// The same ink recognised again reads as the first time: every state a
// recognition leaves on the traces, their shapes and the marks is put back
// before the next one, as the practice program recognises one writing more
// than once. Written ink through in-memory models, compared with fresh
// recognisers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/char_table.h"
#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/shape_table.h"
#include "engine/core/word_recognizer.h"
#include "engine/core/word_request.h"
#include "engine/words/lexicon.h"
#include "platform/utf.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

// A beh start, a tooth and a noon-like tail, a dot under the tooth, a kaf
// bar over the start, and an alef left of the piece.
const std::vector<WritingTrace> kFirstWord = {
    {1000, 1050, {{320, 100}, {305, 100}, {295, 88}, {285, 100}, {270, 100}, {260, 88}, {250, 100},
                  {235, 100}, {225, 88}, {210, 110}, {195, 120}, {180, 112}, {172, 95}}},
    {1100, 1150, {{262, 130}, {264, 132}}},
    {1200, 1250, {{325, 60}, {310, 58}, {295, 56}}},
    {1300, 1350, {{150, 80}, {148, 100}, {146, 120}}},
};
// Two pieces, three dots over the second.
const std::vector<WritingTrace> kSecondWord = {
    {1000, 1050, {{400, 100}, {385, 100}, {375, 88}, {365, 100}, {350, 100}, {340, 112}, {330, 95}}},
    {1100, 1150, {{300, 100}, {285, 100}, {275, 88}, {265, 100}, {250, 100}, {240, 88}, {230, 100}}},
    {1200, 1210, {{270, 70}, {271, 71}}},
    {1220, 1230, {{262, 70}, {263, 71}}},
    {1240, 1250, {{266, 63}, {267, 64}}},
};

class RecognitionRepeat : public ::testing::Test {
 protected:
  RecognitionRepeat() {
    model_writers::ShapeTableWriter start;
    start.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp3"})});
    startTable_.LoadBytes(start.Bytes());
    model_writers::ShapeTableWriter end;
    end.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp3", u"sp6"})});
    endTable_.LoadBytes(end.Bytes());
    testing::WriteLexicon(device_.root(), {u"\u0628\u0646\u0627", u"\u0628\u0646", u"\u0643\u0628\u0646"});
    lexicon_.OpenFolder(device_.root());
  }
  void Bind(CWordRecognizer& recognizer) {
    recognizer.SetModels(nullptr, &startTable_, &isolatedTable_, &endTable_, &markTable_, &segmentTable_);
    recognizer.Lexicon = &lexicon_;
  }
  // The first line of the writing taken in.
  void TakeIn(CWordRecognizer& recognizer, const std::vector<WritingTrace>& writing) {
    ink_ = CInkBuffer();
    FillInkBuffer(writing, ink_);
    recognizer.ClearAll(0);
    ASSERT_EQ(recognizer.AddStrokes(ink_, 1), 1);
  }
  std::u16string Fresh(const std::vector<WritingTrace>& writing, int pieceMode, int retry) {
    CWordRecognizer fresh;
    Bind(fresh);
    TakeIn(fresh, writing);
    std::u16string text;
    fresh.Recognize(text, pieceMode, retry);
    return text;
  }
  // What a recognition leaves behind, as text.
  static std::string State(const CWordRecognizer& recognizer) {
    std::string out;
    for (const auto& trace : recognizer.Strokes) {
      out += "trace mode=" + std::to_string(trace->PieceMode) + " joined=" + std::to_string(trace->JoinedToNext) +
             " kaf=" + std::to_string(trace->KafOnStart) + std::to_string(trace->KafOnEnd) +
             " marks=" + std::to_string(trace->FirstMarkIndex) + ".." + std::to_string(trace->LastMarkIndex) +
             " string=" + platform::Utf16ToUtf8(trace->PieceMarkString) + " qaf=" +
             std::to_string(trace->QafFromRule) + "\n";
      for (int i = 0; i < trace->GetShapeCount(); ++i) {
        const CShapeBase* shape = trace->GetShape(i);
        out += "  shape " + std::to_string(static_cast<int>(shape->Kind()));
        if (const CEdgeShape* edge = shape->As<CEdgeShape>()) out += " kaf=" + std::to_string(edge->HoldsKaf);
        for (size_t k = 0; k < shape->Final.Count(); ++k) {
          out += " " + platform::Utf16ToUtf8(shape->Final.Texts[k]) + ":" + std::to_string(shape->Final.Scores[k]);
        }
        out += "\n";
      }
    }
    for (const auto& mark : recognizer.Marks) {
      out += "mark " + platform::Utf16ToUtf8(mark->Symbol) + " at " + std::to_string(mark->CentreX()) +
             " used=" + std::to_string(mark->Used) + " bar=" + std::to_string(mark->KafBar) + "\n";
    }
    return out;
  }

  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
  CShapeTable startTable_, isolatedTable_, endTable_;
  CCharTable markTable_, segmentTable_;
  CInkBuffer ink_;
};

TEST_F(RecognitionRepeat, TheSameInkTwiceThenAnotherWordReadAsFresh) {
  const int settings[][2] = {{1, 1}, {0, 1}, {0, 0}};
  for (const auto& setting : settings) {
    const int pieceMode = setting[0];
    const int retry = setting[1];
    CWordRecognizer recognizer;
    Bind(recognizer);
    TakeIn(recognizer, kFirstWord);
    std::u16string first;
    recognizer.Recognize(first, pieceMode, retry);
    const std::string firstState = State(recognizer);
    std::u16string second;
    recognizer.Recognize(second, pieceMode, retry);
    EXPECT_EQ(second, first) << pieceMode << retry;
    EXPECT_EQ(State(recognizer), firstState) << pieceMode << retry;
    EXPECT_EQ(first, Fresh(kFirstWord, pieceMode, retry)) << pieceMode << retry;

    TakeIn(recognizer, kSecondWord);
    std::u16string other;
    recognizer.Recognize(other, pieceMode, retry);
    EXPECT_EQ(other, Fresh(kSecondWord, pieceMode, retry)) << pieceMode << retry;
  }
}

// Reading the letters alone stops where the paths begin: the whole-word path
// without a retry leaves the shapes' readings as the letter pass wrote them,
// so both leave the same state (the piece path reruns the traces). Between recognitions it starts from
// the same baseline, and leaves the recogniser so that the next
// recognition reads the ink as a fresh recogniser does.
TEST_F(RecognitionRepeat, ReadingTheLettersStopsBeforeThePathsAndLeavesNoTrace) {
  const int settings[][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  for (const auto& setting : settings) {
    const int pieceMode = setting[0];
    const int retry = setting[1];
    CWordRecognizer fresh;
    Bind(fresh);
    TakeIn(fresh, kFirstWord);
    // The start piece and the alef; the dot and the bar are marks.
    EXPECT_EQ(fresh.ReadLetters(pieceMode, retry), 2);
    const std::string lettersRead = State(fresh);
    for (const auto& trace : fresh.Strokes) EXPECT_EQ(trace->PieceMode, retry != 0 ? pieceMode : 0);

    CWordRecognizer recognizer;
    Bind(recognizer);
    TakeIn(recognizer, kFirstWord);
    std::u16string text;
    recognizer.Recognize(text, pieceMode, retry);
    const std::string recognised = State(recognizer);
    if (pieceMode == 0 && retry == 0) {
      EXPECT_EQ(recognised, lettersRead);
    }
    EXPECT_EQ(recognizer.ReadLetters(pieceMode, retry), 2);
    EXPECT_EQ(State(recognizer), lettersRead) << pieceMode << retry;
    recognizer.ReadLetters(pieceMode, retry);
    EXPECT_EQ(State(recognizer), lettersRead) << pieceMode << retry;

    std::u16string again;
    recognizer.Recognize(again, pieceMode, retry);
    EXPECT_EQ(again, Fresh(kFirstWord, pieceMode, retry)) << pieceMode << retry;
    EXPECT_EQ(State(recognizer), recognised) << pieceMode << retry;
    fresh.Recognize(again, pieceMode, retry);
    EXPECT_EQ(again, text) << pieceMode << retry;
    EXPECT_EQ(State(fresh), recognised) << pieceMode << retry;
  }
}

TEST_F(RecognitionRepeat, AMarkWrittenAfterARecognitionJoinsTheNextOne) {
  // The writing without its dot, recognised, then the dot taken in: the
  // same text as the whole writing recognised at once.
  std::vector<WritingTrace> withoutDot = kFirstWord;
  withoutDot.erase(withoutDot.begin() + 1);
  CWordRecognizer recognizer;
  Bind(recognizer);
  TakeIn(recognizer, withoutDot);
  std::u16string text;
  recognizer.Recognize(text, 1, 1);
  recognizer.Recognize(text, 1, 1);
  const size_t marks = recognizer.Marks.size();
  auto dot = std::make_unique<CDiacretic>(std::vector<CPoint>{{262, 130}, {264, 132}});
  recognizer.BeginMark(std::move(dot));
  recognizer.ClassifyDiacritic(1);
  ASSERT_EQ(recognizer.Marks.size(), marks + 1);
  recognizer.Recognize(text, 1, 1);

  CWordRecognizer fresh;
  Bind(fresh);
  TakeIn(fresh, withoutDot);
  auto freshDot = std::make_unique<CDiacretic>(std::vector<CPoint>{{262, 130}, {264, 132}});
  fresh.BeginMark(std::move(freshDot));
  fresh.ClassifyDiacritic(1);
  std::u16string expected;
  fresh.Recognize(expected, 1, 1);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(State(recognizer), State(fresh));
}

}  // namespace
}  // namespace sirwand
