#pragma once

#include <cstdint>
#include <string>

#include "engine/core/point.h"
#include "engine/core/shape_base.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CDiacretic;

// A rightward run of the pen, read as a hah-family letter or a dotted tooth.
// One made with start and end -1 serves as a scratch object.
class CZigzag : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Zigzag;

  CZigzag() = default;
  CZigzag(int start, int end) : Start(start), End(end) {}
  ShapeKind Kind() const override { return kKind; }

  int32_t Start = 0;  // point index where the rightward run begins
  int32_t End = 0;    // point index where it ends
  float HahScore = 1.0f;
  float ToothScore = 0.0f;

  // ---- Readings (engine/shapes/middle_readings.cpp) ----
  // The zigzag read as a hah-family letter (weighted by HahScore), a dotted
  // tooth (weighted by ToothScore) and, when its run bulges or turns
  // sharply at its end, a meem; the letter pass has set the reference point
  // and found the mark. The normalised readings replace the final list.
  void AddCandidates(const CStroke& stroke, const CDiacretic* mark, int markAbove, int meemEnd);

  // ---- Kaf bars (engine/shapes/kaf_bars.cpp) ----
  // The kaf-bar pass of a scratch zigzag over one trace: every bar, from left
  // to right, goes to the nearest shape that can carry it, which reads kaf.
  void AttachKafBars(CStroke& stroke, const MarkList& marks);
  // The next bar (used or not) at or right of the cursor; null at the end.
  CDiacretic* NextKafBar(CStroke& stroke, const MarkList& marks);
  void ApplyKafBar(CDiacretic& bar, CStroke& stroke, const MarkList& marks);
  // The nearest shape whose kaf point lies close enough to the bar's left end.
  bool FindKafShape(const CDiacretic& bar, CStroke& stroke, const MarkList& marks, int* index);
  bool IsKafShapeNear(int i, float* best, const CDiacretic& bar, CStroke& stroke,
                      const MarkList& marks);
  // Where a kaf bar over shape i would start, and the shape's name.
  bool GetKafPoint(int i, CStroke& stroke, const CDiacretic& bar, const MarkList& marks,
                   CPoint* point, std::u16string* name);
  // Some bar would go to the trace's first shape.
  bool HasKafBar(CStroke& stroke, const MarkList& marks);
  // A dash, or a rising shallow alef stroke, at least 20 pixels long.
  static bool IsKafBar(const CDiacretic& mark);

  // The x cursor of a kaf-bar pass; -1 outside a pass.
  int32_t KafCursor = -1;
};

}  // namespace sirwand
