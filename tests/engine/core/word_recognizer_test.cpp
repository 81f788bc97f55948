/*
 * Checks the word recogniser's mark classification, feature distances, resets and clears on small
 * hand-made ink. The classification tests write a sample table in memory whose samples lie a
 * chosen distance from the mark under test, so the expected key follows from the numbers in the
 * test. A mark enters as pending, is classified, and then sits in the recogniser's list, where its
 * symbol is read back. The later tests set the public fields directly and check which of them a
 * reset or clear puts back, and when the owner is asked to repaint.
 */
#include "engine/core/word_recognizer.h"

#include <gtest/gtest.h>

#include "engine/core/char_table.h"
#include "engine/core/recognizer_owner.h"
#include "tests/support/mark_builder.h"
#include "tests/support/trace_builder.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using testkit::MakeStraightMark;

const std::u16string kHamza = u"\u0621";
const std::u16string kAlef = u"\u0627";

// The features of a mark of this shape, moved `distance` away on feature 0.
std::vector<float> SampleNear(const std::vector<CPoint>& points, float distance) {
  CDiacretic mark(points);
  mark.ComputeFeatures();
  // The table stores 16 floats per sample, so all 16 are copied, although the distance leaves out
  // the last one.
  std::vector<float> sample(mark.Features, mark.Features + 16);
  // The distance is a sum of absolute differences, so shifting one feature by 0.3 puts the sample
  // 0.3 from the mark, up to float rounding.
  sample[0] += distance;
  return sample;
}

std::vector<CPoint> Line(int width, int height) {
  // The corners are joined at a step of 1, so the mark's box is exactly width by height and the
  // size and tallness rules can be aimed at by number.
  return testkit::PolylinePoints({{100, 100}, {100 + width, 100 + height}}, 1);
}

// A recogniser bound to a mark table made of (key, samples) records.
class MarkClassification : public ::testing::Test {
 protected:
  // Loading a new image replaces the earlier samples, so one test can call this several times and
  // see only the latest records.
  void UseMarkSamples(const std::vector<std::pair<std::u16string, std::vector<std::vector<float>>>>& records) {
    model_writers::SampleTableWriter writer(16);
    for (const auto& [key, samples] : records) ASSERT_TRUE(writer.AddRecord(key, samples));
    ASSERT_TRUE(table_.LoadImage(writer.Bytes()).Ok());
    recognizer_.SetModels(nullptr, nullptr, nullptr, nullptr, &table_, nullptr);
  }

  std::u16string Classify(const std::vector<CPoint>& points) {
    // The recogniser takes ownership of the mark here. Classifying with 1 then moves it to the end
    // of Marks, which is why back() is the mark just classified. Marks from earlier calls in the
    // same test stay in the list.
    recognizer_.BeginMark(std::make_unique<CDiacretic>(points));
    recognizer_.ClassifyDiacritic(1);
    EXPECT_EQ(recognizer_.CurrentMark, nullptr);
    return recognizer_.Marks.back()->Symbol;
  }

  CCharTable table_;
  CWordRecognizer recognizer_;
};

// The 6 by 6 line reads "." although the table has no such key, so size is decided before any
// sample is compared. For the dash, the "-" record wins through its second sample at 0.2, against
// 0.3 for "^"; its first sample, at 2.0, does no harm.
TEST_F(MarkClassification, SmallMarksAreDotsAndOthersTakeTheNearestKey) {
  const auto dash = Line(20, 2);
  UseMarkSamples({{u"^", {SampleNear(dash, 0.3f)}}, {u"-", {SampleNear(dash, 2.0f), SampleNear(dash, 0.2f)}}});
  EXPECT_EQ(Classify(Line(6, 6)), u".");
  EXPECT_EQ(Classify(dash), u"-");
  EXPECT_NEAR(recognizer_.BestDistance, 0.2f, 1e-5f);
  ASSERT_EQ(recognizer_.Marks.size(), 2u);
}

