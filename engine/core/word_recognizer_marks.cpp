/*
 * Gives a mark its symbol. A small mark is a dot; others take the key of the nearest table sample,
 * which height and shape tests may then correct. CurrentMark carries the mark between the steps
 * and BestDistance the smallest distance so far, so both belong to one search at a time.
 */
#include "engine/core/char_table.h"
#include "engine/core/numerics.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {
namespace {

constexpr char16_t kDot[] = u".";
constexpr char16_t kDash[] = u"-";
constexpr char16_t kCaret[] = u"^";
constexpr char16_t kHamza[] = u"\u0621";
constexpr char16_t kAlef[] = u"\u0627";
// A "-" sample displaces a hamza only when the hamza is at least this far.
constexpr double kHamzaHold = 0.8;
// Features compared between marks (the sixteenth is never set).
constexpr int kMarkFeatures = 15;

}  // namespace

void CWordRecognizer::ClassifyDiacritic(int add) {
  // The move hands ownership to Marks without relocating the mark, so CurrentMark stays valid
  // below.
  if (add && PendingMark && PendingMark.get() == CurrentMark) Marks.push_back(std::move(PendingMark));
  CDiacretic* mark = CurrentMark;
  if (mark == nullptr) return;
  mark->ComputeFeatures();
  if (mark->IsSmall()) {
    mark->Symbol = kDot;
  } else {
    FindNearestDiacritic();
  }
  // Height comes first, so a tall dash turns alef and skips both shape tests; a dash passing both
  // of those ends as hamza.
  if (mark->IsTall() && (mark->Symbol == kCaret || mark->Symbol == kDash)) mark->Symbol = kAlef;
  if (mark->Symbol == kDash && IsHamzaShapedMark(mark->Points)) mark->Symbol = kHamza;
  if (mark->Symbol == kDash && IsCaretShapedMark(mark->Points)) mark->Symbol = kCaret;
  CurrentMark = nullptr;
}

void CWordRecognizer::FindNearestDiacritic() {
  // -1 stands for no sample yet; a distance left from another mark would shut out nearer keys.
  BestDistance = -1.0f;
  if (DiacTable == nullptr) return;
  for (const std::u16string& key : DiacTable->Keys()) MatchDiacriticSymbol(key);
}

void CWordRecognizer::MatchDiacriticSymbol(const std::u16string& key) {
  if (DiacTable == nullptr || CurrentMark == nullptr) return;
  const int32_t count = DiacTable->GetSampleCount(key);
  for (int32_t i = 0; i < count; ++i) {
    const CDiacretic* sample = DiacTable->GetDiacriticSample(key, i);
    if (sample == nullptr) continue;
    const float d = DiacriticDistance(*sample);
    // Among equally near samples the first one met keeps the symbol.
    if (BestDistance != -1.0f && !(d < BestDistance)) continue;
    // With a hamza held at 0.5, a dash sample at 0.3 is passed over; with the hamza at 0.9 it
    // wins.
    if (CurrentMark->Symbol == kHamza && !(InDouble(BestDistance) >= kHamzaHold) && key == kDash) continue;
    BestDistance = d;
    CurrentMark->Symbol = key;
  }
}

float CWordRecognizer::DiacriticDistance(const CDiacretic& sample) const {
  return FeatureDistance(sample.Features, CurrentMark->Features, kMarkFeatures);
}

bool CWordRecognizer::IsHamzaShapedMark(const std::vector<CPoint>& points) const {
  const CStroke scratch(points);
  return scratch.HasRightThenLeftTurn();
}

bool CWordRecognizer::IsCaretShapedMark(const std::vector<CPoint>& points) const {
  const CStroke scratch(points);
  return scratch.IsSlopedBody();
}

}  // namespace sirwand
