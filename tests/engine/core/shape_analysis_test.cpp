#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/char_table.h"
#include "engine/core/edge_shape.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/nabra.h"
#include "engine/core/shape_table.h"
#include "engine/core/word_recognizer.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

// One line of a word: a piece with a beh start, a tooth and a noon-like
// tail, a dot under the tooth, and an alef written left of the piece. The
// start table knows "BEH_S" ending at the first top, the end table "BEH_E"
// from the last top over the bowl.
class WordAnalysisTest : public testing::Test {
 protected:
  WordAnalysisTest() {
    model_writers::ShapeTableWriter start;
    start.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp3"})});
    startTable.LoadBytes(start.Bytes());
    model_writers::ShapeTableWriter end;
    end.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp3", u"sp6"})});
    endTable.LoadBytes(end.Bytes());
    recognizer.SetModels(nullptr, &startTable, &isolatedTable, &endTable, &markTable, &segmentTable);

    WritePiece();
    Write({{262, 130}, {264, 132}});
    Write({{150, 80}, {148, 100}, {146, 120}});
  }

  void WritePiece() {
    Write({{320, 100}, {305, 100}, {295, 88}, {285, 100}, {270, 100}, {260, 88}, {250, 100},
           {235, 100}, {225, 88}, {210, 110}, {195, 120}, {180, 112}, {172, 95}});
  }

  void Write(const std::vector<CPoint>& points) {
    ink.PenDown(0, tick);
    for (const CPoint& p : points) AppendInkPoint(ink.Current(), p.x, p.y);
    ink.PenUp(0, tick + 50);
    tick += 100;
  }

  // The analysis as the recognition driver runs it, in whole-word mode.
  void AnalyseAll() {
    for (size_t i = 0; i < recognizer.Strokes.size(); ++i) {
      recognizer.CurrentStroke = recognizer.Strokes[i].get();
      recognizer.CurrentStroke->PieceMode = 0;
      recognizer.AnalyzeStroke(static_cast<int>(i));
    }
    recognizer.CurrentStroke = nullptr;
  }

  static std::string Describe(const CStroke& trace) {
    std::string out;
    for (int i = 0; i < trace.GetShapeCount(); ++i) {
      const CShapeBase* shape = trace.GetShape(i);
      if (const CEdgeShape* edge = shape->As<CEdgeShape>()) {
        out += std::string(edge->ShapeName.begin(), edge->ShapeName.end()) + " " +
               std::to_string(edge->FirstIndex) + "-" + std::to_string(edge->LastIndex) + ";";
      } else if (const CNabra* tooth = shape->As<CNabra>()) {
        out += "tooth " + std::to_string(tooth->Tip) + ";";
      } else {
        out += "other;";
      }
    }
    return out;
  }

  CShapeTable startTable, isolatedTable, endTable;
  CCharTable markTable, segmentTable;
  CWordRecognizer recognizer;
  CInkBuffer ink;
  uint32_t tick = 1000;
};

TEST_F(WordAnalysisTest, EveryTraceIsCutIntoItsShapesInOrder) {
  ASSERT_EQ(recognizer.AddStrokes(ink, 0), 1);
  ASSERT_EQ(recognizer.Strokes.size(), 2u);
  ASSERT_EQ(recognizer.Marks.size(), 1u);
  EXPECT_EQ(recognizer.Marks[0]->Symbol, u".");
  // The alef lies left of the piece, so the piece was analysed during the
  // intake already, to see whether the alef stood over its end.
  EXPECT_EQ(recognizer.Strokes[0]->Analysed, 1);
  AnalyseAll();

  const CStroke& piece = *recognizer.Strokes[0];
  EXPECT_EQ(Describe(piece), "BEH_S 0-2;tooth 5;BEH_E 8-12;");
  EXPECT_EQ(piece.StartPartEnd, 2);
  EXPECT_EQ(piece.EndPartStart, 8);
  const auto* end = piece.EndShapes.GetAt(0)->As<CEdgeShape>();
  EXPECT_EQ(end->TailFound, 1);
  EXPECT_EQ(end->TailStart, 8);
  EXPECT_GT(end->NoonWeight, 0.5f);

  const CStroke& alef = *recognizer.Strokes[1];
  EXPECT_EQ(Describe(alef), "ALEF_I 0-2;");
  EXPECT_EQ(alef.AlefIsolated, 1);
  EXPECT_EQ(alef.Analysed, 1);
}

TEST_F(WordAnalysisTest, ASecondAnalysisChangesNothing) {
  ASSERT_EQ(recognizer.AddStrokes(ink, 0), 1);
  AnalyseAll();
  CStroke& piece = *recognizer.Strokes[0];
  const std::string shapes = Describe(piece);
  const size_t specials = piece.SpecialPoints.size();
  const float noon = piece.EndShapes.GetAt(0)->As<CEdgeShape>()->NoonWeight;

  // Not even in the other mode: the analysis runs once per trace.
  piece.PieceMode = 1;
  recognizer.CurrentStroke = &piece;
  recognizer.AnalyzeStroke(0);
  recognizer.CurrentStroke = nullptr;
  AnalyseAll();
  EXPECT_EQ(Describe(piece), shapes);
  EXPECT_EQ(piece.SpecialPoints.size(), specials);
  EXPECT_EQ(piece.EndShapes.GetAt(0)->As<CEdgeShape>()->NoonWeight, noon);
  EXPECT_EQ(piece.Analysed, 1);
}

