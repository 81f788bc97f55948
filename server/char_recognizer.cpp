/*
 * Reads a letter from a main stroke and up to two marks, or a digit from one stroke. The main
 * stroke's reading goes into ReplyText; a mark's reading goes into StrokeReading beside its
 * position code, and composing replaces ReplyText when the two form a letter. Both marks share
 * StrokeReading, so the second must be composed before the third is recognised. Letter and mark
 * readings come from a dot test or a nearest-sample search, then pass through shape tests that
 * settle look-alikes. Digits take their own path with their own table.
 */
#include "server/char_recognizer.h"

#include <memory>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

constexpr std::u16string_view kDotReading = u".";
constexpr std::u16string_view kDashReading = u"-";
constexpr std::u16string_view kCaretReading = u"^";
constexpr std::u16string_view kHamzaReading = u"\u0621";
constexpr std::u16string_view kAlefReading = u"\u0627";
constexpr std::u16string_view kLamAlef = u"\u0644\u0627";
// A stroke whose box is at most this many pixels each way is a dot.
constexpr int kDotSize = 6;

// False for an empty text, so the empty result of a search without samples passes through the
// correction chain unchanged.
bool StartsWith(const std::u16string& text, char16_t c) { return !text.empty() && text[0] == c; }

bool StartsWithAnyOf(const std::u16string& text, std::u16string_view letters) {
  return !text.empty() && letters.find(text[0]) != std::u16string_view::npos;
}

// Position codes of a mark against the main stroke: 3 above its top, 2 in
// its upper half, 1 in its lower half, 0 at or below its bottom.
bool AboveMiddle(int32_t p) { return p >= 2; }
// The complement of AboveMiddle: code 2 is above and code 1 below, so a hamza accepted by an alef
// gives one of the two hamza forms whatever its position.
bool BelowMiddle(int32_t p) { return p <= 1; }
bool AboveBottom(int32_t p) { return p >= 1; }

// The sum is taken in 64 bits because two large 32-bit coordinates could overflow; edges 10 and 15
// give 12.
int32_t CentreX(const CStroke& s) { return static_cast<int32_t>((int64_t{s.MinX} + s.MaxX) / 2); }
int32_t CentreY(const CStroke& s) { return static_cast<int32_t>((int64_t{s.MinY} + s.MaxY) / 2); }

}  // namespace

void CCharRecognizer::LoadCharModels() {
  LetterTable.LoadBinary(u"\\Windows\\VlmrRcgnChar.bin");
  DigitTable.LoadBinary(u"\\Windows\\VlmrRcgnNum.bin");
}

// Both strokes need their features computed beforehand. RecognizeMarkStroke does that for a mark;
// the main stroke must arrive with them.
float CCharRecognizer::StrokeDistance(const CStroke& sample, const CStroke& stroke) const {
  return FeatureDistance(sample.Features, stroke.Features, kComparedFeatures);
}

std::u16string CCharRecognizer::FindNearestKey(CCharTable& table, const CStroke& stroke) {
  // -1 means no sample met yet, so the first one is taken whatever its distance. Distances 5, 3, 3
  // select the second sample.
  BestDistance = -1.0f;
  std::u16string best;
  for (const std::u16string& key : table.Keys()) {
    const int32_t count = table.GetSampleCount(key);
    for (int32_t i = 0; i < count; ++i) {
      const CStroke* sample = table.GetStrokeSample(key, i, 1);
      if (sample == nullptr) continue;
      const float d = StrokeDistance(*sample, stroke);
      // Among equally near samples the first one met keeps the key.
      if (BestDistance != -1.0f && !(d < BestDistance)) continue;
      BestDistance = d;
      best = key;
    }
  }
  return best;
}

void CCharRecognizer::FindNearestLetterKey() {
  if (Main != nullptr) BestKey = FindNearestKey(LetterTable, *Main);
}

void CCharRecognizer::FindNearestMarkKey(int which) {
  // Any value other than 3 selects the second stroke. Marks are searched in the letter table, like
  // main strokes.
  CStroke* stroke = which == 3 ? Third : Second;
  if (stroke != nullptr) StrokeReading = FindNearestKey(LetterTable, *stroke);
}

