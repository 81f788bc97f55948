#pragma once

#include <cstdint>

#include "engine/core/point.h"
#include "engine/core/shape_base.h"

namespace sirwand {

class CStroke;

// A tooth: the short upward spike of beh, teh, theh, noon, yeh or seen.
class CNabra : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Nabra;

  // A scratch tooth has no tip.
  CNabra() = default;
  explicit CNabra(int tip) : Tip(tip) {}
  ShapeKind Kind() const override { return kKind; }

  // The lone-tooth decision for this tooth, shape number shapeIndex of the
  // trace: it is kept with its readings (Confirmed), dropped (Rejected, or
  // decided and not confirmed), or left undecided. Taken once per PieceMode.
  void Classify(CStroke& stroke, int shapeIndex);
  // On a scratch tooth: the runs of teeth of the trace read as letter
  // sequences; lastPiece says the trace ends its piece.
  void AnalyseRuns(CStroke& stroke, int lastPiece);

  int32_t Tip = -1;        // point index of the tooth's top
  int32_t Decided = 0;     // the lone-tooth decision was taken
  int32_t LeftFoot = -1;   // nearest point at or before the tip half the depth before below it
  int32_t RightFoot = -1;  // the same after the tip
  int32_t LeftBase = 0;    // nearest point before the tip a full depth below it
  int32_t RightBase = 0;   // the same after the tip
  CPoint TipMid;           // middle of the flat run around the tip
  CPoint LeftMid;          // middle of the flat run around LeftBase
  CPoint RightMid;         // middle of the flat run around RightBase
  int32_t Confirmed = 0;   // the decision wrote the tooth's readings
  int32_t LoopBefore = 0;  // the shape before opens like a loop
  int32_t LoopAfter = 0;   // the shape after opens like a loop
  int32_t DecisionMode = 0;
  int32_t Rejected = 0;    // the decision dropped the tooth
  // Only for the scratch tooth of the teeth-run reading: the trace it reads
  // (observed, not owned) and whether that trace is the last piece.
  CStroke* RunStroke = nullptr;
  int32_t RunLastPiece = 0;
};

}  // namespace sirwand
