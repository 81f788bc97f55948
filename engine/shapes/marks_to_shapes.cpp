// The marks of a trace: which marks a trace claims, and in piece mode what
// becomes of them once the letters are read without their dots. An alef
// stroke or a thick dash near a shape that can take it rewrites the shape
// (a tah, a lam-alef, a reh-alef), a hamza-shaped stroke near one makes a
// kaf; every other mark goes into the trace's mark string with its side.

#include <cstdlib>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

int ReferenceX(const CShapeBase& shape) { return shape.TwoRefs != 0 ? shape.RefX1 : shape.RefX; }

bool NameEndsInIOrE(const CEdgeShape* edge) {
  return edge != nullptr && (edge->FormLetter() == u'I' || edge->FormLetter() == u'E');
}

// What an alef stroke can make of a shape, from its name and first reading.
struct BarFit {
  bool E = false;  // an end or isolated letter that takes a final alef
  bool D = false;  // a letter the stroke turns into a tah (or a waw-alef)
  bool WawFeh = false;
  bool MeemOrEinReh = false;
  bool Qualifies() const { return E || D; }
};

BarFit FitForBar(const CStroke& stroke, const CShapeBase& shape) {
  BarFit fit;
  if (shape.Final.Empty()) return fit;
  const std::u16string& r = shape.Final.Texts[0];
  const char16_t last1 = r.empty() ? u'\0' : r.back();
  const std::u16string last2 = r.size() >= 2 ? r.substr(r.size() - 2) : std::u16string();
  const CEdgeShape* edge = shape.As<CEdgeShape>();
  const std::u16string name = edge != nullptr ? edge->ShapeName : std::u16string();
  const bool formIE = NameEndsInIOrE(edge);
  fit.WawFeh = last1 == kWaw || last1 == kFeh;
  const bool einReh = name == u"BEH_E" && last2 == Letters(kAin, kReh);
  const bool hahFehStart = name == u"HAH_S" || name == u"FEH_S";
  const bool meemEnd = (name == u"MEEM_E" || name == u"EIN_E") && stroke.MeemOrEinEnd(edge) == kMeem;
  const bool meemIso = name == u"MEEM_I" && stroke.MeemOrEinEnd(edge) == kMeem;
  const bool hehIso = name == u"HEH_I" && stroke.IsClockwise(0, stroke.PointCount() - 1);
  const CLoop* loop = shape.As<CLoop>();
  const bool loopW = loop != nullptr && loop->LoopWeight > 0.0f;
  fit.E = formIE && (last1 == kBeh || last1 == kLam || last1 == kDal || last1 == kReh);
  fit.D = fit.WawFeh || einReh || hahFehStart || meemEnd || meemIso || hehIso || loopW;
  fit.MeemOrEinReh = meemEnd || meemIso || einReh;
  return fit;
}

// The first reading without its last letter.
std::u16string RestOfFirstReading(const CShapeBase& shape) {
  const std::u16string& r = shape.Final.Texts[0];
  return r.empty() ? r : r.substr(0, r.size() - 1);
}

}  // namespace

bool CStroke::IsInLastShapeZone(const CDiacretic& mark) const {
  const CShapeBase* last = GetShape(GetShapeCount() - 1);
  const CEdgeShape* edge = last != nullptr ? last->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->ShapeName == u"ALEF_I") return false;
  return IsInShapeZone(mark, mark.CentreX(), mark.CentreY(), 1);
}

void CStroke::ClaimZoneDiacritics(const MarkList& marks) {
  ClaimMaxX = MaxXFirst(-1, -1, 0);
  ClaimMinX = MinXFirst(-1, -1, 0);
  for (size_t j = 0; j < marks.size(); ++j) {
    CDiacretic* mark = marks[j].get();
    if (mark == nullptr || mark->Used != 0) continue;
    if (IsInLastShapeZone(*mark)) {
      ExtendDiacriticRange(static_cast<int>(j));
      mark->Used = 1;
    }
  }
}

void CStroke::ClaimOverlappingDiacritics(const MarkList& marks) {
  ClaimMaxX = MaxXFirst(-1, -1, 0);
  ClaimMinX = MinXFirst(-1, -1, 0);
  for (size_t j = 0; j < marks.size(); ++j) {
    CDiacretic* mark = marks[j].get();
    if (mark == nullptr || mark->Used != 0) continue;
    const int x = mark->CentreX();
    if ((ClaimMinX <= x && x <= ClaimMaxX) || IsInLastShapeZone(*mark)) {
      ExtendDiacriticRange(static_cast<int>(j));
      mark->Used = 1;
    }
  }
}

void CStroke::ExtendDiacriticRange(int j) {
  if (FirstMarkIndex == -1 && LastMarkIndex == -1) {
    FirstMarkIndex = j;
    LastMarkIndex = j;
  } else if (j > LastMarkIndex) {
    LastMarkIndex = j;
  } else if (j < FirstMarkIndex) {
    FirstMarkIndex = j;
  }
}

