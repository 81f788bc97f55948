/*
 * Finds a practice word's stored samples in one flat list and plays a sample back point by point.
 * The list runs word after word, so a word's place is the sum of the sample counts before it. Fill
 * borrows the sample's traces and marks, Start rewinds, and repeated Advance calls move item_ and
 * point_, which Paint reads to redraw the same progress.
 */
#include "practice/sample_replay.h"

#include "platform/drawing.h"
#include "practice/practice_words.h"

namespace sirwand::practice {

int FindWordIndex(std::u16string_view word) {
  const auto words = PracticeWords();
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].Text == word) return static_cast<int>(i);
  }
  return -1;
}

const CWord* SampleCursor::First(std::u16string_view word) {
  const int w = FindWordIndex(word);
  if (w < 0) return nullptr;
  const auto words = PracticeWords();
  int32_t first = 0;
  // With counts 2, 3 and 1 ahead of it, a fourth word starts at index 6.
  for (int i = 0; i < w; ++i) first += words[static_cast<size_t>(i)].Samples;
  index_ = first;
  if (static_cast<size_t>(index_) >= samples_.size()) return nullptr;
  return samples_[static_cast<size_t>(index_)].get();
}

const CWord* SampleCursor::Next(std::u16string_view word) {
  const int w = FindWordIndex(word);
  if (w < 0) return nullptr;
  const auto words = PracticeWords();
  int32_t first = 0;
  for (int i = 0; i < w; ++i) first += words[static_cast<size_t>(i)].Samples;
  // With first 6 and three samples, last is 8: the cursor goes 6, 7, 8, then back to 6 through
  // First.
  const int32_t last = first + words[static_cast<size_t>(w)].Samples - 1;
  // A cursor still on another word's samples starts this word afresh.
  if (index_ < first || index_ >= last) return First(word);
  ++index_;
  if (static_cast<size_t>(index_) >= samples_.size()) return nullptr;
  return samples_[static_cast<size_t>(index_)].get();
}

const std::vector<CPoint>& ReplayItem::Points() const { return Trace != nullptr ? Trace->Points : Mark->Points; }

void ReplayItem::Draw(platform::HDC dc, int last) const {
  if (Trace != nullptr) {
    Trace->Draw(dc, 0, 0, last);
  } else {
    Mark->Draw(dc, 0, last);
  }
}

// The items are bare pointers into the sample, which must outlive them. The position is left
// alone, so Start has to follow before a replay.
void Replay::Fill(const CWord* sample) {
  items_.clear();
  if (sample == nullptr) return;
  for (const auto& trace : sample->Traces) {
    if (trace) items_.push_back({trace.get(), nullptr});
  }
  for (const auto& mark : sample->WordMarks) {
    if (mark) items_.push_back({nullptr, mark.get()});
  }
}

void Replay::Clear() { items_.clear(); }

void Replay::Start() {
  item_ = 0;
  point_ = -1;
}

void Replay::Stop() {
  item_ = -1;
  point_ = -1;
}

Replay::Step Replay::Advance(platform::HDC dc) {
  // Nothing to replay (no sample, or one without traces and marks).
  if (item_ < 0 || static_cast<size_t>(item_) >= items_.size()) return Step::kFinished;
  const std::vector<CPoint>& points = items_[static_cast<size_t>(item_)].Points();
  // Adding 1 before the cast turns -1 into 0, so an item without points is passed over.
  if (static_cast<size_t>(point_ + 1) >= points.size()) {
    if (static_cast<size_t>(item_ + 1) >= items_.size()) return Step::kFinished;
    ++item_;
    point_ = -1;
    return Step::kNextItem;
  }
  ++point_;
  const CPoint& p = points[static_cast<size_t>(point_)];
  if (point_ == 0) {
    platform::MoveToEx(dc, p.x - 1, p.y - 1, nullptr);
    platform::LineTo(dc, p.x + 1, p.y + 1);
  } else {
    const CPoint& before = points[static_cast<size_t>(point_ - 1)];
    platform::MoveToEx(dc, before.x, before.y, nullptr);
    platform::LineTo(dc, p.x, p.y);
  }
  return Step::kDrew;
}

void Replay::Paint(platform::HDC dc) const {
  if (item_ < 0) return;
  const auto current = static_cast<size_t>(item_);
  for (size_t i = 0; i < items_.size() && i < current; ++i) items_[i].Draw(dc, -1);
  // Draw takes -1 as the whole item, so an item not yet begun is skipped here; otherwise it would
  // appear complete.
  if (current < items_.size() && point_ >= 0) items_[current].Draw(dc, point_);
}

}  // namespace sirwand::practice