void CCharRecognizer::FindNearestDigitKey() {
  if (Main != nullptr) BestKey = FindNearestKey(DigitTable, *Main);
}

void CCharRecognizer::RecognizeMainStroke() {
  if (Main == nullptr) return;
  if (Main->IsDot(kDotSize)) {
    BestKey = kDotReading;
  } else {
    FindNearestLetterKey();
  }
  MainLetter = BestKey;
  // The chain works on MainLetter, so BestKey keeps the uncorrected reading. StrokeReading is then
  // emptied so that a mark of an earlier letter cannot be composed with this one.
  RefineStrokeLetter(MainLetter, *Main);
  StrokeReading.clear();
  ReplyText = MainLetter;
}

void CCharRecognizer::RecognizeMarkStroke(CStroke* stroke, int which, int32_t& position) {
  if (stroke == nullptr || Main == nullptr) return;
  // The features must be ready before the search below compares them.
  stroke->ComputeFeatures();
  position = Main->CompareVerticalPosition(*stroke);
  if (stroke->IsDot(kDotSize)) {
    StrokeReading = kDotReading;
  } else {
    FindNearestMarkKey(which);
  }
  RefineStrokeLetter(StrokeReading, *stroke);
}

void CCharRecognizer::RecognizeSecondStroke() { RecognizeMarkStroke(Second, 2, SecondPosition); }

void CCharRecognizer::RecognizeThirdStroke() { RecognizeMarkStroke(Third, 3, ThirdPosition); }

// The order matters, since each test sees what the earlier ones left. A reh with a right turn
// becomes hamza; with an accepted loop, but not two right turns, it goes on to waw, and two left
// turns down make that heh, which DecideHehOrDal then settles.
void CCharRecognizer::RefineStrokeLetter(std::u16string& text, CStroke& stroke) {
  if (text == kDashReading && !stroke.Points.empty()) {
    // The end points alone give the direction: from x 40 to x 12 is leftward, and a single point
    // is not.
    DashLeftward = stroke.Points.back().x < stroke.Points.front().x;
  }
  if (StartsWithAnyOf(text, u"\u062F\u0645\u0648")) text = stroke.DecideMeemWawDal();      // د م و
  if (StartsWithAnyOf(text, u"\u0628\u0633\u0641\u0649")) text = stroke.DecideBehSeenYehFeh();  // ب س ف ى
  // The later tests look for letters, so a hah turned into a dash here stays a dash.
  if (StartsWith(text, kHah) && stroke.IsFlatDash()) text = kDashReading;
  if (StartsWithAnyOf(text, u"\u0621\u062F\u0631")) {  // ء د ر
    if (stroke.HasRightTurn()) {
      text = std::u16string(1, kHamza);
    } else if (!StartsWith(text, kDal)) {
      text = std::u16string(1, kReh);
    } else {
      text = std::u16string(1, kDal);
    }
  }
  if (StartsWithAnyOf(text, u"\u0621\u062D") && stroke.HasTwoRightTurns()) text = std::u16string(1, kAin);
  if (StartsWith(text, kHamza) && stroke.HasAcceptedLoop()) text = std::u16string(1, kWaw);
  if (StartsWith(text, kWaw)) text = std::u16string(1, stroke.HasTwoLeftTurnsDown() ? kHeh : kWaw);
  if (StartsWith(text, kHeh)) text = stroke.DecideHehOrDal();
  if (StartsWithAnyOf(text, u"\u0649\u0644") && !stroke.Points.empty()) {  // ى ل
    // Only the loop's existence counts; the pointer frees it. The check for points keeps the last
    // index from being -1.
    const std::unique_ptr<CLoop> loop =
        stroke.FindAnyLoopBetween(0, static_cast<int>(stroke.Points.size()) - 1);
    if (loop != nullptr) text = std::u16string(1, kHeh);
  }
  // A waw became heh above by this same test; a heh from the search or from the loop may still
  // fail it.
  if (StartsWith(text, kHeh) && !stroke.HasTwoLeftTurnsDown()) text = stroke.DecideLamAlefOrHeh();
  // No plain tah leaves the chain. ComposeWith forms it again when a heh takes an alef above it.
  if (text == std::u16string(1, kTah)) text = std::u16string(1, kHeh);
}