void CStroke::AttachDiacriticsToShapes(const MarkList& marks) {
  ProfileX.clear();
  ProfileXWithEnds.clear();
  // Each stage writes the marks of the piece afresh: a second piece-mode
  // stage on the same trace would otherwise repeat them.
  PieceMarkString.clear();
  std::vector<CPoint> profile;
  const int count = GetShapeCount();
  bool lastInProfile = false;
  for (int i = 0; i < count; ++i) {
    const CShapeBase* shape = GetShape(i);
    if (shape == nullptr || shape->RefX == -1 || shape->RefY == -1 || shape->Absorbed != 0) continue;
    profile.push_back({shape->RefX, shape->RefY});
    ProfileX.push_back(shape->RefX);
    lastInProfile = i == count - 1;
  }
  const CShapeBase* last = GetShape(count - 1);
  if (last != nullptr && last->TwoRefs != 0) {
    LastShapeTwoRefs = 1;
    ProfileXWithEnds = ProfileX;
    // The last shape's single reference gives way to its pair; an entry of
    // another shape stays.
    if (lastInProfile) ProfileXWithEnds.pop_back();
    ProfileXWithEnds.push_back(last->RefX1);
    ProfileXWithEnds.push_back(last->RefX2);
  }
  if (FirstMarkIndex < 0 || LastMarkIndex < FirstMarkIndex) return;
  for (int j = FirstMarkIndex; j <= LastMarkIndex && j < static_cast<int>(marks.size()); ++j) {
    CDiacretic* mark = marks[static_cast<size_t>(j)].get();
    if (mark == nullptr) continue;
    if (AttachBarMark(*mark) || AttachHamzaAsKaf(*mark)) continue;
    PieceMarkString += mark->Symbol;
    PieceMarkString += IsAboveProfile(mark->CentreX(), mark->CentreY(), profile) ? kFatha : kKasra;
  }
}

bool CStroke::IsAboveProfile(int x, int y, const std::vector<CPoint>& profile) const {
  float level = 0.0f;
  if (profile.empty()) {
    level = static_cast<float>(int64_t{MinYFirst(-1, -1, 0)} + MaxYFirst(-1, -1, 0)) * 0.5f;
  } else if (profile.size() == 1 || x >= profile.front().x) {
    level = static_cast<float>(profile.front().y);
  } else if (x <= profile.back().x) {
    level = static_cast<float>(profile.back().y);
  } else {
    for (size_t k = 1; k < profile.size(); ++k) {
      if (profile[k].x < x) {
        level = LineYAt(x, profile[k - 1].x, profile[k - 1].y, profile[k].x, profile[k].y);
        break;
      }
    }
  }
  return static_cast<float>(y) < level;
}

bool CStroke::AttachBarMark(CDiacretic& mark) {
  const Mark symbol = SymbolOf(&mark);
  const bool dash = symbol == Mark::Dash && mark.IsThick();
  if (symbol != Mark::Alef && !dash) return false;
  const int x = mark.CentreX();
  CShapeBase* chosen = nullptr;
  BarFit chosenFit;
  int64_t best = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    CShapeBase* shape = GetShape(i);
    if (shape == nullptr) continue;
    const BarFit fit = FitForBar(*this, *shape);
    if (!fit.Qualifies()) continue;
    if (dash) {
      const CEdgeShape* edge = shape->As<CEdgeShape>();
      if (!fit.E || edge == nullptr || !ValidIndex(edge->FirstIndex)) continue;
      if (!(x < MaxXFirst(edge->FirstIndex, -1, 0))) continue;
    }
    const int64_t distance = std::llabs(int64_t{ReferenceX(*shape)} - x);
    if (chosen == nullptr || distance < best) {
      chosen = shape;
      chosenFit = fit;
      best = distance;
    }
  }
  if (chosen == nullptr) return false;
  const std::u16string r = chosen->Final.Texts[0];
  const std::u16string rest = RestOfFirstReading(*chosen);
  chosen->ClearCandidates();
  if (chosenFit.E && !chosenFit.D) {
    chosen->PutCandidate(rest + (r.back() == kReh ? Letters(kReh, kAlef) : Letters(kLam, kAlef)));
  } else {
    chosen->AddCandidate(chosenFit.MeemOrEinReh ? Letters(kTah, kReh) : Letters(kTah), 1.0f, 1);
    if (chosenFit.WawFeh) {
      chosen->AddCandidate(Letters(kWaw, kAlef), 1.0f, 1);
      chosen->AddCandidate(Letters(kTah, kAlef), 0.5f, 1);
    }
    chosen->CommitAndNormalize();
  }
  if (dash) mark.Symbol = Letters(kAlef);
  return true;
}

bool CStroke::AttachHamzaAsKaf(CDiacretic& mark) {
  if (SymbolOf(&mark) != Mark::Hamza) return false;
  const int x = mark.CentreX();
  CShapeBase* chosen = nullptr;
  int64_t best = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    CShapeBase* shape = GetShape(i);
    const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
    if (!NameEndsInIOrE(edge) || shape->Final.Empty()) continue;
    const std::u16string& r = shape->Final.Texts[0];
    if (r.empty()) continue;
    const char16_t last1 = r.back();
    if (last1 != kBeh && last1 != kLam && last1 != kDal && last1 != kReh) continue;
    if (edge->ShapeName == u"BEH_E") {
      // Over the tail or right of it the hamza is no kaf's stroke; without a
      // tail start the test cannot be made and the shape is passed over.
      if (!ValidIndex(edge->TailStart) || x >= At(edge->TailStart).x) continue;
    }
    const int64_t distance = std::llabs(int64_t{ReferenceX(*shape)} - x);
    if (chosen == nullptr || distance < best) {
      chosen = shape;
      best = distance;
    }
  }
  if (chosen == nullptr) return false;
  const std::u16string rest = RestOfFirstReading(*chosen);
  chosen->ClearCandidates();
  chosen->PutCandidate(rest + kKaf);
  return true;
}

}  // namespace sirwand
