#pragma once

// A writing recognised as the recognition server answers a word request:
// its traces go into an ink buffer, the intake takes them line by line, and
// every line is recognised as one word. The server and the tools both call
// this, so they can never disagree on the text of the same traces.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ink_buffer.h"
#include "engine/core/point.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

// One trace of a writing as a word request carries it.
struct WritingTrace {
  uint32_t DownTick = 0;
  uint32_t UpTick = 0;
  std::vector<CPoint> Points;
};

// Every trace a record of the buffer, with its pen ticks, in order (a trace
// without points too, as the request carries it).
void FillInkBuffer(const std::vector<WritingTrace>& traces, CInkBuffer& ink);

// The words of the lines in writing order, each followed by one blank, with
// the trailing white space removed: a line that gives no word still adds
// its blank. The recogniser is cleared before and after every line.
// pieceMode and retry are the request's two options.
std::u16string RecognizeWriting(CWordRecognizer& recognizer, CInkBuffer& ink, int pieceMode, int retry);

}  // namespace sirwand