// Needs Main set, which ComposeLetter checks. For an alef with left edge 100 and height 0 to 60, a
// mark centred at x 85 is near enough (15 against a limit of 20), but is refused if its centre's y
// lies between 20 and 40. At x 75 it is too far.
bool CCharRecognizer::AlefAcceptsMark(const CStroke& mark) const {
  const int32_t cx = CentreX(mark);
  if (cx >= Main->MinX) return true;
  const int32_t h = Main->MaxY - Main->MinY;
  if (int64_t{Main->MinX} - cx > h / 3) return false;
  const int32_t cy = CentreY(mark);
  const bool insideMiddleThird = cy > Main->MinY + h / 3 && cy < Main->MaxY - h / 3;
  return !insideMiddleThird;
}

std::u16string CCharRecognizer::ComposeWith(const std::u16string& r, int32_t p, bool& formed) const {
  // Set first so that a matching row can return at once; a reading without a row drops to the end,
  // where it becomes false.
  formed = true;
  const std::u16string& m = ReplyText;
  // Only the first group whose main letter matches is consulted: lam-alef
  // does not fall through to the rows of a plain lam.
  if (m == kLamAlef) {
    if (r == kHamzaReading && AboveMiddle(p)) return std::u16string(1, kAlefHamzaAbove);
    if (r == kHamzaReading && BelowMiddle(p)) return std::u16string(1, kAlefHamzaBelow);
    if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kAlefMadda);
  } else if (StartsWith(m, kAlef)) {
    if (AlefAcceptsMark(*Second)) {
      if (r == kHamzaReading && AboveMiddle(p)) return std::u16string(1, kAlefHamzaAbove);
      if (r == kHamzaReading && BelowMiddle(p)) return std::u16string(1, kAlefHamzaBelow);
      if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kAlefMadda);
    }
  } else if (StartsWithAnyOf(m, u"\u0628\u0649")) {  // ب ى
    // Both bodies share these rows, so the mark decides: a dot at position 0 gives beh, at 1 to 3
    // noon.
    if (r == kDotReading && p == 0) return std::u16string(1, kBeh);
    if (r == kDotReading && AboveBottom(p)) return std::u16string(1, kNoon);
    // A dash stands for two dots and a caret for three, here and in the rows for yeh, qaf, teh
    // marbuta and sheen.
    if (r == kDashReading && AboveBottom(p)) return std::u16string(1, kTeh);
    if (r == kDashReading && p == 0) return std::u16string(1, kYeh);
    if (r == kCaretReading && AboveBottom(p)) return std::u16string(1, kTheh);
    if (r == kHamzaReading && AboveBottom(p)) return std::u16string(1, kYehHamza);
  } else if (StartsWith(m, kHah)) {
    if (r == kDotReading) {
      std::u16string letter = Main->DecideJeemOrKhah(*Second);
      // A jeem with its dot at or below the main stroke's bottom is turned down; another letter
      // from the shape test is returned as it is.
      if (!(letter == std::u16string(1, kJeem) && p == 0)) return letter;
    }
  } else if (StartsWith(m, kDal)) {
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kThal);
    // A kaf's inner mark resembles a small hamza, so a dal, reh or lam body with a hamza becomes
    // kaf.
    if (r == kHamzaReading && AboveBottom(p)) return std::u16string(1, kKaf);
  } else if (StartsWith(m, kReh)) {
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kZain);
    if (r == kHamzaReading && AboveBottom(p)) return std::u16string(1, kKaf);
  } else if (StartsWith(m, kSeen)) {
    if (r == kCaretReading && AboveBottom(p)) return std::u16string(1, kSheen);
  } else if (StartsWith(m, kSad)) {
    if (r == kDotReading && AboveBottom(p)) return std::u16string(1, kDad);
  } else if (StartsWith(m, kTah)) {
    if (r == kAlefReading && AboveMiddle(p)) return std::u16string(1, kTah);
    if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kTehMarbuta);
  } else if (StartsWith(m, kAin)) {
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kGhain);
  } else if (StartsWith(m, kFeh)) {
    // The letter stays the same, but formed remains true and tells the caller that the dot was
    // used.
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kFeh);
    if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kQaf);
  } else if (StartsWith(m, kLam)) {
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kThal);
    if (r == kHamzaReading && AboveBottom(p)) return std::u16string(1, kKaf);
    // Gives two units at any position; NeedsThirdStroke recognises them, so a hamza or madda can
    // still follow.
    if (r == kAlefReading) return std::u16string(kLamAlef);
  } else if (StartsWith(m, kHeh)) {
    if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kTehMarbuta);
    if (r == kAlefReading && AboveMiddle(p) && Main->HasSmallTurning()) return std::u16string(1, kTah);
    if (r == kDotReading && AboveBottom(p) && !Main->HasTwoLeftTurnsDown()) return std::u16string(1, kNoon);
  } else if (StartsWith(m, kWaw)) {
    if (r == kHamzaReading && AboveMiddle(p)) return std::u16string(1, kWawHamza);
    if (r == kDotReading && AboveMiddle(p)) return std::u16string(1, kFeh);
    if (r == kDashReading && AboveMiddle(p)) return std::u16string(1, kQaf);
  }
  formed = false;
  return {};
}

