// The recognition driver: from the traces and marks the intake took to the
// recognised text. Dots that belong together are merged, every trace is
// analysed, neighbouring traces of one connected piece are joined, kaf bars
// are attached, the marks are given to the traces, every trace writes its
// letter readings, and the text is composed along the piece path or the
// whole-word path, with the other path as a retry.

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/core/zigzag.h"

namespace sirwand {
namespace {

constexpr char16_t kDotSymbol[] = u".";

bool IsDot(const CDiacretic& mark) { return mark.Symbol == kDotSymbol; }

// Distance between two integer points, in double, narrowed to float.
float CentreDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const double dx = static_cast<double>(x1 - x2);
  const double dy = static_cast<double>(y1 - y2);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int MeanOf(int64_t sum, int64_t count) { return static_cast<int>(sum / count); }

}  // namespace

void CWordRecognizer::Recognize(std::u16string& out, int pieceMode, int retry) {
  out.clear();
  CStroke* const entryStroke = CurrentStroke;
  const int pieces = RunLetterPasses(pieceMode, retry);
  CurrentStroke = entryStroke;
  if (!SelectPath(out, pieces, pieceMode) && retry != 0) {
    for (int i = 0; i < static_cast<int>(Strokes.size()); ++i) {
      CStroke& trace = *Strokes[static_cast<size_t>(i)];
      CurrentStroke = &trace;
      trace.PieceMode = pieceMode;
      trace.RerunWithToggledMode(Strokes, Marks, i, pieces, pieceMode != 0 ? 0 : 1);
    }
    CurrentStroke = entryStroke;
    // Whatever the other path leaves is the answer.
    SelectPath(out, pieces, pieceMode != 0 ? 0 : 1);
  }
  Baseline.FinishMarks(Marks);
}

int CWordRecognizer::ReadLetters(int pieceMode, int retry) {
  CStroke* const entryStroke = CurrentStroke;
  const int pieces = RunLetterPasses(pieceMode, retry);
  CurrentStroke = entryStroke;
  // The marks now held are this recognition's, not new ink: the next
  // recognition starts from the baseline again.
  Baseline.FinishMarks(Marks);
  return pieces;
}

int CWordRecognizer::RunLetterPasses(int pieceMode, int retry) {
  // Every recognition starts from the marks and traces as the intake and
  // the analysis left them, however often the same ink is recognised.
  Baseline.StartMarks(Marks);

  GroupDotTriples();
  GroupDotPairs();

  const int n = static_cast<int>(Strokes.size());
  for (int i = 0; i < n; ++i) {
    CStroke& trace = *Strokes[static_cast<size_t>(i)];
    CurrentStroke = &trace;
    trace.PieceMode = retry != 0 ? pieceMode : 0;
    AnalyzeStroke(i);
    Baseline.StartTrace(static_cast<size_t>(i), trace);
  }

  for (int i = 0; i + 1 < n; ++i) {
    CStroke& a = *Strokes[static_cast<size_t>(i)];
    const CStroke& b = *Strokes[static_cast<size_t>(i) + 1];
    const float toNext = a.DistanceToStroke(b, a.PointCount() - 1);
    const float fromNext = b.DistanceToStroke(a, 0);
    a.JoinedToNext = (toNext <= 5.0f || fromNext <= 5.0f || (fromNext <= 20.0f && a.SteepTail != 0)) ? 1 : 0;
  }

  for (int i = 0; i < n; ++i) {
    CStroke& trace = *Strokes[static_cast<size_t>(i)];
    CurrentStroke = &trace;
    trace.MeasureShapeHeights();
    CZigzag scratch(-1, -1);
    scratch.AttachKafBars(trace, Marks);
  }

  const int pieces = (n > 0 && Strokes.back()->LoneDot != 0) ? n - 1 : n;
  AssignDiacritics();

  for (int i = 0; i < n; ++i) {
    CStroke& trace = *Strokes[static_cast<size_t>(i)];
    CurrentStroke = &trace;
    trace.RunCandidateStage(Strokes, Marks, i, pieces);
  }
  return pieces;
}

void CWordRecognizer::GroupDotTriples() {
  int64_t limit = static_cast<int64_t>(Marks.size()) - 2;
  for (int64_t i = 0; i < limit; ++i) {
    const size_t at = static_cast<size_t>(i);
    const CDiacretic& m0 = *Marks[at];
    const CDiacretic& m1 = *Marks[at + 1];
    const CDiacretic& m2 = *Marks[at + 2];
    if (!IsDot(m0) || !IsDot(m1) || !IsDot(m2)) continue;
    const int cx = MeanOf(int64_t{m0.CentreX()} + m1.CentreX() + m2.CentreX(), 3);
    const int cy = MeanOf(int64_t{m0.CentreY()} + m1.CentreY() + m2.CentreY(), 3);
    float sum = CentreDistance(cx, cy, m0.CentreX(), m0.CentreY());
    sum += CentreDistance(cx, cy, m1.CentreX(), m1.CentreY());
    sum += CentreDistance(cx, cy, m2.CentreX(), m2.CentreY());
    if (!(sum * 0.33333334f <= 10.0f)) continue;
    Marks.erase(Marks.begin() + static_cast<std::ptrdiff_t>(at), Marks.begin() + static_cast<std::ptrdiff_t>(at + 3));
    auto merged = std::make_unique<CDiacretic>(std::vector<CPoint>{{cx - 4, cy + 4}, {cx, cy - 4}, {cx + 4, cy + 4}});
    CurrentMark = merged.get();
    Marks.insert(Marks.begin() + static_cast<std::ptrdiff_t>(at), std::move(merged));
    ClassifyDiacritic(0);
    limit -= 2;
  }
}

void CWordRecognizer::GroupDotPairs() {
  int64_t limit = static_cast<int64_t>(Marks.size()) - 1;
  for (int64_t i = 0; i < limit; ++i) {
    const size_t at = static_cast<size_t>(i);
    const CDiacretic& m0 = *Marks[at];
    const CDiacretic& m1 = *Marks[at + 1];
    if (!IsDot(m0) || !IsDot(m1)) continue;
    if (!(CentreDistance(m0.CentreX(), m0.CentreY(), m1.CentreX(), m1.CentreY()) <= 15.0f)) continue;
    const int cx = MeanOf(int64_t{m0.CentreX()} + m1.CentreX(), 2);
    const int cy = MeanOf(int64_t{m0.CentreY()} + m1.CentreY(), 2);
    Marks.erase(Marks.begin() + static_cast<std::ptrdiff_t>(at), Marks.begin() + static_cast<std::ptrdiff_t>(at + 2));
    auto merged = std::make_unique<CDiacretic>(std::vector<CPoint>{{cx - 4, cy}, {cx + 4, cy}});
    CurrentMark = merged.get();
    Marks.insert(Marks.begin() + static_cast<std::ptrdiff_t>(at), std::move(merged));
    ClassifyDiacritic(0);
    limit -= 1;
  }
}

void CWordRecognizer::AssignDiacritics() {
  // Right to left by x centre; a mark goes before the first placed one
  // whose centre is smaller, so equal centres keep their order.
  MarkList ordered;
  for (auto& mark : Marks) {
    const int x = mark->CentreX();
    auto place = ordered.begin();
    while (place != ordered.end() && !((*place)->CentreX() < x)) ++place;
    ordered.insert(place, std::move(mark));
  }
  Marks = std::move(ordered);

  for (size_t t = Strokes.size(); t-- > 0;) {
    CurrentStroke = Strokes[t].get();
    CurrentStroke->ClaimZoneDiacritics(Marks);
  }
  for (size_t t = Strokes.size(); t-- > 0;) {
    CurrentStroke = Strokes[t].get();
    CurrentStroke->ClaimOverlappingDiacritics(Marks);
  }

  if (!Strokes.empty()) {
    for (size_t j = 0; j < Marks.size(); ++j) {
      CDiacretic& mark = *Marks[j];
      if (mark.Used != 0) continue;
      const int64_t c = mark.CentreX();
      size_t owner = Strokes.size() - 1;
      for (size_t t = 0; t < Strokes.size(); ++t) {
        const CStroke& trace = *Strokes[t];
        if (!(trace.ClaimMaxX < c)) continue;
        if (t == 0) {
          owner = 0;
        } else {
          const int64_t gapLeft = c - trace.ClaimMaxX;
          const int64_t gapRight = int64_t{Strokes[t - 1]->ClaimMinX} - c;
          owner = gapLeft < gapRight ? t : t - 1;
        }
        break;
      }
      Strokes[owner]->ExtendDiacriticRange(static_cast<int>(j));
      mark.Used = 1;
    }
  }
  for (auto& mark : Marks) mark->Used = mark->KafBar;
}

bool CWordRecognizer::SelectPath(std::u16string& out, int pieces, int pieceMode) {
  return pieceMode != 0 ? RecognizeByPieces(out, pieces) : RecognizeByLexicon(out);
}

void CWordRecognizer::MarkWords() {
  int parity = 1;
  for (size_t i = 0; i < Strokes.size(); ++i) {
    if (IsWordStart(static_cast<int>(i))) parity = parity != 0 ? 0 : 1;
    Strokes[i]->WordParity = parity;
  }
}

bool CWordRecognizer::IsWordStart(int index) const {
  for (int32_t start : WordStarts) {
    if (start == index) return true;
  }
  return false;
}

bool CWordRecognizer::HasNoBlank(const std::u16string& text) { return text.find(u' ') == std::u16string::npos; }

}  // namespace sirwand