TEST_F(MarkClassification, EqualDistancesKeepTheFirstKeyInWalkOrder) {
  // "^" (bucket 9) is walked before "." (bucket 12).
  const auto dash = Line(20, 2);
  // "." is written first on purpose: the winner must come from the bucket order, not from the
  // order of the records. At 0.25 each, "^" is met first and an equal distance does not replace
  // it.
  UseMarkSamples({{u".", {SampleNear(dash, 0.25f)}}, {u"^", {SampleNear(dash, 0.25f)}}});
  EXPECT_EQ(Classify(dash), u"^");
}

// A height of 20 is at least twice the width of 3, so a nearest key of "-" or "^" turns into alef,
// while "." is left as it is. At 10 by 19 the height falls one short of 20 and the dash stays.
TEST_F(MarkClassification, TallDashesAndCaretsAreAlef) {
  const auto tall = Line(3, 20);
  UseMarkSamples({{u"-", {SampleNear(tall, 0.1f)}}});
  EXPECT_EQ(Classify(tall), kAlef);
  UseMarkSamples({{u"^", {SampleNear(tall, 0.1f)}}});
  EXPECT_EQ(Classify(tall), kAlef);
  UseMarkSamples({{u".", {SampleNear(tall, 0.1f)}}});
  EXPECT_EQ(Classify(tall), u".");
  // Not tall: the height is less than twice the width.
  const auto wide = Line(10, 19);
  UseMarkSamples({{u"-", {SampleNear(wide, 0.1f)}}});
  EXPECT_EQ(Classify(wide), u"-");
}

// A hamza at 0.5 keeps its place against a dash at 0.1, but one at 0.9 loses it. The rule shields
// hamza from "-" alone: with the same 0.5 and 0.1, "^" wins.
TEST_F(MarkClassification, ANearHamzaHoldsAgainstANearerDash) {
  // Hamza (bucket 5) is met before "-" (bucket 11).
  const auto dash = Line(20, 2);
  UseMarkSamples({{u"-", {SampleNear(dash, 0.1f)}}, {kHamza, {SampleNear(dash, 0.5f)}}});
  EXPECT_EQ(Classify(dash), kHamza);
  UseMarkSamples({{u"-", {SampleNear(dash, 0.1f)}}, {kHamza, {SampleNear(dash, 0.9f)}}});
  EXPECT_EQ(Classify(dash), u"-");
  // Any other key displaces a near hamza.
  UseMarkSamples({{u"^", {SampleNear(dash, 0.1f)}}, {kHamza, {SampleNear(dash, 0.5f)}}});
  EXPECT_EQ(Classify(dash), u"^");
}

TEST_F(MarkClassification, WithoutSamplesALargeMarkStaysUnclassified) {
  // No table has been bound yet at this point; the next call binds one without records. Both leave
  // the symbol empty.
  EXPECT_EQ(Classify(Line(20, 2)), u"");
  UseMarkSamples({});
  // Tall enough for an alef, but that rule starts from a nearest "-" or "^", and here there is no
  // nearest key.
  EXPECT_EQ(Classify(Line(3, 20)), u"");
  EXPECT_EQ(Classify(Line(2, 2)), u".");
}

TEST_F(MarkClassification, DashesAreTestedForHamzaThenCaretShape) {
  struct Case {
    const char* name;
    std::vector<CPoint> corners;
    std::u16string expected;
  };
  // The dash sample is the only one in the table, so a result other than "-" can come only from
  // the shape tests that follow the lookup.
  const Case cases[] = {
      {"a straight dash stays a dash", {{100, 100}, {120, 102}}, u"-"},
      // Left, then right (a left-to-right turn), then left again.
      {"a right-then-left turn is a hamza",
       {{120, 100}, {100, 104}, {120, 108}, {100, 112}},
       kHamza},
      // Up and down again: the body lies well above its chord.
      {"a sloped body is a caret", {{100, 110}, {110, 100}, {120, 110}}, u"^"},
      // Both shapes at once: the hamza test is asked first.
      {"a hamza shape wins over a caret shape",
       {{100, 110}, {110, 100}, {104, 102}, {120, 110}, {112, 112}},
       kHamza},
  };
  for (const Case& c : cases) {
    const auto points = testkit::PolylinePoints(c.corners, 1);
    UseMarkSamples({{u"-", {SampleNear(points, 0.1f)}}});
    EXPECT_EQ(Classify(points), c.expected) << c.name;
  }
  // A tall dash is an alef before the shape tests are asked.
  const auto tall = Line(3, 20);
  UseMarkSamples({{u"-", {SampleNear(tall, 0.1f)}}});
  EXPECT_EQ(Classify(tall), kAlef);
}