bool CCharRecognizer::ComposeLetter() {
  if (Main == nullptr || Second == nullptr) return false;
  bool formed = false;
  std::u16string letter = ComposeWith(StrokeReading, SecondPosition, formed);
  // A mark that forms nothing leaves the letter so far in ReplyText.
  if (formed) ReplyText = std::move(letter);
  return formed;
}

bool CCharRecognizer::ComposeThirdStroke() {
  if (Main == nullptr || Third == nullptr) return false;
  // A third stroke centred left of the main stroke's left edge is not taken as part of this
  // letter.
  if (CentreX(*Third) < Main->MinX) return false;
  const std::u16string& r = StrokeReading;
  const int32_t p = ThirdPosition;
  std::u16string letter;
  if (StartsWith(ReplyText, kTah) && r == kDotReading && AboveBottom(p)) {
    letter = std::u16string(1, kZah);
  } else if (ReplyText.starts_with(kLamAlef)) {
    if (r == kHamzaReading && AboveMiddle(p)) letter = std::u16string(1, kAlefHamzaAbove);
    else if (r == kHamzaReading && BelowMiddle(p)) letter = std::u16string(1, kAlefHamzaBelow);
    else if (r == kDashReading && AboveMiddle(p)) letter = std::u16string(1, kAlefMadda);
  }
  if (letter.empty()) return false;
  ReplyText = std::move(letter);
  return true;
}

bool CCharRecognizer::NeedsThirdStroke() const {
  return ReplyText.starts_with(kLamAlef) || StartsWith(ReplyText, kTah);
}

void CCharRecognizer::RecognizeDigit() {
  if (Main == nullptr) return;
  if (Main->IsDot(kDotSize)) {
    BestKey = u"0";
  } else if (Main->IsFlatDash()) {
    BestKey = kDashReading;
  } else {
    FindNearestDigitKey();
  }
  ReplyText = BestKey;
  // 2 and 4 are settled before 2 and 3, so a 4 that fails the test becomes 2 and may still end as
  // 3. A 3 from the search is not tested for 4. BestKey keeps the first reading.
  if (ReplyText.starts_with(u'2') || ReplyText.starts_with(u'4')) ReplyText = Main->IsDigitFour() ? u"4" : u"2";
  if (ReplyText.starts_with(u'2') || ReplyText.starts_with(u'3')) ReplyText = Main->DecideTwoOrThree(nullptr, nullptr);
}

}  // namespace sirwand
