#pragma once

// The word builder of the piece path: it groups the written pieces (the
// main traces, right to left) into words. Pieces of one word lie close
// together and words are further apart, so it measures the gap between
// each piece and the next, takes the pieces the lexicon knows as words of
// their own, grows candidate words around the smallest gaps first and keeps
// those the lexicon accepts, and composes whatever is left over into words
// of their own. Its text holds every word followed by one blank.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/stroke.h"

namespace sirwand {

class CLexicon;
class CPawComposer;

// The link between piece Piece and piece Piece + 1: the smallest x of the
// first minus the largest x of the second (negative when they overlap).
struct WordLink {
  int32_t Piece = 0;
  int32_t Gap = 0;
};

// A word made of the pieces First..Last.
struct WordSpan {
  int32_t First = 0;
  int32_t Last = 0;
  std::u16string Word;
};

class CWordBuilder {
 public:
  CWordBuilder() = default;
  CWordBuilder(const CWordBuilder&) = delete;
  CWordBuilder& operator=(const CWordBuilder&) = delete;
  virtual ~CWordBuilder() = default;

  // The whole builder: every trace's own pass, the links, single-piece
  // words, words grown from the links, left-over words; wordStarts gets the
  // first piece of every word.
  void BuildWords(StrokeList& traces, std::vector<int32_t>& wordStarts, CLexicon* lexicon, MarkList& marks,
                  int pieceCount);

  void CalcLinks();
  // Into Links by ascending gap; an equal gap goes after the equal entry
  // that the search meets.
  void InsertLink(int piece, int gap);
  // Every gap at least the one before it.
  bool CheckLinkOrder() const;
  void AddSinglePieceWords();
  void BuildWordsFromLinks();
  void AddLeftOverWords();
  // The pieces joined to link k by links taken before it.
  void LinkRange(int k, int& first, int& last) const;
  // The range as a word, shrunk unit by unit until it is one or cannot
  // shrink.
  void TryLinkRange(int k, int first, int last);
  bool TryRangeAsWord(int first, int last);
  // Drops the unit (a span or a single piece) at the end with the wider
  // gap, while link k stays inside the range.
  bool ShrinkRange(int k, int& first, int& last) const;
  // The joined run of traces from i (up to last) as one part of word: found
  // is whether the lexicon accepts it; runEnd gets its last trace.
  bool CheckJoinedRun(int i, int last, CPawComposer& word, int& runEnd);
  void AddWordSpan(const std::u16string& word, int first, int last);
  void ComposeLeftOver(int position, int first, int last);

  // Position in Links of the link of piece q; -1 for none (the last piece).
  int LinkIndexOf(int piece) const;

  std::u16string Text;
  CLexicon* Lexicon = nullptr;
  std::vector<WordLink> Links;
  std::vector<WordSpan> Spans;
  int32_t LexiconMode = 0;
  int32_t PieceCount = 0;

 private:
  CStroke* TraceAt(int i) const;
  // The run's traces' results as parts of a new composer, composed; false
  // when one of them has no result.
  bool ComposeRun(int i, int e, CPawComposer& run) const;

  // The traces and marks of the current BuildWords call.
  StrokeList* traces_ = nullptr;
  MarkList* marks_ = nullptr;
};

}  // namespace sirwand
