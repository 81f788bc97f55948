// Finding the runs of teeth of a trace and reading each: its letter
// sequences are scored against the heights of the run's shapes, the shapes'
// own scores and the start and end shapes, and the ranking becomes the
// readings of the run's first shape; the run's other shapes read U+FFFF.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/teeth_run_ramps.h"
#include "engine/shapes/teeth_run_texts.h"

namespace sirwand {

using namespace run_text;

namespace {

// The most readings a run's first shape keeps.
constexpr size_t kRunReadingLimit = 100;

// A letter laid over the run: the first of the shapes it takes, and how many.
struct LetterSpan {
  char16_t Letter;
  int First;
  int Count;
};

int ShapesTaken(char16_t c) {
  if (c == kSeen || c == kSheen) return 3;
  if (c == kSad || c == kDad) return 2;
  return 1;
}

std::vector<LetterSpan> LayOver(int a, const std::u16string& x) {
  std::vector<LetterSpan> spans;
  int pos = a;
  for (char16_t c : x) {
    const int k = ShapesTaken(c);
    spans.push_back({c, pos, k});
    pos += k;
  }
  return spans;
}

bool IsAnyOf(char16_t c, std::initializer_list<char16_t> letters) {
  for (char16_t l : letters) {
    if (c == l) return true;
  }
  return false;
}

// Largest minus smallest y over the points first..last.
int YExtent(const CStroke& stroke, int first, int last) {
  return stroke.MaxYFirst(first, last, 0) - stroke.MinYFirst(first, last, 0);
}

// The zigzags' tooth scores and the plain loops' tooth weights of a set.
float ToothWeights(const std::vector<const CShapeBase*>& shapes) {
  float product = 1.0f;
  for (const CShapeBase* shape : shapes) {
    if (const CZigzag* zigzag = shape->As<CZigzag>()) product *= zigzag->ToothScore;
  }
  for (const CShapeBase* shape : shapes) {
    if (const CLoop* loop = shape->As<CLoop>(); loop != nullptr && loop->TurnFlag == 0) {
      product *= loop->ThirdWeight;
    }
  }
  return product;
}

float Mean(const std::vector<float>& values) {
  if (values.empty()) return 0.0f;
  float sum = 0.0f;
  for (float v : values) sum += v;
  return sum / static_cast<float>(values.size());
}

// w(t) of the alef variants and h(t) of the sequence they stand beside.
float AlefVariantWeight(float t) { return InDouble(t) < 0.5 ? t / (1.0f - t) : 1.0f; }
float BesideAlefWeight(float t) { return InDouble(t) > 0.5 ? (1.0f - t) / t : 1.0f; }

}  // namespace

int CNabra::EdgeShapeHeight(const CEdgeShape& edge) const {
  const CStroke& stroke = *RunStroke;
  if (StartLoopOf != &stroke) {
    StartLoopOf = &stroke;
    StartLoopFirst = StartLoopLast = -1;
    const std::unique_ptr<CLoop> loop = stroke.FindClockLoopBetween(0, stroke.PointCount() - 1, 0);
    if (loop != nullptr) {
      StartLoopFirst = loop->Start;
      StartLoopLast = loop->End;
    }
  }
  // A start that closes a clockwise loop of the trace measures the loop.
  if (StartLoopFirst != -1 && StartLoopFirst < stroke.StartPartEnd) {
    return YExtent(stroke, StartLoopFirst, StartLoopLast);
  }
  return YExtent(stroke, edge.FirstIndex, edge.LastIndex);
}

void CNabra::AnalyseRuns(CStroke& stroke, int lastPiece, std::vector<TeethRunNote>* notes) {
  RunStroke = &stroke;
  RunLastPiece = lastPiece;
  StartLoopOf = nullptr;
  // Reading a run writes only its own shapes, and the scan never looks back,
  // so the runs can all be found before the first is read.
  for (const auto& [first, last] : FindRuns()) {
    TeethRunNote* note = nullptr;
    if (notes != nullptr) note = &notes->emplace_back();
    ReadRun(first, last, note);
  }
}

std::vector<std::pair<int, int>> CNabra::FindRuns() const {
  std::vector<std::pair<int, int>> runs;
  const int count = RunStroke != nullptr ? RunStroke->GetShapeCount() : 0;
  int first = -1;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    std::u16string pair;
    if (!IsRunBreak(i) && (IsRunTooth(i) || IsSadPair(i, &pair))) {
      last = i;
      if (first == -1) first = i;
    } else if (!IsRunBreak(i) && (IsHahPairTooth(i) || IsHahPairEnd(i))) {
      // The tooth or end after the start joins the run untested.
      if (first == -1) first = i;
      ++i;
      last = i;
    } else if (last != -1) {
      runs.emplace_back(first, last);
      first = last = -1;
    }
  }
  if (last != -1) runs.emplace_back(first, last);
  return runs;
}

