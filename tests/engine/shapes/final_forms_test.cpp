// The final-form dispatcher and its own rules, compared as whole ordered
// candidate lists.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::ExpectReadings;
using testkit::MakeEdgeShape;
using testkit::MakeStraightMark;
using testkit::MakeStroke;
using testkit::Reading;
using testkit::SetFinal;

// A level trace from x 100 to 0 along y 50: it never rises, sinks or turns.
std::vector<CPoint> Level() { return {{100, 50}, {75, 50}, {50, 50}, {25, 50}, {0, 50}}; }

struct DispatchCase {
  const char* Name;
  std::u16string ShapeName;
  int PieceMode;
  int JoinedToNext;
  std::u16string Symbol;  // of one mark over the middle; empty: none
  int MarkY;
  std::vector<Reading> Before;
  std::vector<Reading> Expected;
};

class FinalFormTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(FinalFormTest, ReadsTheLastShapeByName) {
  const DispatchCase& c = GetParam();
  SCOPED_TRACE(c.Name);
  StrokeList traces;
  traces.push_back(MakeStroke(Level()));
  CStroke& trace = *traces[0];
  trace.PieceMode = c.PieceMode;
  trace.JoinedToNext = c.JoinedToNext;
  auto* shape = AddShape(trace.EndShapes, MakeEdgeShape(c.ShapeName, 0, 4, trace));
  SetFinal(*shape, c.Before);
  MarkList marks;
  if (!c.Symbol.empty()) marks.push_back(MakeStraightMark(48, c.MarkY, 4, 4, c.Symbol));
  trace.AddFinalFormCandidates(*shape, 0, traces, marks, 0, 1, 1);
  ExpectReadings(shape->Final, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinalFormTest,
    testing::Values(
        DispatchCase{"lone dot", u"DOT_I", 0, 0, u"", 0, {}, {{u".", 1.0f}}},
        DispatchCase{"noon required", u"NOONREQ_I", 0, 0, u"", 0, {}, {{u"ن", 1.0f}}},
        // Names without a rule, and a kaf end, keep what they hold.
        DispatchCase{"seen end", u"SEEN_E", 0, 0, u"", 0, {{u"س", 1.0f}}, {{u"س", 1.0f}}},
        DispatchCase{"kaf end", u"BEH_E", 0, 0, u"", 0, {{u"ك", 1.0f}}, {{u"ك", 1.0f}}},
        DispatchCase{"hah", u"HAH_I", 0, 0, u"", 0, {}, {{u"ح", 1.0f}}},
        DispatchCase{"hah, dot below", u"HAH_I", 0, 0, u".", 60, {}, {{u"ج", 1.0f}}},
        DispatchCase{"hah, dot above", u"HAH_I", 0, 0, u".", 30, {}, {{u"خ", 1.0f}}},
        // Piece mode without marks: ain and the two undotted hah readings,
        // equal; each later one goes before the equal entry it meets.
        DispatchCase{"ain, piece mode", u"EIN_I", 1, 0, u"", 0, {},
                     {{u"بح", 1.0f / 3}, {u"بببح", 1.0f / 3}, {u"ع", 1.0f / 3}}},
        DispatchCase{"ain", u"EIN_I", 0, 0, u"", 0, {}, {{u"سح", 0.5f}, {u"ع", 0.5f}}},
        DispatchCase{"ain, caret above", u"EIN_I", 0, 0, u"^", 30, {}, {{u"شح", 0.5f}, {u"ثح", 0.5f}}},
        DispatchCase{"waw", u"WAW_I", 0, 0, u"", 0, {}, {{u"و", 1.0f}}},
        DispatchCase{"waw, dot below, joined", u"WAW_I", 0, 1, u".", 60, {}, {{u"ج", 1.0f}}},
        DispatchCase{"waw, dot below", u"WAW_I", 0, 0, u".", 60, {}, {{u"جا", 1.0f}}},
        DispatchCase{"feh, dot above", u"FEH_I", 0, 0, u".", 30, {}, {{u"ف", 1.0f}}},
        DispatchCase{"waw, alef above", u"WAW_I", 0, 0, u"ا", 30, {}, {{u"وا", 0.5f}, {u"ط", 0.5f}}},
        DispatchCase{"waw, hamza above", u"WAW_I", 0, 0, u"ء", 30, {}, {{u"ؤ", 1.0f}}},
        DispatchCase{"heh end, no mark", u"HEH_E", 0, 0, u"", 0, {}, {{u"ه", 1.0f}}},
        DispatchCase{"heh end, dash above", u"HEH_E", 0, 0, u"-", 30, {}, {{u"ة", 1.0f}}},
        DispatchCase{"heh end, caret", u"HEH_E", 0, 0, u"^", 30, {}, {{u"ه", 1.0f}}},
        // No shape before the reh end: ratio 0, the tail codes alone.
        DispatchCase{"reh end", u"REH_E", 0, 0, u"", 0, {}, {{u"\u063E", 1.0f}}},
        DispatchCase{"zain end", u"REH_E", 0, 0, u".", 30, {}, {{u"\u063F", 1.0f}}},
        DispatchCase{"alef", u"ALEF_E", 0, 0, u"", 0, {}, {{u"ا", 1.0f}}},
        DispatchCase{"alef, hamza above", u"ALEF_E", 0, 0, u"ء", 30, {}, {{u"أ", 1.0f}}}));

// An alef end right after a close tooth reads its alef with 0.3 and the
// empty reading with 0.7.
TEST(FinalAlefTest, AlefAfterACloseTooth) {
  StrokeList traces;
  traces.push_back(MakeStroke(Level()));
  CStroke& trace = *traces[0];
  auto* tooth = AddShape(trace.MiddleShapes, testkit::MakeNabra(1));
  tooth->RefX = 100;
  auto* shape = AddShape(trace.EndShapes, MakeEdgeShape(u"ALEF_E", 2, 4, trace));
  trace.AddFinalFormCandidates(*shape, 1, traces, MarkList{}, 0, 1, 1);
  ExpectReadings(shape->Final, {{u"", 0.7f}, {u"ا", 0.3f}});
}

// The tail height ratio: no shape before the end gives 0; a bottom level
// with the shape before it gives 1 for a rise and 0 for none, never NaN.
TEST(FinalTailTest, TailHeightRatio) {
  auto lone = MakeStroke({{100, 50}, {50, 60}, {0, 20}});
  AddShape(lone->EndShapes, MakeEdgeShape(u"REH_E", 0, 2, *lone));
  EXPECT_EQ(lone->GetTailHeightRatio(), 0.0f);

  for (int endY : {20, 50}) {
    auto trace = MakeStroke({{100, 50}, {50, 50}, {0, endY}});
    AddShape(trace->StartShapes, MakeEdgeShape(u"BEH_S", 0, 0, *trace));
    AddShape(trace->EndShapes, MakeEdgeShape(u"REH_E", 1, 2, *trace));
    EXPECT_EQ(trace->GetTailHeightRatio(), endY == 20 ? 1.0f : 0.0f) << endY;
  }
  // Down 20 from the shape before, up 10 of it.
  auto half = MakeStroke({{100, 50}, {50, 70}, {0, 60}});
  AddShape(half->StartShapes, MakeEdgeShape(u"BEH_S", 0, 0, *half));
  AddShape(half->EndShapes, MakeEdgeShape(u"REH_E", 1, 2, *half));
  EXPECT_FLOAT_EQ(half->GetTailHeightRatio(), 0.5f);
}

}  // namespace
}  // namespace sirwand
