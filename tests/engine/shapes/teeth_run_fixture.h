#pragma once

// A trace of hand-made shapes for the teeth-run tests: a level line of
// points (no geometry beyond what a test sets), shapes appended to the start,
// middle and end lists with their readings and fields, and the scratch tooth
// that reads the trace's runs.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand::testkit {

// Readings in list order, each with score 1 (the run rules read the order
// and the texts of a shape's readings, never their scores).
using Texts = std::vector<std::u16string>;

inline void SetTexts(CShapeBase& shape, const Texts& texts) {
  shape.Final.Clear();
  for (const std::u16string& t : texts) shape.Final.Append(t, 1.0f);
}

struct RunTrace {
  explicit RunTrace(int piece = 0, int points = 60) {
    std::vector<CPoint> line;
    for (int i = 0; i < points; ++i) line.push_back({600 - 10 * i, 100});
    Trace = MakeStroke(line);
    Trace->PieceMode = piece;
    Scratch.RunStroke = Trace.get();
  }

  CEdgeShape* Start(const std::u16string& name, const Texts& texts) {
    CEdgeShape* shape = AddShape(Trace->StartShapes, MakeEdgeShape(name, 0, 2, *Trace));
    SetTexts(*shape, texts);
    return shape;
  }
  CNabra* Tooth(const Texts& texts = {}) {
    CNabra* tooth = AddShape(Trace->MiddleShapes, MakeNabra(3 * Trace->MiddleShapes.GetCount() + 4));
    SetTexts(*tooth, texts);
    return tooth;
  }
  // n undecided teeth, each with these readings.
  void Teeth(int n, const Texts& texts = {}) {
    for (int i = 0; i < n; ++i) Tooth(texts);
  }
  CLoop* Loop(const Texts& texts, int clockwise = 1) {
    CLoop* loop = AddShape(Trace->MiddleShapes, MakeLoop(5, 8, clockwise, 1));
    loop->TurnFlag = clockwise;
    SetTexts(*loop, texts);
    return loop;
  }
  CZigzag* Zigzag(const Texts& texts, float toothScore = 0.0f) {
    CZigzag* zigzag = AddShape(Trace->MiddleShapes, MakeZigzag(5, 8));
    zigzag->ToothScore = toothScore;
    SetTexts(*zigzag, texts);
    return zigzag;
  }
  CHeh* Heh() { return AddShape(Trace->MiddleShapes, MakeHeh(5, 8)); }
  CEdgeShape* End(const std::u16string& name, const Texts& texts) {
    const int last = Trace->PointCount() - 1;
    CEdgeShape* shape = AddShape(Trace->EndShapes, MakeEdgeShape(name, last - 4, last, *Trace));
    SetTexts(*shape, texts);
    return shape;
  }

  int Last() const { return Trace->GetShapeCount() - 1; }

  // The expansion of the shapes a..b with an empty prefix; `stopped` says
  // whether it stopped at a cap.
  Texts Expand(int a, int b, bool* stopped = nullptr) const {
    Texts out;
    const bool done = Scratch.ExpandRun(u"", a, b, out);
    if (stopped != nullptr) *stopped = !done;
    return out;
  }
  Texts ExpandAll(bool* stopped = nullptr) const { return Expand(0, Last(), stopped); }

  std::unique_ptr<CStroke> Trace;
  CNabra Scratch;
};

}  // namespace sirwand::testkit