long CNabra::RunOptionCount(int first, int last) const {
  long options = 1;
  for (int i = first; i <= last && options < kRunOptionLimit; ++i) {
    const CShapeBase* shape = RunShape(i);
    if (shape == nullptr) continue;
    if (const CZigzag* zigzag = shape->As<CZigzag>()) {
      if (zigzag->ToothScore > 0.0f) options *= 2;
    } else if (const CLoop* loop = shape->As<CLoop>()) {
      options *= 1 + (loop->ThirdWeight > 0.0f ? 1 : 0) + (loop->FourthWeight > 0.0f ? 1 : 0);
    }
  }
  return options;
}

bool CNabra::ReadRun(int first, int last, TeethRunNote* note) {
  TeethRunNote scratch;
  TeethRunNote& seen = note != nullptr ? *note : scratch;
  seen = TeethRunNote{};
  seen.First = first;
  seen.Last = last;
  if (first >= last) return false;
  seen.Options = RunOptionCount(first, last);
  if (seen.Options >= kRunOptionLimit) return false;
  std::vector<std::u16string> sequences;
  if (!ExpandRun(u"", first, last, sequences)) return false;
  seen.Expanded = true;
  if (note != nullptr) note->Sequences = sequences;
  seen.Read = ScoreRun(first, last, sequences);
  return seen.Read;
}

bool CNabra::ScoreRun(int a, int n, const std::vector<std::u16string>& sequences) {
  Working.Clear();
  // A run that spells nothing keeps the readings its shapes have.
  if (sequences.empty() || RunStroke == nullptr) return false;
  const CShapeBase* end = RunShape(n);
  const CEdgeShape* endEdge = end != nullptr ? end->As<CEdgeShape>() : nullptr;
  const float c = endEdge != nullptr ? endEdge->HahTailWeight : 0.0f;
  const CShapeBase* lastShape = RunStroke->GetShape(RunStroke->GetShapeCount() - 1);
  const CEdgeShape* lastEdge = lastShape != nullptr ? lastShape->As<CEdgeShape>() : nullptr;
  const bool notLastPiece = RunLastPiece == 0;

  for (const std::u16string& x : sequences) {
    // Three lams in a row are always a seen.
    if (x.find(kThreeLams) != std::u16string::npos) continue;
    const float s = ScoreSequence(a, n, x, 1);
    const float e0 = EndFactor(n, x);
    const bool yehEnd = LastLetter(x) == kAlefMaksura;
    if (!(s > 0.0f || (yehEnd && e0 <= 0.0f))) continue;
    const float d = ScoreSequence(a, n, x, 0);

    float t = 0.0f;
    if (yehEnd) {
      // The trace may end in an alef after a hah or an ain in place of the yeh.
      const std::u16string stem = x.substr(0, x.size() - 1);
      float t1 = 0.0f;
      float t2 = 0.0f;
      if (lastEdge != nullptr && lastEdge->AlefRise > 0.0f && lastEdge->HahTail != 0) t1 = lastEdge->AlefRise;
      if (t1 > 0.0f) AddCandidate(stem + kHahAlef, AlefVariantWeight(t1) * d * c, 1);
      if (lastEdge != nullptr && lastEdge->AlefRise > 0.0f && lastEdge->AinTail != 0) t2 = lastEdge->AlefRise;
      if (t2 > 0.0f) AddCandidate(stem + kAinAlef, AlefVariantWeight(t2) * d * c, 1);
      t = t1 > 0.0f ? t1 : (t2 > 0.0f ? t2 : 0.0f);
    }
    const float h = BesideAlefWeight(t);
    const bool heldForNextPiece = endEdge != nullptr && endEdge->FormLetter() == u'E' &&
                                  (yehEnd || LastLetter(x) == kLam) && notLastPiece;
    if (!heldForNextPiece) AddCandidate(x, h * s, 0);
  }

  if (Working.Empty()) {
    // No sequence scored: the lam readings share the run, else the first
    // sequence stands alone; three lams in a row are never read here either.
    for (const std::u16string& x : sequences) {
      if (x.find(kLam) != std::u16string::npos && x.find(kThreeLams) == std::u16string::npos) {
        AddCandidate(x, 1.0f, 1);
      }
    }
    if (Working.Empty()) {
      for (const std::u16string& x : sequences) {
        if (x.find(kThreeLams) != std::u16string::npos) continue;
        AddCandidate(x, 1.0f, 1);
        break;
      }
    }
    if (Working.Empty()) return false;
  }

  NormalizeWorking();
  if (Working.Count() > kRunReadingLimit) {
    Working.Texts.resize(kRunReadingLimit);
    Working.Scores.resize(kRunReadingLimit);
  }
  RunStroke->SetShapeCandidatesAt(a, Working.Texts, Working.Scores);
  for (int j = a + 1; j <= n; ++j) RunStroke->SetShapeLetter(j, std::u16string(1, AbsorbedShapeCode));
  return true;
}

