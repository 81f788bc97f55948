// The piece correction: a dot-free skeleton reading becomes the known pieces
// with that skeleton whose marks agree with the marks written over the piece.

#include <algorithm>

#include "engine/core/flat_seen.h"
#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"
#include "engine/words/lexicon.h"

namespace sirwand {
namespace {

using namespace letters;

constexpr std::u16string_view kThreeTeeth = u"\u0628\u0628\u0628";  // ببب

bool In(std::u16string_view letters, char16_t c) { return letters.find(c) != std::u16string_view::npos; }

// The letters whose first-letter form is a tooth: ب ت ث ن ي ئ.
constexpr std::u16string_view kToothStarts = u"\u0628\u062A\u062B\u0646\u064A\u0626";

// The mark a letter carries: its symbol and side, or no symbol.
struct LetterMark {
  bool Known;
  char16_t Symbol;  // 0: the letter carries none
  bool Above;
};

LetterMark MarkOf(char16_t letter) {
  switch (letter) {
    // خ ذ ز ض ظ غ ف ن: one dot above
    case u'\u062E': case u'\u0630': case u'\u0632': case u'\u0636':
    case u'\u0638': case u'\u063A': case u'\u0641': case u'\u0646':
      return {true, u'.', true};
    // ت آ ق ة: two dots above
    case u'\u062A': case u'\u0622': case u'\u0642': case u'\u0629':
      return {true, u'-', true};
    // ث ش: three dots above
    case u'\u062B': case u'\u0634':
      return {true, u'^', true};
    // أ ؤ ئ: hamza above
    case u'\u0623': case u'\u0624': case u'\u0626':
      return {true, u'\u0621', true};
    // ب ج: one dot below
    case u'\u0628': case u'\u062C':
      return {true, u'.', false};
    case u'\u064A':  // ي: two dots below
      return {true, u'-', false};
    case u'\u0625':  // إ: hamza below
      return {true, u'\u0621', false};
    // ء ا ح د ر س ص ط ع ل م ه و ى ك: no mark
    case u'\u0621': case u'\u0627': case u'\u062D': case u'\u062F': case u'\u0631':
    case u'\u0633': case u'\u0635': case u'\u0637': case u'\u0639': case u'\u0644':
    case u'\u0645': case u'\u0647': case u'\u0648': case u'\u0649': case u'\u0643':
      return {true, 0, false};
    default:
      return {false, 0, false};
  }
}

// The other spelling of a final letter that the lexicon may hold instead:
// ى and ي, ه and ة; 0 for any other letter.
char16_t FinalTwin(char16_t letter) {
  switch (letter) {
    case kAlefMaksura: return kYeh;
    case kYeh: return kAlefMaksura;
    case kHeh: return kTehMarbuta;
    case kTehMarbuta: return kHeh;
    default: return 0;
  }
}

// Where a candidate's seens stand. The recorded positions are indices into
// the reading before its seen codes were widened into three teeth, while this
// walk counts a seen at an unrecorded position as three and a sad as two, as
// the written shapes would; a sad or a wide seen before a seen code so
// shifts the count. The comparison has always been made this way and the
// results depend on it.
std::vector<int32_t> SeenPositionsOf(std::u16string_view candidate, const std::vector<int32_t>& recorded) {
  std::vector<int32_t> noted;
  int32_t p = -1;
  for (char16_t letter : candidate) {
    if (letter == kSeen || letter == kSheen) {
      if (std::find(recorded.begin(), recorded.end(), p + 1) != recorded.end()) {
        ++p;
        noted.push_back(p);
      } else {
        p += 3;
      }
    } else if (letter == kSad || letter == kDad) {
      p += 2;
    } else {
      ++p;
    }
  }
  return noted;
}

bool HasOtherThanAinAt(std::u16string_view candidate, const std::vector<int32_t>& positions) {
  for (int32_t position : positions) {
    if (position < 0 || static_cast<size_t>(position) >= candidate.size()) continue;
    const char16_t letter = candidate[static_cast<size_t>(position)];
    if (letter != kAin && letter != kGhain) return true;
  }
  return false;
}

}  // namespace

bool CLexicon::AddLetterMarks(int32_t position, char16_t letter, DiacPattern& pattern) {
  const LetterMark mark = MarkOf(letter);
  if (!mark.Known) return false;
  if (mark.Symbol == 0) return true;
  (mark.Above ? pattern.Above : pattern.Below).push_back(mark.Symbol);
  pattern.Sequence.push_back(mark.Symbol);
  pattern.Sequence.push_back(mark.Above ? kMarkAbove : kMarkBelow);
  pattern.Positions.push_back(position);
  return true;
}

int CLexicon::LetterShapeCount(std::u16string_view text, char16_t letter, int32_t lastShape, int32_t& middle) {
  middle = 0;
  if (letter == kSad || letter == kDad) return 2;
  if (letter != kSeen && letter != kSheen) return 1;
  // Which trace of the range holds the next shape; past the last trace, the
  // last one with the local index that results.
  const int32_t next = lastShape + 1;
  const CStroke* trace = nullptr;
  int32_t local = 0;
  if (RangeTraces != nullptr) {
    const int32_t first = std::max(RangeFirst, 0);
    const int32_t last = std::min(RangeLast, static_cast<int32_t>(RangeTraces->size()) - 1);
    int32_t base = 0;
    for (int32_t t = first; t <= last; ++t) {
      const CStroke* candidate = (*RangeTraces)[static_cast<size_t>(t)].get();
      const int32_t shapes = candidate != nullptr ? candidate->GetShapeCount() : 0;
      if (next < base + shapes || t == last) {
        trace = candidate;
        local = next - base;
        break;
      }
      base += shapes;
    }
  }
  if (trace == nullptr) {
    middle = 1;
    return 3;
  }
  // A caret seen start read as beh and flat seen: the seen is the flat one.
  if (local == 1 && trace->CaretSeenStart == 1 && !text.empty() && In(kToothStarts, text[0])) return 0;
  const CShapeBase* shape = trace->GetShape(local);
  if (shape == nullptr) return 0;
  if (shape->Is<CFlatSeen>()) return 1;
  if (trace->SeenTeethRead == 1 && local == 0) return 1;
  middle = 1;
  return 3;
}

bool CLexicon::GetMarkPattern(std::u16string_view text, DiacPattern& pattern) {
  int32_t last = -1;
  for (char16_t letter : text) {
    int32_t middle = 0;
    last += LetterShapeCount(text, letter, last, middle);
    if (!AddLetterMarks(last - middle, letter, pattern)) return false;
  }
  return true;
}

int CLexicon::MarkDistance(std::u16string_view sequence) const {
  // The keys are as long as the sequences: a writer may put any number of
  // marks over a piece, and a cut key would make different sequences equal.
  return EditDistance(ToKey(WrittenMarks), ToKey(sequence));
}

bool CLexicon::CorrectPaw(const DiacPattern& written, std::u16string_view reading,
                          std::vector<std::u16string>& pieces, int /*fallback*/, int& distance) {
  distance = -1;
  WrittenMarks = written.Sequence;
  WrittenBelow = written.Below;
  WrittenAbove = written.Above;
  RequiredLast = 0;

  // A final noon or qaf has the skeleton of beh or feh; its dots tell it
  // apart, so they join the written ones.
  std::u16string skeleton(reading);
  if (!skeleton.empty() && skeleton.back() == kNoon) {
    skeleton.back() = kBeh;
    WrittenMarks += u".\u064E";
    WrittenAbove += u".";
    RequiredLast = kNoon;
  } else if (!skeleton.empty() && skeleton.back() == kQaf) {
    skeleton.back() = kFeh;
    WrittenMarks += u"-\u064E";
    WrittenAbove += u"-";
    RequiredLast = kQaf;
  }

  std::vector<int32_t> seenPositions;
  for (size_t i = 0; i < skeleton.size(); ++i)
    if (skeleton[i] == SeenStartCode || skeleton[i] == FlatSeenCode) seenPositions.push_back(static_cast<int32_t>(i));
  for (auto it = seenPositions.rbegin(); it != seenPositions.rend(); ++it)
    skeleton.replace(static_cast<size_t>(*it), 1, kThreeTeeth);

  std::vector<int32_t> ainPositions;
  for (size_t i = 0; i < skeleton.size(); ++i) {
    if (skeleton[i] == JunctionAinCode) {
      ainPositions.push_back(static_cast<int32_t>(i));
      skeleton[i] = kAin;
    }
  }

  SkeletonEntry entry;
  if (!LookupSkeleton(skeleton, entry)) return false;
  std::vector<std::u16string> candidates;
  GetPawTexts(entry.Pieces, candidates);
  // A listed piece with no readable text (no piece-list file, a damaged
  // record) reads as "": it is no piece, and with no marks to weigh it would
  // win at distance 0 over the composed reading. The sorted list holds it
  // first, once.
  if (!candidates.empty() && candidates.front().empty()) candidates.erase(candidates.begin());

  const std::vector<std::u16string> listed = candidates;
  for (const std::u16string& candidate : listed) {
    if (candidate.empty()) continue;
    const char16_t twin = FinalTwin(candidate.back());
    if (twin == 0) continue;
    std::u16string variant = candidate;
    variant.back() = twin;
    InsertSorted(variant, candidates);
  }

  if (!seenPositions.empty()) {
    for (size_t i = candidates.size(); i-- > 0;)
      if (SeenPositionsOf(candidates[i], seenPositions) != seenPositions) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!ainPositions.empty()) {
    for (size_t i = candidates.size(); i-- > 0;)
      if (HasOtherThanAinAt(candidates[i], ainPositions)) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // The candidates whose marks above and below agree with the written ones.
  std::vector<size_t> agreeing;
  std::vector<DiacPattern> patterns;
  for (size_t i = 0; i < candidates.size(); ++i) {
    DiacPattern pattern;
    GetMarkPattern(candidates[i], pattern);
    if (pattern.Above == WrittenAbove && pattern.Below == WrittenBelow) {
      agreeing.push_back(i);
      patterns.push_back(std::move(pattern));
    }
  }

  auto endsAsRequired = [&](const std::u16string& candidate) {
    return RequiredLast == 0 || (!candidate.empty() && candidate.back() == RequiredLast);
  };
  if (agreeing.size() == 1) {
    const std::u16string& candidate = candidates[agreeing[0]];
    if (!endsAsRequired(candidate)) return false;
    pieces.push_back(candidate);
    distance = MarkDistance(patterns[0].Sequence);
    return true;
  }
  if (agreeing.size() >= 2) {
    // Several agree: only those whose marks also come in the written order.
    bool chosen = false;
    for (size_t k = 0; k < agreeing.size(); ++k) {
      const std::u16string& candidate = candidates[agreeing[k]];
      if (patterns[k].Sequence != WrittenMarks || !endsAsRequired(candidate)) continue;
      pieces.push_back(candidate);
      if (!chosen) distance = MarkDistance(patterns[k].Sequence);
      chosen = true;
    }
    return chosen;
  }
  return false;
}

}  // namespace sirwand
