// The piece correction: mark patterns of letter strings laid over written
// shapes, and dot-free skeleton readings turned into known pieces by their
// marks.

#include <gtest/gtest.h>

#include "engine/core/letter_codes.h"
#include "engine/words/diac_pattern.h"
#include "engine/words/lexicon.h"
#include "engine/words/lexicon_stream.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/shape_builders.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeFlatSeen;
using testkit::MakeNabra;

// Marks as the writer's sequence spells them.
const std::u16string kDotAbove = u".\u064E";
const std::u16string kDotBelow = u".\u0650";
const std::u16string kDashAbove = u"-\u064E";
const std::u16string kDashBelow = u"-\u0650";

TEST(DiacPattern, SplitsAWrittenSequenceBySide) {
  const DiacPattern pattern(kDotAbove + kDashBelow + u"^\u064E" + u"\u0621\u0650");
  EXPECT_EQ(pattern.Above, u".^");
  EXPECT_EQ(pattern.Below, u"-\u0621");
  EXPECT_TRUE(pattern.Positions.empty());
  // A symbol without its side unit counts as below.
  EXPECT_EQ(DiacPattern(u".\u064E-").Below, u"-");
}

TEST(MarkPattern, LetterMarksAndTheLettersOutsideTheTable) {
  DiacPattern pattern;
  CLexicon lexicon;
  // ب ت ث ج خ ي إ أ ن: every kind of mark; ح and ا carry none.
  EXPECT_TRUE(lexicon.GetMarkPattern(u"\u0628\u062A\u062B\u062C\u062D\u062E\u064A\u0625\u0623\u0627\u0646", pattern));
  EXPECT_EQ(pattern.Above, u"-^.\u0621.");
  EXPECT_EQ(pattern.Below, u"..-\u0621");
  EXPECT_EQ(pattern.Sequence, kDotBelow + kDashAbove + u"^\u064E" + kDotBelow + kDotAbove + kDashBelow +
                                  u"\u0621\u0650" + u"\u0621\u064E" + kDotAbove);
  EXPECT_EQ(pattern.Positions, (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 7, 8, 10}));

  // A placeholder code ends the pattern; the marks before it stay.
  DiacPattern cut;
  EXPECT_FALSE(lexicon.GetMarkPattern(std::u16string(u"\u0628") + SeenStartCode + u"\u0646", cut));
  EXPECT_EQ(cut.Sequence, kDotBelow);
  EXPECT_FALSE(CLexicon::AddLetterMarks(0, u' ', cut));
  EXPECT_TRUE(CLexicon::AddLetterMarks(0, u'\u0633', cut));  // س: in the table, no mark
  EXPECT_EQ(cut.Sequence, kDotBelow);
}

// A piece range of traces with placeholder shapes.
class MarkPositions : public ::testing::Test {
 protected:
  CStroke& AddTrace(int shapes) {
    traces_.push_back(std::make_unique<CStroke>());
    for (int i = 0; i < shapes; ++i) AddShape(traces_.back()->MiddleShapes, MakeNabra(i));
    lexicon_.RangeTraces = &traces_;
    lexicon_.RangeFirst = 0;
    lexicon_.RangeLast = static_cast<int32_t>(traces_.size()) - 1;
    return *traces_.back();
  }
  std::vector<int32_t> Positions(std::u16string_view text) {
    DiacPattern pattern;
    lexicon_.GetMarkPattern(text, pattern);
    return pattern.Positions;
  }
  StrokeList traces_;
  CLexicon lexicon_;
};

const std::u16string kBehSheenNoon = u"\u0628\u0634\u0646";  // بشن: marks below, above (the seen's), above

TEST_F(MarkPositions, ASeenTakesThreeShapesWithItsMarksOnTheMiddleOne) {
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 2, 4}));  // no range at all
  AddTrace(5);
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 2, 4}));
  // ص and ض take two shapes.
  EXPECT_EQ(Positions(u"\u0636\u0628"), (std::vector<int32_t>{1, 2}));
}

TEST_F(MarkPositions, AFlatSeenOrATeethReadingTakesOneShape) {
  CStroke& trace = AddTrace(1);
  AddShape(trace.MiddleShapes, MakeFlatSeen());
  AddShape(trace.MiddleShapes, MakeNabra(3));
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 1, 2}));

  CStroke& teeth = AddTrace(2);
  teeth.SeenTeethRead = 1;
  // The sheen's shape is the second trace's first: one shape.
  EXPECT_EQ(Positions(u"\u0628\u0628\u0628\u0634\u0646"), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(MarkPositions, ACaretSeenStartAfterAToothLetterTakesNoShape) {
  CStroke& trace = AddTrace(4);
  trace.CaretSeenStart = 1;
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 0, 1}));
  // The first letter must be a tooth letter.
  EXPECT_EQ(Positions(u"\u062C\u0634\u0646"), (std::vector<int32_t>{0, 2, 4}));
}