float CNabra::ScoreSequence(int a, int n, const std::u16string& x, int withEnd) const {
  if (RunStroke == nullptr) return 0.0f;
  const CStroke& stroke = *RunStroke;
  const bool piece = stroke.PieceMode != 0;
  // Letters reaching past the run's last shape take no shape of the trace:
  // a shape outside a..n reads as missing.
  const auto inRun = [&](int j) -> const CShapeBase* { return j >= a && j <= n ? RunShape(j) : nullptr; };
  // The height of a shape for the hah-height and sad factors; 0 for any
  // other kind.
  const auto shapeHeight = [&](const CShapeBase& shape) {
    if (const CLoop* loop = shape.As<CLoop>()) return YExtent(stroke, loop->Start, loop->End);
    if (const CEdgeShape* edge = shape.As<CEdgeShape>()) return EdgeShapeHeight(*edge);
    return 0;
  };

  std::vector<const CShapeBase*> toothSet;
  std::vector<const CShapeBase*> lamSet;
  std::vector<int> hahHeights;
  float g = 1.0f;
  float hFactor = 1.0f;
  float f = 1.0f;
  for (const LetterSpan& span : LayOver(a, x)) {
    const CShapeBase* shape = inRun(span.First);
    const char16_t l = span.Letter;
    if (l == kSeen || l == kSheen) {
      for (int j = span.First; j < span.First + span.Count; ++j) {
        if (const CShapeBase* tooth = inRun(j)) toothSet.push_back(tooth);
      }
      continue;
    }
    if (shape == nullptr) continue;
    if (IsAnyOf(l, {kTheh, kDal, kReh, kWaw, kAlefMaksura}) || (piece && l == kBeh)) toothSet.push_back(shape);
    if (l == kLam) lamSet.push_back(shape);
    if (IsAnyOf(l, {kJeem, kHah, kKhah})) {
      if (const CZigzag* zigzag = shape->As<CZigzag>()) g *= zigzag->HahScore;
      if (const CLoop* loop = shape->As<CLoop>()) g *= loop->FourthWeight;
    }
    if (IsAnyOf(l, {kAin, kGhain, kFeh, kQaf})) {
      if (const CLoop* loop = shape->As<CLoop>()) hFactor *= loop->LoopWeight;
    }
    if (IsAnyOf(l, {kHah, kKhah, kAin, kGhain, kFeh, kSad, kDad})) hahHeights.push_back(shapeHeight(*shape));
    if (l == kSad || l == kDad) {
      const CShapeBase* next = inRun(span.First + 1);
      if (next == nullptr) {
        f = 0.0f;
        continue;
      }
      float factor = RunHeightRatio(shapeHeight(*shape), next->GetMinDepth());
      if (const CZigzag* zigzag = next->As<CZigzag>()) {
        factor *= zigzag->ToothScore;
      } else if (const CLoop* loop = next->As<CLoop>(); loop != nullptr && loop->TurnFlag == 0) {
        factor *= loop->ThirdWeight;
      }
      if (const CLoop* loop = shape->As<CLoop>(); loop != nullptr && loop->TurnFlag == 0) factor *= loop->LoopWeight;
      if (!next->Final.Empty() && IsLetter(next->Final.Texts.front(), kNoon)) factor *= 0.5f;
      f *= factor;
    }
  }

  // Tooth factor.
  const bool hasTeeth = !toothSet.empty();
  float avgT = 0.0f;
  float ct = 1.0f;
  if (hasTeeth) {
    std::vector<float> heights;
    for (const CShapeBase* shape : toothSet) {
      const CEdgeShape* edge = shape->As<CEdgeShape>();
      if (edge != nullptr && edge->ShapeName == u"BEH_E") {
        // A generic end counts its tail's depth, and only once the tail is found.
        if (edge->TailFound != 0) heights.push_back(static_cast<float>(edge->DepthBefore + edge->DepthAfter / 2) * 0.5f);
      } else {
        heights.push_back(static_cast<float>(shape->GetMinDepth()));
      }
    }
    avgT = Mean(heights);
    for (float h : heights) ct *= 1.0f - RunRamp0(avgT, h);
    ct *= ToothWeights(toothSet);
  }

  // Lam factor.
  const bool hasLams = !lamSet.empty();
  float avgL = 0.0f;
  float cl = 1.0f;
  if (hasLams) {
    std::vector<float> heights;
    for (const CShapeBase* shape : lamSet) heights.push_back(static_cast<float>(shape->GetMinDepth()));
    avgL = Mean(heights);
    for (float h : heights) cl *= 1.0f - RunRamp0(h, avgL);
    cl *= ToothWeights(lamSet);
  }

  const float d = StartFactor(a, x);
  const float e = withEnd != 0 ? EndFactor(n, x) : 1.0f;
  const float base = hFactor * g * f * e * d;

  // Hah-height factor.
  const bool hasK = !hahHeights.empty();
  float k = 0.0f;
  if (hasK) {
    int sum = 0;
    for (int h : hahHeights) sum += h;
    const int avgH = sum / static_cast<int>(hahHeights.size());
    k = 1.0f - RunHeightRatio(avgH, static_cast<int>(avgL));
  }

  if (!hasTeeth) {
    float result = base;
    if (hasLams) {
      result *= cl;
      if (hasK) result *= k;
    }
    return result;
  }
  if (!hasLams) return base * ct;
  float m = RunRamp1(avgT, avgL);
  if (hasK) m = (m + k) * 0.5f;
  return m * base * cl * ct;
}

