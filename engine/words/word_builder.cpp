// The word builder: links between pieces, word spans, left-over words.

#include "engine/words/word_builder.h"

#include <algorithm>
#include <limits>

#include "engine/words/paw_composer.h"
#include "platform/message_box.h"

namespace sirwand {
namespace {

// Two far-apart coordinates can differ by more than an int holds: -4000000000 becomes -2147483648
// instead of wrapping round to a positive gap.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

}  // namespace

CStroke* CWordBuilder::TraceAt(int i) const {
  if (traces_ == nullptr || i < 0 || static_cast<size_t>(i) >= traces_->size()) return nullptr;
  return (*traces_)[static_cast<size_t>(i)].get();
}

// The order matters: the traces' own passes fill the composers that the later steps read, the
// links rank the gaps before words are grown, and left-over words come last because they fill what
// the spans leave open.
void CWordBuilder::BuildWords(StrokeList& traces, std::vector<int32_t>& wordStarts, CLexicon* lexicon,
                              MarkList& marks, int pieceCount) {
  traces_ = &traces;
  marks_ = &marks;
  Lexicon = lexicon;
  Text.clear();
  PieceCount = pieceCount;
  for (size_t i = 0; i < traces.size(); ++i) {
    CStroke& trace = *traces[i];
    trace.Composer->Lexicon = Lexicon;
    trace.CalcAdvPawWords(traces, marks, static_cast<int>(i), pieceCount);
  }
  CalcLinks();
  AddSinglePieceWords();
  BuildWordsFromLinks();
  AddLeftOverWords();
  wordStarts.clear();
  for (const WordSpan& span : Spans) {
    Text += span.Word + u" ";
    wordStarts.push_back(span.First);
  }
  traces_ = nullptr;
  marks_ = nullptr;
}

void CWordBuilder::CalcLinks() {
  const int n = traces_ != nullptr ? static_cast<int>(traces_->size()) : 0;
  for (int i = 0; i + 1 < n; ++i) {
    const CStroke& right = *TraceAt(i);
    const CStroke& left = *TraceAt(i + 1);
    // Writing runs right to left, so piece i lies to the right: if it starts at x 120 and the next
    // one ends at 100, the gap is 20.
    InsertLink(i, ClampToInt(int64_t{right.MinXFirst(0, -1, 0)} - left.MaxXFirst(0, -1, 0)));
  }
  if (!CheckLinkOrder()) platform::MessageBox(u"Links not in order");
}

void CWordBuilder::InsertLink(int piece, int gap) {
  const WordLink link{piece, gap};
  auto insertAt = [&](size_t position) { Links.insert(Links.begin() + static_cast<std::ptrdiff_t>(position), link); };
  if (Links.empty()) {
    insertAt(0);
    return;
  }
  // Into gaps 3, 7, 9 a gap of 5 goes like this: mid is 1, 5 is below 7, high becomes 0, and the
  // last comparison with 3 puts it at 1.
  size_t low = 0;
  size_t high = Links.size() - 1;
  while (high != low) {
    const size_t mid = low + (high - low) / 2;
    if (gap == Links[mid].Gap) {
      insertAt(mid + 1);
      return;
    }
    if (gap < Links[mid].Gap) {
      // With mid at low, mid - 1 would fall below low, and would wrap round for an unsigned index
      // of 0, so the place is settled here.
      if (mid == low) {
        insertAt(mid);
        return;
      }
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  insertAt(gap < Links[low].Gap ? low : low + 1);
}

bool CWordBuilder::CheckLinkOrder() const {
  for (size_t k = 1; k < Links.size(); ++k) {
    if (Links[k].Gap < Links[k - 1].Gap) return false;
  }
  return true;
}

// The index is also the rank of the gap, so comparing two indices tells which link is taken
// earlier, equal gaps included.
int CWordBuilder::LinkIndexOf(int piece) const {
  for (size_t k = 0; k < Links.size(); ++k) {
    if (Links[k].Piece == piece) return static_cast<int>(k);
  }
  return -1;
}

void CWordBuilder::AddSinglePieceWords() {
  const int n = traces_ != nullptr ? static_cast<int>(traces_->size()) : 0;
  for (int i = 0; i < n; ++i) {
    const std::u16string word = TraceAt(i)->Composer->FirstLexiconWord();
    if (word.size() > 1) Spans.push_back({i, i, word});
  }
}

void CWordBuilder::BuildWordsFromLinks() {
  for (size_t k = 0; k < Links.size(); ++k) {
    int first = 0;
    int last = 0;
    LinkRange(static_cast<int>(k), first, last);
    TryLinkRange(static_cast<int>(k), first, last);
  }
}

// Grows outwards from the link over neighbours of lower rank. If the links of pieces 1, 0 and 2
// have ranks 0, 1 and 2, link 1 starts as pieces 0 to 1, takes in piece 2 through rank 0 and stops
// at rank 2.
void CWordBuilder::LinkRange(int k, int& first, int& last) const {
  const int p = Links[static_cast<size_t>(k)].Piece;
  first = p;
  last = p + 1;
  for (int q = p - 1; q >= 0; --q) {
    const int link = LinkIndexOf(q);
    if (link == -1 || link >= k) break;
    first = q;
  }
  for (int q = p + 1;; ++q) {
    const int link = LinkIndexOf(q);
    if (link == -1 || link >= k) break;
    ++last;
  }
}

void CWordBuilder::TryLinkRange(int k, int first, int last) {
  while (!TryRangeAsWord(first, last)) {
    if (!ShrinkRange(k, first, last)) return;
  }
}

bool CWordBuilder::ShrinkRange(int k, int& first, int& last) const {
  const int p = Links[static_cast<size_t>(k)].Piece;
  int firstUnit = 1;
  int a = LinkIndexOf(first);
  int lastUnit = 1;
  int b = LinkIndexOf(last - 1);
  // A word already found at this end of the range counts as one unit, weighed by the link beyond
  // it: with first at 2, a span 2 to 4 gives a unit of 3 and the link of piece 4.
  for (const WordSpan& span : Spans) {
    if (span.First == first) {
      firstUnit = span.Last - span.First + 1;
      a = LinkIndexOf(span.Last);
      break;
    }
  }
  for (const WordSpan& span : Spans) {
    if (span.Last == last) {
      lastUnit = span.Last - span.First + 1;
      b = LinkIndexOf(span.First - 1);
      break;
    }
  }
  // A unit at either end of the writing has no link beyond it, so no gap to
  // weigh: the range does not shrink.
  if (a == -1 || b == -1) return false;
  const int gapA = Links[static_cast<size_t>(a)].Gap;
  const int gapB = Links[static_cast<size_t>(b)].Gap;
  if (gapA >= gapB && p >= first + firstUnit && k < a) {
    first += firstUnit;
    return true;
  }
  if (gapA < gapB && p < last - lastUnit && k < b) {
    last -= lastUnit;
    return true;
  }
  return false;
}

bool CWordBuilder::TryRangeAsWord(int first, int last) {
  const CStroke* before = TraceAt(first - 1);
  const CStroke* end = TraceAt(last);
  // A word never cuts through a connected piece.
  if ((first > 0 && before != nullptr && before->JoinedToNext != 0) || end == nullptr || end->JoinedToNext != 0) {
    return false;
  }
  CPawComposer word;
  word.Lexicon = Lexicon;
  word.JoinMode = 1;
  for (int i = first; i <= last;) {
    const CStroke* trace = TraceAt(i);
    if (trace == nullptr) return false;
    if (trace->JoinedToNext != 0 && i < last) {
      int runEnd = i;
      if (!CheckJoinedRun(i, last, word, runEnd)) return false;
      i = runEnd + 1;
      continue;
    }
    // A lone trace needs an accepted reading; raw results do not do here, unlike in
    // ComposeLeftOver.
    if (trace->Composer->Accepted.empty()) return false;
    word.AddCheckedPart(*trace);
    ++i;
  }
  word.Compose(traces_, first);
  if (word.Results.empty()) return false;
  word.FixLeadingHamza();
  word.KeepLexiconWords();
  if (word.Results.empty()) return false;
  AddWordSpan(word.Results[0], first, last);
  return true;
}

bool CWordBuilder::ComposeRun(int i, int e, CPawComposer& run) const {
  run.Lexicon = Lexicon;
  run.JoinMode = 1;
  for (int t = i; t <= e; ++t) {
    const CStroke* trace = TraceAt(t);
    // CalcAdvPawWords returns before its word check for joined traces, so the run is built from
    // their Results and not from Accepted.
    if (trace == nullptr || trace->Composer->Results.empty()) return false;
    run.AddStrokePart(*trace);
  }
  run.Compose(traces_, i);
  return true;
}

bool CWordBuilder::CheckJoinedRun(int i, int last, CPawComposer& word, int& runEnd) {
  // The run ends at the first trace not joined to the next: from 2, with 2 and 3 joined and 4 not,
  // runEnd is 4.
  int e = i + 1;
  while (e < last && TraceAt(e) != nullptr && TraceAt(e)->JoinedToNext != 0) ++e;
  if (e > last) e = last;
  runEnd = e;

  CPawComposer run;
  bool found = false;
  if (ComposeRun(i, e, run)) found = run.CheckWords(LexiconMode, 0, traces_, i, e, marks_);
  if (!found) {
    // Read in the other mode, the run may be a word the lexicon knows.
    for (int t = i; t <= e; ++t) TraceAt(t)->RerunWithToggledMode(*traces_, *marks_, t, PieceCount, 1);
    run.ClearResults();
    if (ComposeRun(i, e, run)) {
      found = run.CheckWords(LexiconMode != 0 ? 0 : 1, 0, traces_, i, e, marks_);
      // A second toggle gives each trace its former PieceMode back; the readings found stay in
      // run.
      for (int t = i; t <= e; ++t) TraceAt(t)->RerunWithToggledMode(*traces_, *marks_, t, PieceCount, 1);
    }
  }
  if (found) {
    // The whole run counts as one part, with the joined flag of its last trace, since that is
    // where the next part meets it.
    word.Parts.emplace_back(run.Accepted, run.AcceptedScores);
    word.JoinedFlags.push_back(TraceAt(e)->JoinedToNext);
  }
  return found;
}

void CWordBuilder::AddWordSpan(const std::u16string& word, int first, int last) {
  // Backwards, because erasing shifts the later spans. With spans 0-0, 1-1 and 4-4, a word over
  // 0-2 replaces the first two and goes before 4-4.
  for (size_t s = Spans.size(); s-- > 0;) {
    if (Spans[s].First >= first && Spans[s].Last <= last) Spans.erase(Spans.begin() + static_cast<std::ptrdiff_t>(s));
  }
  auto position = std::find_if(Spans.begin(), Spans.end(), [&](const WordSpan& span) { return span.First > last; });
  Spans.insert(position, WordSpan{first, last, word});
}

void CWordBuilder::AddLeftOverWords() {
  const int n = traces_ != nullptr ? static_cast<int>(traces_->size()) : 0;
  if (Spans.empty()) {
    ComposeLeftOver(0, 0, n - 1);
    return;
  }
  // From the last stretch to the first, so that the insert positions of the
  // stretches still to come stay where they were.
  ComposeLeftOver(static_cast<int>(Spans.size()), Spans.back().Last + 1, n - 1);
  // With 6 pieces and spans 1-2 and 4-4, the stretches are 5, then 3, then 0. Spans that touch
  // give a last below first, which ComposeLeftOver passes over; the same holds for a tail just
  // added.
  for (size_t s = Spans.size() - 1; s-- > 0;) {
    ComposeLeftOver(static_cast<int>(s) + 1, Spans[s].Last + 1, Spans[s + 1].First - 1);
  }
  ComposeLeftOver(0, 0, Spans.front().First - 1);
}

void CWordBuilder::ComposeLeftOver(int position, int first, int last) {
  if (last < first) return;
  CPawComposer word;
  word.Lexicon = Lexicon;
  word.JoinMode = 1;
  for (int t = first; t <= last; ++t) {
    CStroke* trace = TraceAt(t);
    if (trace == nullptr) continue;
    // A trace left in piece mode is turned to its other reading first, by a swap of buffers if
    // both hold results and by a new letter pass otherwise.
    if (trace->PieceMode != 0) trace->RerunOrSwap(*traces_, *marks_, t, PieceCount);
    word.AddStrokePart(*trace);
  }
  // A stretch none of whose traces has a reading is no word: composed, it
  // would give the empty text, which would then pass for one.
  if (word.Parts.empty()) return;
  word.Compose(traces_, first);
  word.FixLeadingHamza();
  // Unlike TryRangeAsWord, this does not call KeepLexiconWords: the first result of the
  // composition is taken as it comes.
  if (word.Results.empty() || word.Results[0].empty()) return;
  const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), Spans.size());
  Spans.insert(Spans.begin() + static_cast<std::ptrdiff_t>(at),
               WordSpan{first, last, CPawComposer::WithJunctionAinsRead(word.Results[0])});
}

}  // namespace sirwand
