// Hostile ink through the intake and the per-trace analysis: scribbles,
// hundreds of marks, empty and one-point traces, coordinates at the ends of
// the 16-bit range, with shape tables whose prototypes match almost any
// trace, so that every form rule gets to run. Each run must end, and leave
// every index it recorded inside its trace.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/char_table.h"
#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/shape_table.h"
#include "engine/core/word_recognizer.h"
#include "engine/core/word_request.h"
#include "engine/core/zigzag.h"
#include "engine/words/lexicon.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

// A small deterministic generator, the same on every machine.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  int Next(int low, int high) {
    state_ = state_ * 1664525u + 1013904223u;
    return low + static_cast<int>((state_ >> 8) % static_cast<uint32_t>(high - low + 1));
  }

 private:
  uint32_t state_;
};

const std::array<const char16_t*, 8> kKinds{u"sp0", u"sp1", u"sp2", u"sp3", u"sp4", u"sp5", u"sp6", u"sp7"};

// Every kind sequence of length 0 to 2 as a prototype of each name.
std::vector<uint8_t> PermissiveTable(const std::vector<std::u16string>& names) {
  std::vector<CFeatureVector> prototypes{CFeatureVector(0, 0, {})};
  for (const char16_t* a : kKinds) {
    prototypes.emplace_back(0, 0, std::vector<std::u16string>{a});
    for (const char16_t* b : kKinds) prototypes.emplace_back(0, 0, std::vector<std::u16string>{a, b});
  }
  model_writers::ShapeTableWriter writer;
  for (const std::u16string& name : names) writer.Add(name, prototypes);
  return writer.Bytes();
}

// One trace of a writing, 40 ms down and 60 ms lifted.
void Write(CInkBuffer& ink, const std::vector<CPoint>& points, uint32_t& tick) {
  ink.PenDown(0, tick);
  for (const CPoint& p : points) AppendInkPoint(ink.Current(), p.x, p.y);
  ink.PenUp(0, tick + 40);
  tick += 100;
}

class AdversarialInkTest : public ::testing::Test {
 protected:
  AdversarialInkTest() {
    start.LoadBytes(PermissiveTable({u"BEH_S", u"HAH_S", u"FEH_S", u"EIN_S", u"HEH_S", u"MEEM_S"}));
    end.LoadBytes(PermissiveTable({u"BEH_E", u"DAL_E", u"REH_E", u"FEH_E", u"WAW_E", u"YEH_E", u"MEEM_E",
                                   u"EIN_E", u"HEH_E", u"ALEF_E"}));
    isolated.LoadBytes(PermissiveTable({u"ALEF_I", u"REH_I", u"BEH_I", u"DAL_I", u"WAW_I", u"FEH_I", u"YEH_I",
                                        u"HAH_I", u"EIN_I", u"HEH_I", u"MEEM_I", u"HAMZA_I", u"NOONREQ_I"}));
    recognizer.SetModels(nullptr, &start, &isolated, &end, &marks, &segments);
  }

  static void ExpectIndex(const CStroke& trace, int index, const char* what) {
    EXPECT_TRUE(trace.ValidIndex(index)) << what << " " << index << " of " << trace.PointCount();
  }

  static void CheckTrace(const CStroke& trace) {
    const int n = trace.PointCount();
    EXPECT_EQ(trace.Analysed, 1);
    EXPECT_GE(trace.StartPartEnd, -1);
    EXPECT_LT(trace.StartPartEnd, std::max(n, 1));
    EXPECT_GE(trace.EndPartStart, -1);
    EXPECT_LT(trace.EndPartStart, std::max(n, 1));
    for (const CSpecialPoint& sp : trace.SpecialPoints) ExpectIndex(trace, sp.Index, "special point");
    for (int i = 0; i < trace.GetShapeCount(); ++i) {
      const CShapeBase* shape = trace.GetShape(i);
      if (const CEdgeShape* edge = shape->As<CEdgeShape>()) {
        ExpectIndex(trace, edge->FirstIndex, "edge first");
        ExpectIndex(trace, edge->LastIndex, "edge last");
        EXPECT_LE(edge->FirstIndex, edge->LastIndex);
        if (edge->ShapeName == u"BEH_E") ExpectIndex(trace, edge->TailStart, "tail start");
      } else if (const CLoop* loop = shape->As<CLoop>()) {
        ExpectIndex(trace, loop->Start, "loop start");
        ExpectIndex(trace, loop->End, "loop end");
      } else if (const CNabra* tooth = shape->As<CNabra>()) {
        ExpectIndex(trace, tooth->Tip, "tooth tip");
      } else if (const CZigzag* zigzag = shape->As<CZigzag>()) {
        ExpectIndex(trace, zigzag->Start, "zigzag start");
        ExpectIndex(trace, zigzag->End, "zigzag end");
      } else if (const CHeh* heh = shape->As<CHeh>()) {
        ExpectIndex(trace, heh->Start, "heh start");
        ExpectIndex(trace, heh->End, "heh end");
      }
    }
  }