float CNabra::StartFactor(int a, const std::u16string& x) const {
  if (a != 0) return 1.0f;
  const CShapeBase* shape = RunShape(0);
  const CEdgeShape* start = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (start == nullptr) return 1.0f;
  const bool piece = RunPieceMode();
  const char16_t c0 = FirstLetter(x);
  const bool holdsHah = start->FindCandidate(std::u16string(1, kHah));
  if (c0 == kLam && start->FindCandidate(std::u16string(1, SeenStartCode))) return 0.5f;
  if (c0 == kTheh && start->FindCandidate(std::u16string(1, SheenStartCode))) return 0.9f;
  if (start->ShapeName == u"BEH_S" && holdsHah) {
    if (c0 == kHah) return start->HahStartWeight;
    if (c0 == kLam || (piece && c0 == kBeh)) return start->ToothStartWeight;
  }
  if (start->ShapeName == u"FEH_S" && c0 == kFeh) return 1.01f;
  if (holdsHah) {
    if (c0 == kHah) return 1.0f - start->HahStartTailWeight;
    if (c0 == kMeem) return start->HahStartTailWeight;
  }
  return 1.0f;
}

float CNabra::EndFactor(int n, const std::u16string& x) const {
  if (n == 0) return 1.0f;
  const CShapeBase* shape = RunShape(n);
  const CEdgeShape* end = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (end == nullptr) return 1.0f;
  char16_t z = LastLetter(x);
  if (IsAnyOf(z, {kSeen, kSheen, kSad, kDad})) return RunStroke->JoinedToNext != 0 ? 1.0f : end->NoonWeight;
  const bool piece = RunPieceMode();
  if (z == kAlef && piece && RunStroke->SteepTail == 0) z = kAlefMaksura;
  float factor = piece && z == kBeh ? end->NoonWeight : end->GetLetterWeight(std::u16string_view(&z, 1));
  if (z == kAlefMaksura && end->FlatBeforeTail != 0) factor *= 0.9f;
  return factor;
}

}  // namespace sirwand
