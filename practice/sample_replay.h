#pragma once

// The stored samples of the practice words and their replay: which sample
// of the word shown comes first and next, and the replay of one sample
// point by point (its traces, then its marks), a step per timer tick.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/point.h"
#include "engine/core/stroke.h"
#include "engine/words/word_sample.h"
#include "platform/screen_types.h"

namespace sirwand::practice {

// Index of a word among the practice words, -1 when it is none of them.
int FindWordIndex(std::u16string_view word);

// Walks the samples of the word shown.
class SampleCursor {
 public:
  explicit SampleCursor(const WordSampleList& samples) : samples_(samples) {}

  // The word's first sample (after the samples of the words before it), or
  // none when the word is no practice word or the archive is short of it.
  const CWord* First(std::u16string_view word);
  // The sample after the one shown last, back to the word's first after its
  // last one; none as above.
  const CWord* Next(std::u16string_view word);
  int32_t Index() const { return index_; }

 private:
  const WordSampleList& samples_;
  int32_t index_ = -1;
};

// One replayed item: a trace or a mark of a sample (not owned).
struct ReplayItem {
  const CStroke* Trace = nullptr;
  const CDiacretic* Mark = nullptr;
  const std::vector<CPoint>& Points() const;
  // Drawn whole, or up to a point index.
  void Draw(platform::HDC dc, int last) const;
};

// The replay of a sample.
class Replay {
 public:
  enum class Step { kDrew, kNextItem, kFinished };

  // The sample's traces, then its marks; no sample leaves the list empty.
  void Fill(const CWord* sample);
  void Clear();
  // Back to the first item, before its first point.
  void Start();
  // Stops: no item, no point.
  void Stop();

  // One timer tick: draws the next point in `dc` (a short line at an item's
  // first point), or moves to the next item (the caller pauses), or ends
  // after the last point of the last item. An empty list ends at once.
  Step Advance(platform::HDC dc);
  // What has been replayed so far: the items before the current one whole,
  // the current one up to its current point.
  void Paint(platform::HDC dc) const;

  bool Running() const { return item_ >= 0; }
  int32_t Item() const { return item_; }
  int32_t Point() const { return point_; }
  const std::vector<ReplayItem>& Items() const { return items_; }

 private:
  std::vector<ReplayItem> items_;
  int32_t item_ = -1;
  int32_t point_ = -1;
};

}  // namespace sirwand::practice
