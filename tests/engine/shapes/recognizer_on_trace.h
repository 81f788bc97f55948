#pragma once

// A word recogniser whose current trace is a test polyline, for the rules
// that work on the recogniser's current trace.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/point.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "tests/support/trace_builder.h"

namespace sirwand::testkit {

class RecognizerOnTrace {
 public:
  explicit RecognizerOnTrace(std::vector<CPoint> points) : trace_(MakeStroke(std::move(points))) {
    recognizer.CurrentStroke = trace_.get();
  }
  RecognizerOnTrace(const RecognizerOnTrace&) = delete;
  RecognizerOnTrace& operator=(const RecognizerOnTrace&) = delete;
  ~RecognizerOnTrace() { recognizer.CurrentStroke = nullptr; }

  CStroke& trace() { return *trace_; }
  void AddMark(std::unique_ptr<CDiacretic> mark) { recognizer.Marks.push_back(std::move(mark)); }

  CWordRecognizer recognizer;

 private:
  std::unique_ptr<CStroke> trace_;
};

}  // namespace sirwand::testkit