TEST_F(MarkClassification, ClassifyingWithoutAddingLeavesTheMarksAlone) {
  const auto dash = Line(20, 2);
  UseMarkSamples({{u"-", {SampleNear(dash, 0.1f)}}});
  CDiacretic scratch(dash);
  // CurrentMark does not own what it points to, so a mark on the stack will do. With 0 the symbol
  // is written into it and the pointer is cleared, but nothing enters Marks.
  recognizer_.CurrentMark = &scratch;
  recognizer_.ClassifyDiacritic(0);
  EXPECT_EQ(scratch.Symbol, u"-");
  EXPECT_TRUE(recognizer_.Marks.empty());
  EXPECT_EQ(recognizer_.CurrentMark, nullptr);
}

TEST(WordRecognizer, DistancesSumAbsoluteFeatureDifferences) {
  // Declared first and therefore destroyed last: the traces and marks that the Current pointers
  // name are gone by then, so the destructor must not follow those pointers.
  CWordRecognizer recognizer;
  CDiacretic mark, sample;
  CStroke trace, segment;
  for (int f = 0; f < 16; ++f) {
    mark.Features[f] = 1.0f;
    sample.Features[f] = f % 2 ? 1.5f : 0.75f;  // 0.25 below or 0.5 above
    trace.Features[f] = 2.0f;
    segment.Features[f] = f < 6 ? 1.0f : 2.5f;
  }
  sample.Features[15] = 100.0f;   // never compared
  segment.Features[12] = 100.0f;  // past the segment features
  recognizer.CurrentMark = &mark;
  // Features 0 to 14 count: eight even ones differ by 0.25 and seven odd ones by 0.5, giving 5.5.
  // These values are exact in binary, so plain equality holds.
  EXPECT_EQ(recognizer.DiacriticDistance(sample), 8 * 0.25f + 7 * 0.5f);
  // With no current trace there is nothing to compare, and -1 says so; a real distance cannot be
  // negative.
  EXPECT_EQ(recognizer.SegmentDistance(segment), -1.0f);
  recognizer.CurrentStroke = &trace;
  // Twelve features count here: six differ by 1.0 and six by 0.5, giving 9.
  EXPECT_EQ(recognizer.SegmentDistance(segment), 6 * 1.0f + 6 * 0.5f);
}

// Counts repaint requests and lets a test take the window away.
class CountingOwner : public RecognizerOwner {
 public:
  bool HasWindow() const override { return window; }
  void RepaintNow() override { ++repaints; }
  bool window = true;
  int repaints = 0;
};

// The value -1 stands for "not set" in these fields, while the intake cursor is a real index and
// starts at 0.
TEST(WordRecognizer, StartsEmptyWithNothingSet) {
  CWordRecognizer recognizer;
  EXPECT_TRUE(recognizer.IsEmpty());
  EXPECT_EQ(recognizer.LastBodyMinX, -1);
  EXPECT_EQ(recognizer.BestDistance, -1.0f);
  EXPECT_FALSE(recognizer.IsBandSet());
  EXPECT_EQ(recognizer.BandRef, (CPoint{-1, -1}));
  EXPECT_EQ(recognizer.IntakeCursor, 0);
  EXPECT_EQ(recognizer.CurrentStroke, nullptr);
  EXPECT_EQ(recognizer.CurrentMark, nullptr);
}

