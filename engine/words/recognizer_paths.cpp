// The recogniser's two paths to a text: the word builder over the pieces,
// and the piece composer over the whole writing.

#include <string>

#include "engine/core/word_recognizer.h"
#include "engine/words/paw_composer.h"
#include "engine/words/word_builder.h"

namespace sirwand {
namespace {

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void LogResults(std::vector<WeighedCandidate>* log, const std::u16string& stage,
                const std::vector<std::u16string>& texts, const std::vector<float>& scores) {
  if (log == nullptr) return;
  for (size_t k = 0; k < texts.size() && k < scores.size(); ++k) log->push_back({stage, texts[k], scores[k]});
}

}  // namespace

bool CWordRecognizer::RecognizeByPieces(std::u16string& out, int pieces) {
  CWordBuilder builder;
  builder.LexiconMode = 1;
  builder.BuildWords(Strokes, WordStarts, Lexicon, Marks, pieces);
  if (CandidateLog != nullptr) {
    for (size_t i = 0; i < Strokes.size(); ++i) {
      const CPawComposer& composer = *Strokes[i]->Composer;
      LogResults(CandidateLog, Ascii("piece " + std::to_string(i) + " accepted"), composer.Accepted,
                 composer.AcceptedScores);
    }
    for (const WordSpan& span : builder.Spans) {
      CandidateLog->push_back(
          {Ascii("word of pieces " + std::to_string(span.First) + "-" + std::to_string(span.Last)), span.Word});
    }
  }
  std::u16string text = builder.Text;
  while (!text.empty() && text.back() == u' ') text.pop_back();
  // One word is the answer. An empty text is none: the other path, when
  // asked for, gets its turn.
  if (text.empty() || !HasNoBlank(text)) return false;
  out = text;
  MarkWords();
  return true;
}

bool CWordRecognizer::RecognizeByLexicon(std::u16string& out) {
  int count = 0;
  CPawComposer first;
  first.ComposeWord(Strokes, Lexicon, 0, count);
  LogResults(CandidateLog, u"whole word, pass 0", first.Results, first.ResultScores);
  if (first.ListCandidates(0, out)) return true;
  CPawComposer second;
  second.ComposeWord(Strokes, Lexicon, 1, count);
  LogResults(CandidateLog, u"whole word, pass 1", second.Results, second.ResultScores);
  return second.ListCandidates(0, out);
}

}  // namespace sirwand
