/*
 * Exercises the candidate lists a shape carries, the shape list with its walks, the numbering of
 * shapes across a stroke, and the x range an edge shape measures. AddCandidate places entries in a
 * shape's Working list by falling score, a commit moves them to Final, and PutCandidate writes to
 * Final directly. Most tests drive one object through a chain of calls, so later expectations
 * depend on earlier lines and their order matters. Shapes added to a list are compared by pointer,
 * which shows that walks and lookups return the very same objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/shape_base.h"
#include "engine/core/shape_list.h"
#include "engine/core/stroke.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeFlatSeen;
using testkit::MakeHeh;
using testkit::MakeLoop;
using testkit::MakeNabra;
using testkit::MakeZigzag;

std::vector<std::u16string> TextsOf(const CCandidateList& list) { return list.Texts; }

// The scores are in falling order, and the search stops at the first equal entry it meets, taking
// that entry's index. Where equal scores repeat, the result therefore depends on the path of the
// search: for 0.5 into {0.5, 0.5, 0.5, 0.2}, low 0 and high 3 give mid 1, so the answer is 1.
TEST(CandidateList, InsertionIndexFollowsTheBinarySearch) {
  struct Case {
    std::vector<float> scores;
    float score;
    size_t expected;
  };
  const Case cases[] = {
      {{}, 0.4f, 0},
      {{0.5f}, 0.5f, 0},  // equal goes before
      {{0.5f}, 0.6f, 0},
      {{0.5f}, 0.4f, 1},
      {{0.5f, 0.3f}, 0.3f, 1},  // the search meets the 0.3 at low == high
      // The search meets the middle 0.3 first: the new entry goes between the
      // first and the second 0.3, not before the first.
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.3f, 2},
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.9f, 0},
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.05f, 5},
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.2f, 4},
      {{0.5f, 0.3f, 0.3f, 0.3f, 0.1f}, 0.4f, 1},
      {{0.9f, 0.8f, 0.7f, 0.6f}, 0.65f, 3},
      {{0.9f, 0.8f, 0.7f, 0.6f}, 0.85f, 1},
      // Equal entries at the front: mid 1 is met, not the first one.
      {{0.5f, 0.5f, 0.5f, 0.2f}, 0.5f, 1},
  };
  for (const Case& c : cases) {
    // The index is looked up by score alone, so the texts are filler, one for each score to keep
    // the two vectors the same length.
    CCandidateList list(std::vector<std::u16string>(c.scores.size(), u"x"), c.scores);
    EXPECT_EQ(list.InsertionIndex(c.score), c.expected) << "score " << c.score << " into "
                                                        << c.scores.size() << " entries";
  }
}

TEST(ShapeBase, AddCandidateOrdersTiesAndDropsZero) {
  CHeh shape;
  shape.AddCandidate(u"A", 0.5f, 1);
  shape.AddCandidate(u"B", 0.3f, 1);
  // The list holds 0.5 and 0.3 here. The search meets B at index 1 and C takes that place, so the
  // later of two equal scores comes first.
  shape.AddCandidate(u"C", 0.3f, 1);
  shape.AddCandidate(u"Z", 0.0f, 1);
  EXPECT_EQ(TextsOf(shape.Working), (std::vector<std::u16string>{u"A", u"C", u"B"}));
  EXPECT_EQ(shape.Working.Scores, (std::vector<float>{0.5f, 0.3f, 0.3f}));
}

// With 1 as the last argument, a text already in the list is kept once, under its higher score.
// The calls build on each other, and the count stays at two until the last call passes 0.
TEST(ShapeBase, DuplicateCheck) {
  CHeh shape;
  shape.AddCandidate(u"\u0628", 0.6f, 1);
  shape.AddCandidate(u"\u062A", 0.7f, 1);
  shape.AddCandidate(u"\u0628", 0.4f, 1);  // a weaker duplicate adds nothing
  EXPECT_EQ(shape.Working.Count(), 2u);
  shape.AddCandidate(u"\u0628", 0.8f, 1);  // a stronger one replaces it, at its place by score
  EXPECT_EQ(TextsOf(shape.Working), (std::vector<std::u16string>{u"\u0628", u"\u062A"}));
  EXPECT_EQ(shape.Working.Scores, (std::vector<float>{0.8f, 0.7f}));
  shape.AddCandidate(u"\u0628", 0.8f, 1);  // an equal one is kept out too
  EXPECT_EQ(shape.Working.Count(), 2u);
  shape.AddCandidate(u"\u0628", 0.1f, 0);  // without the check the text appears twice
  EXPECT_EQ(TextsOf(shape.Working), (std::vector<std::u16string>{u"\u0628", u"\u062A", u"\u0628"}));
}

// The first two calls pass 0, so both copies of A get in. The checked call with 0.5 then removes
// the 0.2 copy as weaker, but loses to the 0.9 copy and is not added itself, which leaves one
// entry.
TEST(ShapeBase, DuplicateCheckRemovesEveryWeakerCopyEvenWhenAStrongerOneStays) {
  CHeh shape;
  shape.AddCandidate(u"A", 0.9f, 0);
  shape.AddCandidate(u"A", 0.2f, 0);
  shape.AddCandidate(u"A", 0.5f, 1);
  EXPECT_EQ(TextsOf(shape.Working), (std::vector<std::u16string>{u"A"}));
  EXPECT_EQ(shape.Working.Scores, (std::vector<float>{0.9f}));
}

TEST(ShapeBase, CommitPutAndNormalise) {
  CHeh shape;
  shape.PutCandidate(u"F", 0.5f);
  shape.AddCandidate(u"A", 0.3f, 1);
  shape.AddCandidate(u"B", 0.9f, 1);
  // F stays in front although B scores higher, because a commit sorts nothing into the entries
  // already in Final. B and A keep their order from Working.
  shape.CommitCandidates(1);  // appended after the final entries, unsorted
  EXPECT_EQ(TextsOf(shape.Final), (std::vector<std::u16string>{u"F", u"B", u"A"}));
  EXPECT_TRUE(shape.Working.Empty());

  shape.AddCandidate(u"X", 0.3f, 1);
  shape.AddCandidate(u"Y", 0.1f, 1);
  // Each score is divided by the sum: 0.3 / 0.4 = 0.75 and 0.1 / 0.4 = 0.25. This works out only
  // because the earlier commit emptied Working; a leftover entry would change the sum.
  shape.CommitAndNormalize();  // replaces the final list
  EXPECT_EQ(TextsOf(shape.Final), (std::vector<std::u16string>{u"X", u"Y"}));
  EXPECT_FLOAT_EQ(shape.Final.Scores[0], 0.75f);
  EXPECT_FLOAT_EQ(shape.Final.Scores[1], 0.25f);

  shape.PutCandidate(u"P");  // put: score 1, not normalised
  EXPECT_EQ(shape.Final.Scores.back(), 1.0f);
  EXPECT_EQ(shape.Final.Count(), 3u);

  shape.ClearCandidates();
  EXPECT_TRUE(shape.Final.Empty());
}

// Normalising divides by the sum of the scores, so a sum of zero has to be skipped or the scores
// would turn into infinities. 0.5 and -0.5 cancel exactly in binary floating point, which reaches
// that case with a list that is not empty.
TEST(ShapeBase, NormaliseLeavesAZeroSumAlone) {
  CCandidateList empty;
  empty.Normalize();
  EXPECT_TRUE(empty.Empty());
  CCandidateList cancelling({u"a", u"b"}, {0.5f, -0.5f});
  cancelling.Normalize();
  EXPECT_EQ(cancelling.Scores, (std::vector<float>{0.5f, -0.5f}));
}

TEST(ShapeBase, FindAndSuffix) {
  CHeh shape;
  testkit::SetFinal(shape, {{u"\u0644\u0645", 0.5f}, {u"\u0645", 0.3f}, {u"\u0644\u0645", 0.2f}});
  // The start value is one that no lookup returns, so the first check shows that the index was
  // really written.
  int index = -7;
  // The same text stands at 0 and at 2; the first match is reported.
  EXPECT_TRUE(shape.FindCandidate(u"\u0644\u0645", &index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(shape.FindCandidate(u"\u0645", &index));
  EXPECT_EQ(index, 1);
  // A failed search leaves the caller's index as it was, here 1 from the search before.
  EXPECT_FALSE(shape.FindCandidate(u"\u0628", &index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(shape.HasCandidateEndingWith(u"\u0645"));
  EXPECT_TRUE(shape.HasCandidateEndingWith(u"\u0644\u0645"));
  EXPECT_FALSE(shape.HasCandidateEndingWith(u"\u0628\u0644\u0645"));  // longer than every text
  // This character starts a stored text but ends none, so a match anywhere but at the end does not
  // count.
  EXPECT_FALSE(shape.HasCandidateEndingWith(u"\u0644"));
}

TEST(ShapeBase, NewShapeDefaultsAndMinDepth) {
  CFlatSeen shape;
  EXPECT_EQ(shape.DepthBefore, -1);
  EXPECT_EQ(shape.DepthAfter, -1);
  EXPECT_EQ(shape.RefX, -1);
  EXPECT_EQ(shape.RefY2, -1);
  // The OR is zero only if all three fields are zero.
  EXPECT_EQ(shape.HookStart | shape.TwoRefs | shape.Absorbed, 0);
  struct Case {
    int before, after, expected;
  };
  // -1 marks a depth that is not set and must not win the comparison: {-1, 7} gives 7, where a
  // plain minimum would give -1. Zero is a real depth, so {0, 3} gives 0, and only two unset
  // depths give -1.
  for (const Case& c : {Case{-1, 7, 7}, Case{4, 7, 4}, Case{9, -1, 9}, Case{-1, -1, -1}, Case{0, 3, 0}}) {
    shape.DepthBefore = c.before;
    shape.DepthAfter = c.after;
    EXPECT_EQ(shape.GetMinDepth(), c.expected) << c.before << "," << c.after;
  }
}

// As returns the same object when the kind fits and null when it does not, so callers can test and
// convert in one step.
TEST(ShapeBase, KindsAreToldApart) {
  auto loop = MakeLoop(2, 5);
  CShapeBase* base = loop.get();
  EXPECT_EQ(base->As<CLoop>(), loop.get());
  EXPECT_EQ(base->As<CNabra>(), nullptr);
  EXPECT_TRUE(base->Is<CLoop>());
  EXPECT_EQ(loop->LoopWeight, 1.0f);
  EXPECT_EQ(loop->Accepted, 1);
  EXPECT_EQ(MakeZigzag(-1, -1)->HahScore, 1.0f);
  EXPECT_EQ(MakeNabra(4)->LeftFoot, -1);
  EXPECT_EQ(CEdgeShape().ToothStartWeight, 1.0f);
}

TEST(ShapeList, WalksAndLoopWalks) {
  CShapeList list;
  CShapeBase* heh = AddShape(list, MakeHeh(1, 3));
  CLoop* loopA = AddShape(list, MakeLoop(4, 8));
  CShapeBase* tooth = AddShape(list, MakeNabra(10));
  CLoop* loopB = AddShape(list, MakeLoop(12, 16));
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetLoopCount(), 2);

  EXPECT_EQ(list.GetFirst(), heh);
  EXPECT_EQ(list.GetNext(), loopA);
  // The loop walk below runs in the middle of the outer walk. Without the saved cursor, GetNext
  // could not be relied on to go on from loopA to tooth.
  list.SaveCursor();
  EXPECT_EQ(list.GetFirstLoop(), loopA);  // an inner walk ...
  EXPECT_EQ(list.GetNextLoop(), loopB);
  EXPECT_EQ(list.GetNextLoop(), nullptr);
  list.RestoreCursor();  // ... and the outer one goes on where it was
  EXPECT_EQ(list.GetNext(), tooth);

  int index = -1;
  // The index counts places in the whole list, not among the loops: loopB is the second loop but
  // stands at 3. When no earlier loop is left, the index keeps its last value.
  EXPECT_EQ(list.GetLastLoop(&index), loopB);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.GetPrevLoop(&index), loopA);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.GetPrevLoop(&index), nullptr);
  EXPECT_EQ(index, 1);
}

TEST(ShapeList, InsertAndRemoveStayInsideTheList) {
  CShapeList list;
  CShapeBase* b = AddShape(list, MakeHeh(5, 6));
  list.InsertAt(MakeFlatSeen(), 0);
  // An index past the end appends, so 99 puts the shape at 2, after b, which the insertion at 0
  // had moved to 1.
  list.InsertAt(MakeNabra(9), 99);
  EXPECT_EQ(list.GetAt(1), b);
  EXPECT_TRUE(list.GetAt(0)->Is<CFlatSeen>());
  EXPECT_TRUE(list.GetAt(2)->Is<CNabra>());
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  // With three shapes in the list, 3 is the first index outside it. Removing there or at -1
  // changes nothing.
  list.RemoveAt(3);
  list.RemoveAt(-1);
  EXPECT_EQ(list.GetCount(), 3);
  list.RemoveAt(0);
  EXPECT_EQ(list.GetAt(0), b);
  list.DeleteAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetFirst(), nullptr);
}

// One running number covers the start, middle and end shapes in that order: 0 is the start shape,
// 1 and 2 the middle ones, 3 the end shape.
TEST(StrokeShapes, NumberedAcrossTheThreeLists) {
  CStroke stroke({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  CShapeBase* start = AddShape(stroke.StartShapes, testkit::MakeEdgeShape(u"BEH_S", 0, 1, stroke));
  CShapeBase* m1 = AddShape(stroke.MiddleShapes, MakeLoop(1, 2));
  CShapeBase* m2 = AddShape(stroke.MiddleShapes, MakeNabra(2));
  CShapeBase* end = AddShape(stroke.EndShapes, testkit::MakeEdgeShape(u"WAW_E", 2, 3, stroke));
  EXPECT_EQ(stroke.GetShapeCount(), 4);
  EXPECT_EQ(stroke.GetShape(0), start);
  EXPECT_EQ(stroke.GetShape(1), m1);
  EXPECT_EQ(stroke.GetShape(2), m2);
  EXPECT_EQ(stroke.GetShape(3), end);
  EXPECT_EQ(stroke.GetShape(4), nullptr);
  EXPECT_EQ(stroke.GetShape(-1), nullptr);

  stroke.RemoveShape(4);
  stroke.RemoveShape(-1);
  EXPECT_EQ(stroke.GetShapeCount(), 4);
  // Number 1 falls on the first middle shape, so m1 goes and the numbers after it move down by
  // one, across the border into the end list.
  stroke.RemoveShape(1);
  EXPECT_EQ(stroke.GetShape(1), m2);
  EXPECT_EQ(stroke.GetShape(2), end);
  EXPECT_EQ(stroke.MiddleShapes.GetCount(), 1);
}

TEST(EdgeShape, SetShapeMeasuresItsRange) {
  CStroke stroke({{50, 0}, {10, 5}, {70, 9}, {30, 2}});
  CEdgeShape shape;
  // Both ends of the range count: points 1 to 3 have x 10, 70 and 30, and the 50 at point 0 is
  // left out.
  shape.SetShape(u"BEH_E", 1, 3, stroke);
  EXPECT_EQ(shape.ShapeName, u"BEH_E");
  EXPECT_EQ(shape.FormLetter(), u'E');
  EXPECT_EQ(shape.RangeMaxX, 70);
  EXPECT_EQ(shape.RangeMinX, 10);
  shape.SetShape(u"ALEF_I", 2, 40, stroke);  // a range past the end is cut to the points
  EXPECT_EQ(shape.RangeMaxX, 70);
  EXPECT_EQ(shape.RangeMinX, 30);
  // Only the measuring is cut to the points; the stored index stays as it was given.
  EXPECT_EQ(shape.LastIndex, 40);
}

}  // namespace
}  // namespace sirwand