// A record whose centre lies left of the piece is a mark only when it stands
// over the zone of the piece's end shape and looks like a mark there. The
// piece's "BEH_E" runs over (225, 88) .. (172, 95): top 88, bottom 120,
// thirds 10 high, and the zone's left edge 172 - 10 / 2 = 167.
TEST_F(WordAnalysisTest, ARecordLeftOfThePieceIsAMarkOnlyOverItsEndZone) {
  struct Case {
    const char* Name;
    std::vector<CPoint> Points;
    bool Mark;
  };
  const Case cases[] = {
      {"a dot in the lower third, right of the zone's edge", {{168, 124}, {170, 126}}, true},
      {"a dot in the upper third, right of the zone's edge", {{168, 79}, {170, 81}}, true},
      {"a dot in the upper third, on the 45-degree line", {{146, 76}, {148, 78}}, true},
      {"a dot in the middle third", {{168, 98}, {170, 100}}, false},
      {"a dot below the lower third, short of the 45-degree line", {{149, 124}, {151, 126}}, false},
      // Not small, and without mark samples its nearest symbol is not "-".
      {"a larger stroke in the lower third", {{169, 120}, {169, 125}, {169, 130}}, false},
  };
  for (const Case& c : cases) {
    CInkBuffer line;
    std::swap(ink, line);
    WritePiece();
    Write(c.Points);
    CWordRecognizer w;
    w.SetModels(nullptr, &startTable, &isolatedTable, &endTable, &markTable, &segmentTable);
    ASSERT_EQ(w.AddStrokes(ink, 0), 1) << c.Name;
    EXPECT_EQ(w.IntakeCursor, 2) << c.Name;
    EXPECT_EQ(w.Marks.size(), c.Mark ? 1u : 0u) << c.Name;
    EXPECT_EQ(w.Strokes.size(), c.Mark ? 1u : 2u) << c.Name;
    // The piece was analysed to find its end zone.
    EXPECT_EQ(Describe(*w.Strokes[0]), "BEH_S 0-2;tooth 5;BEH_E 8-12;") << c.Name;
  }

  // The larger stroke is a mark once its nearest mark sample is "-".
  const std::vector<CPoint> stroke = {{169, 120}, {169, 125}, {169, 130}};
  CDiacretic sample(stroke);
  sample.ComputeFeatures();
  model_writers::SampleTableWriter marks(16);
  ASSERT_TRUE(marks.AddRecord(u"-", {std::vector<float>(sample.Features, sample.Features + 16)}));
  ASSERT_TRUE(markTable.LoadImage(marks.Bytes()).Ok());
  CInkBuffer line;
  std::swap(ink, line);
  WritePiece();
  Write(stroke);
  ASSERT_EQ(recognizer.AddStrokes(ink, 0), 1);
  EXPECT_EQ(recognizer.Strokes.size(), 1u);
  ASSERT_EQ(recognizer.Marks.size(), 1u);
}

TEST(ShapeAnalysisTest, ALoneDotIsOnlyItsIsolatedShape) {
  CShapeTable start, end;
  model_writers::ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp7"})});
  start.LoadBytes(writer.Bytes());
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &start, nullptr, nullptr, nullptr, nullptr);
  recognizer.Strokes.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{100, 100}, {103, 104}, {106, 100}}));
  CStroke& dot = *recognizer.Strokes[0];
  recognizer.CurrentStroke = &dot;
  recognizer.AnalyzeStroke(0);
  EXPECT_EQ(dot.LoneDot, 1);
  EXPECT_EQ(dot.StartShapes.GetCount(), 0);
  EXPECT_EQ(dot.MiddleShapes.GetCount(), 0);
  ASSERT_EQ(dot.EndShapes.GetCount(), 1);
  EXPECT_EQ(dot.EndShapes.GetAt(0)->As<CEdgeShape>()->ShapeName, u"DOT_I");
  EXPECT_EQ(dot.StartPartEnd, -1);
}

TEST(ShapeAnalysisTest, AnEmptyTraceIsMarkedAnalysedAndLeftAlone) {
  CWordRecognizer recognizer;
  recognizer.Strokes.push_back(std::make_unique<CStroke>());
  recognizer.CurrentStroke = recognizer.Strokes[0].get();
  recognizer.AnalyzeStroke(0);
  EXPECT_EQ(recognizer.Strokes[0]->Analysed, 1);
  EXPECT_EQ(recognizer.Strokes[0]->GetShapeCount(), 0);
}

}  // namespace
}  // namespace sirwand