TEST_F(MarkPositions, ASeenPastTheWrittenShapesTakesNone) {
  AddTrace(1);
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 0, 1}));
  // A range that names no existing trace counts as empty.
  lexicon_.RangeFirst = 3;
  lexicon_.RangeLast = 5;
  EXPECT_EQ(Positions(kBehSheenNoon), (std::vector<int32_t>{0, 2, 4}));
}

// A lexicon written from a word list; its pieces are the words' pieces.
class PieceCorrection : public ::testing::Test {
 protected:
  void Write(const std::vector<std::u16string>& words) {
    testing::WriteLexicon(device_.root(), words);
    lexicon_.OpenFolder(device_.root());
  }
  // CorrectPaw of the reading under the written marks.
  std::vector<std::u16string> Correct(std::u16string_view reading, const std::u16string& marks, bool expect) {
    std::vector<std::u16string> pieces;
    distance_ = 99;
    EXPECT_EQ(lexicon_.CorrectPaw(DiacPattern(marks), reading, pieces, 0, distance_), expect) << "marks " << marks.size();
    return pieces;
  }
  testing::ScopedDeviceFolder device_;
  CLexicon lexicon_;
  int distance_ = 0;
};

using Pieces = std::vector<std::u16string>;

TEST_F(PieceCorrection, AFinalNoonBringsItsDotAndMustEndTheCandidate) {
  const std::u16string bayn = u"\u0628\u064A\u0646";  // بين
  const std::u16string nayb = u"\u0646\u064A\u0628";  // نيب
  Write({bayn, nayb, u"\u0628\u064A\u062A"});          // and بيت: skeleton ببب for all three
  EXPECT_EQ(Correct(u"\u0628\u0628\u0646", kDotBelow + kDashBelow, true), Pieces{bayn});
  EXPECT_EQ(distance_, 0);
  EXPECT_EQ(lexicon_.WrittenAbove, u".");
  EXPECT_EQ(lexicon_.WrittenMarks, kDotBelow + kDashBelow + kDotAbove);
  EXPECT_EQ(lexicon_.RequiredLast, u'\u0646');
  // نيب alone agrees with these marks, but it does not end in noon.
  EXPECT_EQ(Correct(u"\u0628\u0628\u0646", kDashBelow + kDotBelow, false), Pieces{});
  EXPECT_EQ(distance_, -1);
  // Read as a beh, the same piece needs no noon.
  EXPECT_EQ(Correct(u"\u0628\u0628\u0628", kDotAbove + kDashBelow + kDotBelow, true), Pieces{nayb});
}

TEST_F(PieceCorrection, AFinalQafAddsItsDashAfterTheWrittenOnes) {
  const std::u16string tabaq = u"\u062A\u0628\u0642";  // تبق
  Write({tabaq});
  EXPECT_EQ(Correct(u"\u0628\u0628\u0642", kDashAbove + kDotBelow, true), Pieces{tabaq});
  EXPECT_EQ(distance_, 0);
  EXPECT_EQ(lexicon_.WrittenAbove, u"--");
  EXPECT_EQ(lexicon_.WrittenMarks, kDashAbove + kDotBelow + kDashAbove);
  EXPECT_EQ(lexicon_.RequiredLast, u'\u0642');
}

TEST_F(PieceCorrection, SeenCodesKeepOnlyCandidatesWithASeenThere) {
  const std::u16string sab = u"\u0633\u0628";  // سب
  Write({sab, u"\u0628\u0646\u064A\u062A"});    // and بنيت: both have the skeleton بببب
  EXPECT_EQ(Correct(std::u16string(1, SeenStartCode) + u"\u0628", kDotBelow, true), Pieces{sab});
  EXPECT_EQ(Correct(std::u16string(1, FlatSeenCode) + u"\u0628", kDotBelow, true), Pieces{sab});
  // Without the seen code both stay, and the marks decide: بنيت has five.
  EXPECT_EQ(Correct(u"\u0628\u0628\u0628\u0628", kDotBelow, true), Pieces{sab});
}

TEST_F(PieceCorrection, JunctionAinsKeepOnlyCandidatesWithAnAinThere) {
  const std::u16string baad = u"\u0628\u0639\u062F";  // بعد
  const std::u16string bafd = u"\u0628\u0641\u062F";  // بفد: the same skeleton ب ع د
  Write({baad, bafd});
  std::vector<std::u16string> pieces = Correct(std::u16string(u"\u0628") + JunctionAinCode + u"\u062F", kDotBelow, true);
  EXPECT_EQ(pieces, Pieces{baad});
  pieces = Correct(u"\u0628\u0639\u062F", kDotBelow, true);  // no ain code: the marks decide
  EXPECT_EQ(pieces, Pieces{baad});
  pieces = Correct(u"\u0628\u0639\u062F", kDotBelow + kDotAbove, true);
  EXPECT_EQ(pieces, Pieces{bafd});
}

