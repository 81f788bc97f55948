// The word request's recognition, line by line.

#include "engine/core/word_request.h"

namespace sirwand {

void FillInkBuffer(const std::vector<WritingTrace>& traces, CInkBuffer& ink) {
  for (const WritingTrace& trace : traces) {
    ink.PenDown(0, trace.DownTick);
    for (const CPoint& p : trace.Points) AppendInkPoint(ink.Current(), p.x, p.y);
    ink.PenUp(0, trace.UpTick);
  }
}

std::u16string RecognizeWriting(CWordRecognizer& recognizer, CInkBuffer& ink, int pieceMode, int retry) {
  recognizer.ClearAll(0);
  std::u16string reply;
  // Restart 0 resumes at the record that ended the previous line, so ClearAll(0) must leave the
  // intake cursor alone or the same line would come back forever.
  while (recognizer.AddStrokes(ink, 0) != 0) {
    std::u16string word;
    recognizer.Recognize(word, pieceMode, retry);
    reply += word;
    reply += u' ';
    recognizer.ClearAll(0);
  }
  // Only the end is trimmed: lines giving "ab", nothing and "cd" keep two blanks between the
  // words.
  while (!reply.empty() && (reply.back() == u' ' || reply.back() == u'\t' || reply.back() == u'\n' ||
                            reply.back() == u'\r')) {
    reply.pop_back();
  }
  return reply;
}

}  // namespace sirwand
