#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/point.h"
#include "engine/core/shape_base.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CDiacretic;

// Up to two marks over an end shape and where they lie: the first above the
// trace, the second above the shape's bottom, and each above the shape's
// middle (every flag false for a missing mark; above means a smaller y).
struct EdgeMarks {
  const CDiacretic* First = nullptr;
  const CDiacretic* Second = nullptr;
  bool FirstAboveTrace = false;
  bool SecondAboveBottom = false;
  bool FirstAboveMiddle = false;
  bool SecondAboveMiddle = false;
};

// A start, end or isolated letter shape named by a shape-model name ("BEH_S",
// "WAW_E", "ALEF_I") over a point range, with the tail measurements of the end
// analysis and the two start-angle weights.
class CEdgeShape : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Edge;

  ShapeKind Kind() const override { return kKind; }

  // Names the shape and sets its range; RangeMaxX and RangeMinX come from
  // the trace's points first..last (indices outside the points are left out).
  void SetShape(const std::u16string& name, int first, int last, const CStroke& stroke);

  // The six family weights (noon, dal, reh, waw, feh, lam) and five flags.
  void SetWeights(float noon, float dal, float reh, float waw, float feh, float lam, int tailFound,
                  int flatBeforeTail, int toothBeforeTail, int twoLetterEnd, int endLoop);

  // The two start weights from the direction of the first chord, when the
  // trace's first special point is "sp0": a chord pointing right favours
  // the hah-family reading, one pointing down the tooth-family reading.
  void SetStartAngleWeights(const CStroke& stroke);

  // 0..1: how deep the trace sinks below its chord, read as a dal's depth
  // (1) against a zain's (0).
  float MeasureTail(const CStroke& stroke) const;
  // The trace stands upright and ends well above its bottom: a lam.
  bool TestProportion(const CStroke& stroke) const;

  // The form letter: the last character of the name ('S', 'E' or 'I'), or 0.
  char16_t FormLetter() const { return ShapeName.empty() ? u'\0' : ShapeName.back(); }

  // ---- Letter families (engine/shapes/edge_family_letters.cpp) ----
  // The letter of one end family for the marks over the shape. With two
  // marks every family reads GetTwoMarkLetter (waw and feh first read zah
  // for an alef-and-dot pair); with one mark, its symbol and whether it lies
  // above the trace pick the letter; with none, the family's bare letter.
  static LetterReading GetNoonFamilyLetter(const EdgeMarks& marks);
  static LetterReading GetDalFamilyLetter(const EdgeMarks& marks);
  static LetterReading GetRehFamilyLetter(const EdgeMarks& marks);
  static LetterReading GetWawFamilyLetter(const EdgeMarks& marks);
  static LetterReading GetFehFamilyLetter(const EdgeMarks& marks);
  static LetterReading GetLamFamilyLetter(const EdgeMarks& marks);
  // Lam with a hamza-carrying or madda alef for an alef stroke beside a
  // hamza or a high dash; teh for any other pair.
  static std::u16string GetTwoMarkLetter(const CDiacretic* first, const CDiacretic* second,
                                         bool firstAboveMiddle, bool secondAboveMiddle);
  // An alef stroke and a dot, in either order, with the first above the
  // trace or the second above the bottom.
  static bool IsZahMarkPair(const CDiacretic* first, const CDiacretic* second, bool firstAboveTrace,
                            bool secondAboveBottom);
  // How much the end looks like the end of this letter: its family weight
  // (noon only while the shape's first final reading is noon), 1.0 for a
  // two-letter end, 0 for a letter of no family.
  float GetLetterWeight(std::u16string_view letter) const;

  // ---- End readings (engine/shapes/edge_readings.cpp,
  //      engine/shapes/edge_tail_readings.cpp) ----
  // The scored letter readings of a generic "BEH_E" end: each family's
  // letter from the marks over the end, weighted by the family weight, with
  // its alef, hah and ain variants; a two-letter end reads its pair. Takes up
  // to two marks (they stay used) and sets the mark reference point; the
  // normalised readings replace the final list. A shape that a kaf bar made
  // a kaf keeps its kaf reading unless it is a two-letter end.
  void Recognize(const CStroke& stroke, const MarkList& marks, int lastPiece);
  // The first two free marks over the end (right to left; both are taken)
  // and where they lie.
  EdgeMarks TakeEdgeMarks(const CStroke& stroke, const MarkList& marks) const;
  // Adds a reading and the variants its tail allows: the reading followed by
  // alef, the hah-family and ain letters followed by alef.
  void AddTailReadings(const std::u16string& reading, float score, int lastPiece,
                       const CStroke& stroke);
  // How much the tail turns back like a hah, in 0..1; value is left as it
  // is when the trace gives no measure.
  void MeasureHahTail(const CStroke& stroke, float& value) const;
  // The pair of letters of a two-letter end.
  std::u16string ReadTwoLetterEnd(const CStroke& stroke, const EdgeMarks& marks) const;
  // An end read purely as noon right after a loop may be an alef.
  void AddAlefAfterLoop(const CStroke& stroke, const CDiacretic* first);
  // A bare alef maksura on a flat end after a seen's teeth adds no letter.
  bool DropsBareAlefMaksura(const CStroke& stroke) const;
  // Smallest and largest y over the shape's range.
  int TopY(const CStroke& stroke) const;
  int BottomY(const CStroke& stroke) const;

  // Hah-family and tooth-family readings of a hooked "BEH_S" start over
  // first..end, weighted by the two start-angle weights; a mark that rules
  // the hah out sets HahStartWeight to 0.
  void AddStartPair(int first, int end, const CDiacretic* mark, const CStroke& stroke);

  // The middle of the shape's x range, rounded toward zero.
  int RangeMidX() const { return static_cast<int>((int64_t{RangeMaxX} + RangeMinX) / 2); }

  std::u16string ShapeName;
  int32_t FirstIndex = 0;
  int32_t LastIndex = 0;
  int32_t RangeMaxX = 0;
  int32_t RangeMinX = 0;
  float NoonWeight = 0.0f;
  float DalWeight = 0.0f;
  float RehWeight = 0.0f;
  float WawWeight = 0.0f;
  float FehWeight = 0.0f;
  float LamWeight = 0.0f;
  int32_t TailFound = 0;
  int32_t FlatBeforeTail = 0;
  int32_t ToothBeforeTail = 0;
  int32_t TwoLetterEnd = 0;
  int32_t EndLoop = 0;
  float HahTailWeight = 0.0f;
  float EndLoopRoundness = 0.0f;
  int32_t AlefVariantCount = 0;
  CPoint SplitPoint;
  float AlefRise = 0.0f;
  int32_t AinTail = 0;
  int32_t HahTail = 0;
  int32_t TailStart = 0;
  int32_t HoldsKaf = 0;
  float HahStartTailWeight = 0.0f;
  float EndLoopShare = 0.0f;
  int32_t RehTail = 0;
  int32_t SplitIndex = 0;
  int32_t TailDrop = 0;
  int32_t TailDepth = 0;
  float ToothStartWeight = 1.0f;
  float HahStartWeight = 0.0f;
  int32_t IsolatedYehMatch = 0;
  int32_t NarrowBeforeTail = 0;
  int32_t StartRetried = 0;
};

}  // namespace sirwand