TEST(WordRecognizer, ResetClearsTheVerdictAndWhenFullTheWorkingState) {
  CWordRecognizer recognizer;
  CStroke scratch;
  auto set = [&] {
    recognizer.AlefVerdict = u"x";
    recognizer.LastBodyMinX = 5;
    recognizer.CurrentStroke = &scratch;
    recognizer.TailFound = 1;
    recognizer.BandTop = 1;
    recognizer.BandBottom = 9;
    recognizer.BandRef = {4, 4};
  };
  set();
  recognizer.Reset(0);
  EXPECT_EQ(recognizer.AlefVerdict, u"");
  EXPECT_EQ(recognizer.LastBodyMinX, 5);
  EXPECT_TRUE(recognizer.IsBandSet());
  set();
  recognizer.Reset(1);
  EXPECT_EQ(recognizer.LastBodyMinX, -1);
  EXPECT_EQ(recognizer.CurrentStroke, nullptr);
  EXPECT_EQ(recognizer.TailFound, 0);
  EXPECT_FALSE(recognizer.IsBandSet());
  EXPECT_EQ(recognizer.BandRef, (CPoint{-1, -1}));
}

TEST(WordRecognizer, ClearingDeletesEachTraceAndMarkOnce) {
  // Under the sanitizer a double delete or a leak fails this test.
  CountingOwner owner;
  CWordRecognizer recognizer;
  recognizer.SetModels(&owner, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) {
    recognizer.BeginStroke(testkit::MakeStroke({{0, 0}, {10, 10}}));
    EXPECT_EQ(recognizer.AppendPendingStroke(), recognizer.CurrentStroke);
  }
  EXPECT_EQ(recognizer.AppendPendingStroke(), nullptr);
  recognizer.BeginStroke(testkit::MakeStroke({{0, 0}}));  // still being taken in
  // CurrentStroke now names a trace that Strokes owns. Clearing must only null this pointer, or
  // trace 1 would be deleted twice.
  recognizer.CurrentStroke = recognizer.Strokes[1].get();  // the analysis works on a held trace
  recognizer.BeginMark(MakeStraightMark(0, 0, 2, 2));
  recognizer.ClassifyDiacritic(1);
  recognizer.BeginMark(MakeStraightMark(0, 0, 2, 2));  // pending
  recognizer.LastBodyMinX = 3;
  EXPECT_FALSE(recognizer.IsEmpty());

  recognizer.ClearAll(0);
  EXPECT_TRUE(recognizer.IsEmpty());
  EXPECT_TRUE(recognizer.Marks.empty());
  EXPECT_EQ(recognizer.PendingStroke, nullptr);
  EXPECT_EQ(recognizer.PendingMark, nullptr);
  EXPECT_EQ(recognizer.CurrentStroke, nullptr);
  EXPECT_EQ(recognizer.CurrentMark, nullptr);
  EXPECT_EQ(recognizer.LastBodyMinX, -1);
  EXPECT_EQ(owner.repaints, 0);

  // Holding traces and marks again, the destructor frees them.
  recognizer.BeginStroke(testkit::MakeStroke({{0, 0}}));
  recognizer.AppendPendingStroke();
  recognizer.BeginMark(MakeStraightMark(0, 0, 2, 2));
}

TEST(WordRecognizer, ClearsRepaintTheOwnerWhenAsked) {
  CountingOwner owner;
  {
    CWordRecognizer recognizer;
    recognizer.ClearAll(1);  // no owner: nothing to repaint
    recognizer.SetModels(&owner, nullptr, nullptr, nullptr, nullptr, nullptr);
    recognizer.ClearAll(1);
    // One repaint for the whole clear, although it empties both lists. The two separate clears
    // below add one each, which makes 3.
    EXPECT_EQ(owner.repaints, 1);
    recognizer.ClearStrokes(1);
    recognizer.ClearDiacritics(1);
    EXPECT_EQ(owner.repaints, 3);
    recognizer.ClearAll(0);
    EXPECT_EQ(owner.repaints, 3);
    owner.window = false;
    recognizer.ClearAll(1);
    EXPECT_EQ(owner.repaints, 3);
    // The window is back before the recogniser goes out of scope, so a repaint from the destructor
    // would be counted.
    owner.window = true;
  }
  // Destruction frees without calling into the owner.
  EXPECT_EQ(owner.repaints, 3);
}

}  // namespace
}  // namespace sirwand