  // Takes the ink line by line as the server does, analyses every trace and
  // runs the kaf-bar pass over it; every non-empty record must end up as a
  // trace or a mark of some line.
  void Run(CInkBuffer& ink) {
    recognizer.ClearAll(0);
    ink.Finish();
    int records = 0;
    for (int r = 0; r < ink.StrokeCount; ++r) records += ink.Records[static_cast<size_t>(r)].PointCount > 0 ? 1 : 0;
    int taken = 0;
    for (int calls = 0; recognizer.AddStrokes(ink, 0) == 1; ++calls) {
      ASSERT_LE(calls, ink.StrokeCount) << "the intake does not move on";
      for (size_t i = 0; i < recognizer.Strokes.size(); ++i) {
        CStroke& trace = *recognizer.Strokes[i];
        recognizer.CurrentStroke = &trace;
        trace.PieceMode = 0;
        recognizer.AnalyzeStroke(static_cast<int>(i));
        CZigzag scratch(-1, -1);
        scratch.AttachKafBars(trace, recognizer.Marks);
        recognizer.CurrentStroke = nullptr;
        CheckTrace(trace);
      }
      taken += static_cast<int>(recognizer.Strokes.size() + recognizer.Marks.size());
      recognizer.ClearAll(0);
    }
    EXPECT_EQ(taken, records);
  }

  // The whole recognition of every line in the three settings, each twice:
  // it must end, and the same ink must give the same text.
  void Recognise(const CInkBuffer& written) {
    if (recognizer.Lexicon == nullptr) {
      // Words of teeth, loops and tails, so that the word search and the
      // word builder have pieces to find.
      testing::WriteLexicon(device.root(), {u"\u0628\u064A\u0646", u"\u0644\u0628\u0646", u"\u0633\u0628",
                                            u"\u0641\u064A", u"\u0628\u0648\u0628\u0648", u"\u0647"});
      lexicon.OpenFolder(device.root());
      recognizer.Lexicon = &lexicon;
    }
    const int settings[][2] = {{1, 1}, {0, 1}, {0, 0}};
    for (const auto& setting : settings) {
      CInkBuffer ink = written;
      const std::u16string text = RecognizeWriting(recognizer, ink, setting[0], setting[1]);
      CInkBuffer again = written;
      EXPECT_EQ(RecognizeWriting(recognizer, again, setting[0], setting[1]), text);
    }
  }

  CShapeTable start, isolated, end;
  CCharTable marks, segments;
  testing::ScopedDeviceFolder device;
  CLexicon lexicon;
  CWordRecognizer recognizer;
};

// The hostile writings: random scribbles, a row of 300 teeth under 400 marks,
// and empty, one-point and 16-bit extreme traces.
void WriteScribble(Random& random, CInkBuffer& ink) {
  uint32_t tick = 0;
  const int traces = random.Next(1, 8);
  for (int t = 0; t < traces; ++t) {
    std::vector<CPoint> points;
    CPoint p{random.Next(0, 600), random.Next(0, 400)};
    const int count = random.Next(1, 160);
    const int step = random.Next(2, 30);
    for (int k = 0; k < count; ++k) {
      points.push_back(p);
      p.x += random.Next(-step, step);
      p.y += random.Next(-step, step);
    }
    Write(ink, points, tick);
  }
}

void WriteTeethAndMarks(CInkBuffer& ink) {
  uint32_t tick = 0;
  std::vector<CPoint> teeth;
  for (int k = 0; k < 300; ++k) teeth.push_back({3000 - 8 * k, k % 2 == 0 ? 100 : 80});
  Write(ink, teeth, tick);
  Random random(7);
  for (int m = 0; m < 400; ++m) {
    const int x = random.Next(600, 3000);
    const int y = random.Next(40, 140);
    const int length = random.Next(0, 30);
    Write(ink, {{x, y}, {x + length, y - length / 3}}, tick);
  }
}

void WriteExtremeTraces(CInkBuffer& ink) {
  uint32_t tick = 0;
  Write(ink, {}, tick);
  Write(ink, {{32767, 32767}}, tick);
  Write(ink, {{-32768, -32768}, {32767, 32767}}, tick);
  Write(ink, {}, tick);
  Write(ink, {{-32768, 32767}, {32767, -32768}, {-32768, -32768}, {32767, 32767}, {0, 0}}, tick);
  Write(ink, {{5, 5}, {5, 5}, {5, 5}}, tick);
  std::vector<CPoint> wide;
  for (int k = 0; k < 200; ++k) wide.push_back({32767 - 300 * k, k % 3 == 0 ? -32768 : 32767});
  Write(ink, wide, tick);
}

TEST_F(AdversarialInkTest, RandomScribbles) {
  Random random(20261216);
  for (int writing = 0; writing < 200; ++writing) {
    CInkBuffer ink;
    WriteScribble(random, ink);
    Run(ink);
  }
}

TEST_F(AdversarialInkTest, HundredsOfTeethAndMarks) {
  CInkBuffer ink;
  WriteTeethAndMarks(ink);
  Run(ink);
}

TEST_F(AdversarialInkTest, EmptyTinyAndExtremeTraces) {
  CInkBuffer ink;
  WriteExtremeTraces(ink);
  Run(ink);
}

// The same hostile ink through the recognition driver, the letter pass and
// both paths.
TEST_F(AdversarialInkTest, RecognitionOfRandomScribbles) {
  Random random(20261217);
  for (int writing = 0; writing < 60; ++writing) {
    CInkBuffer ink;
    WriteScribble(random, ink);
    Recognise(ink);
  }
}

TEST_F(AdversarialInkTest, RecognitionOfTeethMarksAndExtremes) {
  CInkBuffer teeth;
  WriteTeethAndMarks(teeth);
  Recognise(teeth);
  CInkBuffer extreme;
  WriteExtremeTraces(extreme);
  Recognise(extreme);
}

}  // namespace
}  // namespace sirwand
