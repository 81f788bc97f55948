#pragma once

// The server's letter and digit modes: one isolated stroke per request. A
// nearest-sample search over the letter or digit table, a chain of shape
// tests that corrects what the search found, and a decision table that
// composes a letter from its main stroke and a mark stroke written after it.
//
// The recogniser lives as long as the server. Its texts carry over from one
// request to the next: the input method sends 'm', then 's', then 't' for one
// letter, and the server learns the main letter only through the reply text
// the previous request left here.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/char_table.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CCharRecognizer {
 public:
  // Features compared per sample; the sixteenth float of a sample is unused.
  static constexpr int kComparedFeatures = 15;

  CCharRecognizer() = default;
  virtual ~CCharRecognizer() = default;
  CCharRecognizer(const CCharRecognizer&) = delete;
  CCharRecognizer& operator=(const CCharRecognizer&) = delete;

  // "\Windows\VlmrRcgnChar.bin" and "\Windows\VlmrRcgnNum.bin"; a missing
  // file leaves its table empty.
  void LoadCharModels();

  // Request 'm': the main stroke (features computed) read as a letter or a
  // mark; the reply text becomes that reading.
  void RecognizeMainStroke();
  // Requests 's' and 't': features, position code and reading of the second
  // or third stroke.
  void RecognizeSecondStroke();
  void RecognizeThirdStroke();
  // The reply text (the letter so far) with the second stroke's reading; true
  // when a letter was formed, the reply text then being that letter.
  bool ComposeLetter();
  // The same with the third stroke.
  bool ComposeThirdStroke();
  // The reply text begins with lam-alef or with tah: a third stroke may follow.
  bool NeedsThirdStroke() const;
  // Request 'n'.
  void RecognizeDigit();

  // The correction chain, applied in place to text, with the tests of stroke.
  void RefineStrokeLetter(std::u16string& text, CStroke& stroke);

  // Nearest-sample searches. Each sets BestDistance and writes its result
  // (BestKey, or the stroke reading for marks). A table without samples
  // gives the empty text: a missing model must not let the previous
  // request's reading be typed again.
  void FindNearestLetterKey();
  void FindNearestMarkKey(int which);
  void FindNearestDigitKey();
  float StrokeDistance(const CStroke& sample, const CStroke& stroke) const;

  CCharTable LetterTable;
  CCharTable DigitTable;
  std::u16string ReplyText;
  std::u16string StrokeReading;
  std::u16string MainLetter;
  std::u16string BestKey;
  // The strokes of the current request; the server creates and deletes them.
  CStroke* Main = nullptr;
  CStroke* Second = nullptr;
  CStroke* Third = nullptr;
  float BestDistance = -1.0f;
  int32_t SecondPosition = 0;
  int32_t ThirdPosition = 0;
  // The last stroke read as "-" ran from right to left.
  bool DashLeftward = false;

 private:
  // The nearest key of table to stroke; "" when the table has no sample.
  std::u16string FindNearestKey(CCharTable& table, const CStroke& stroke);
  // Reading and position of a mark stroke written after the main stroke.
  void RecognizeMarkStroke(CStroke* stroke, int which, int32_t& position);
  // An alef takes a mark written to its left only when the mark stays close.
  bool AlefAcceptsMark(const CStroke& mark) const;
  // The decision table; `formed` false when no row matches.
  std::u16string ComposeWith(const std::u16string& reading, int32_t position, bool& formed) const;
};

}  // namespace sirwand
