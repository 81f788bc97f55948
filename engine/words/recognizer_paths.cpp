// The recogniser's two paths to a text: the word builder over the pieces,
// and the piece composer over the whole writing.

#include "engine/core/word_recognizer.h"
#include "engine/words/paw_composer.h"
#include "engine/words/word_builder.h"

namespace sirwand {

bool CWordRecognizer::RecognizeByPieces(std::u16string& out, int pieces) {
  CWordBuilder builder;
  builder.LexiconMode = 1;
  builder.BuildWords(Strokes, WordStarts, Lexicon, Marks, pieces);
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
  if (first.ListCandidates(0, out)) return true;
  CPawComposer second;
  second.ComposeWord(Strokes, Lexicon, 1, count);
  return second.ListCandidates(0, out);
}

}  // namespace sirwand