TEST_F(PieceCorrection, FinalYehAndHehBringTheirTwins) {
  const std::u16string fi = u"\u0641\u064A";    // في
  const std::u16string fa = u"\u0641\u0649";    // فى, not in the lexicon
  const std::u16string kutubah = u"\u0643\u062A\u0628\u0647";  // كتبه
  Write({fi, kutubah});
  EXPECT_EQ(Correct(u"\u0641\u0649", kDotAbove + kDashBelow, true), Pieces{fi});
  EXPECT_EQ(Correct(u"\u0641\u0649", kDotAbove, true), Pieces{fa});
  EXPECT_EQ(Correct(u"\u0643\u0628\u0628\u0647", kDashAbove + kDotBelow + kDashAbove, true),
            Pieces{u"\u0643\u062A\u0628\u0629"});  // كتبة
}

TEST_F(PieceCorrection, SeveralAgreeingCandidatesNeedTheWrittenOrder) {
  const std::u16string bt = u"\u0628\u062A";  // بت
  const std::u16string tb = u"\u062A\u0628";  // تب
  Write({bt, tb, u"\u0628\u062A\u0628", u"\u062A\u0628\u0628"});  // and بتب, تبب
  EXPECT_EQ(Correct(u"\u0628\u0628", kDotBelow + kDashAbove, true), Pieces{bt});
  EXPECT_EQ(distance_, 0);
  EXPECT_EQ(Correct(u"\u0628\u0628", kDashAbove + kDotBelow, true), Pieces{tb});
  // بتب and تبب both agree above and below; neither in this order.
  EXPECT_EQ(Correct(u"\u0628\u0628\u0628", kDotBelow + kDotBelow + kDashAbove, false), Pieces{});
  EXPECT_EQ(distance_, -1);
}

TEST_F(PieceCorrection, ALoneAgreeingCandidateIsTakenWhateverItsOrder) {
  const std::u16string bt = u"\u0628\u062A";
  Write({bt});
  EXPECT_EQ(Correct(u"\u0628\u0628", kDashAbove + kDotBelow, true), Pieces{bt});
  EXPECT_EQ(distance_, 4);  // "-َ.ِ" against ".ِ-َ": every byte differs
}

TEST_F(PieceCorrection, NoSkeletonNoCandidate) {
  Write({u"\u0628\u062A"});
  std::vector<std::u16string> pieces{u"kept"};
  int distance = 7;
  EXPECT_FALSE(lexicon_.CorrectPaw(DiacPattern(kDotBelow), u"\u0645\u0645", pieces, 0, distance));
  EXPECT_EQ(pieces, Pieces{u"kept"});
  EXPECT_EQ(distance, -1);

  CLexicon empty;  // no files at all
  EXPECT_FALSE(empty.CorrectPaw(DiacPattern(kDotBelow), u"\u0628\u0628", pieces, 0, distance));
  EXPECT_EQ(distance, -1);
}

TEST(PieceCorrectionWithoutPieces, AListedPieceWithNoTextIsNoCandidate) {
  // The skeleton حم lists piece 0 (حم) and piece 7, which has no record.
  const std::u16string hm = u"\u062D\u0645";
  const std::string skeletons = writers::SkeletonFileImage({{hm, {0, 7}}});
  const std::string pieces = writers::PieceListFileImage({hm});
  struct Case {
    const char* what;
    bool pieceList;
    bool found;
    std::vector<std::u16string> chosen;
  };
  const Case cases[] = {
      {"no piece-list file", false, false, {}},
      {"a number without a record", true, true, {hm}},
  };
  for (const Case& c : cases) {
    CLexicon lexicon;
    lexicon.SkeletonFile = LexiconStream::FromBytes(skeletons.data(), skeletons.size());
    if (c.pieceList) lexicon.PieceListFile = LexiconStream::FromBytes(pieces.data(), pieces.size());
    std::vector<std::u16string> chosen;
    int distance = 99;
    // No marks written: an empty text would agree with them at distance 0.
    EXPECT_EQ(lexicon.CorrectPaw(DiacPattern(u""), hm, chosen, 0, distance), c.found) << c.what;
    EXPECT_EQ(chosen, c.chosen) << c.what;
    EXPECT_EQ(distance, c.found ? 0 : -1) << c.what;
  }
}

TEST_F(PieceCorrection, ManyWrittenMarksAreComparedWhole) {
  // Thirty marks take sixty units, more than a key of 49 bytes holds: the
  // distance still sees a difference in the last mark.
  std::u16string thirty;
  for (int i = 0; i < 30; ++i) thirty += kDotBelow;
  lexicon_.WrittenMarks = thirty;
  EXPECT_EQ(lexicon_.MarkDistance(thirty), 0);
  EXPECT_EQ(lexicon_.MarkDistance(thirty.substr(0, 58) + kDashBelow), 1);
  std::u16string thousand;
  for (int i = 0; i < 1000; ++i) thousand += kDashAbove;
  lexicon_.WrittenMarks = thousand;
  EXPECT_EQ(lexicon_.MarkDistance(kDashAbove), 1998);

  // A piece of thirty dotted teeth under thirty written dots.
  const std::u16string teeth(30, u'\u0628');
  Write({teeth});
  EXPECT_EQ(Correct(teeth, thirty, true), Pieces{teeth});
  EXPECT_EQ(distance_, 0);
  EXPECT_EQ(Correct(teeth, thousand, false), Pieces{});
}

}  // namespace
}  // namespace sirwand
