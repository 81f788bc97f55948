/*
 * Counts right and wrong readings as they come in and prints the counts as a text report. Add
 * raises the totals at once, so a rate can be asked for between two calls, and files a wrong
 * reading under its pair of written and read text. Print changes nothing: the groups come out in
 * the key order of their maps, while the confusions are copied out and sorted by frequency.
 */
#include "tools/eval/eval_tally.h"

#include <algorithm>
#include <vector>

#include "platform/utf.h"

namespace sirwand::eval_tool {

void Tally::Add(const std::string& setting, int letters, const std::u16string& written, const std::u16string& read) {
  const bool right = read == written;
  // Indexing the maps creates a zero count for a length or setting met for the first time.
  for (Count* count : {&overall_, &byLength_[letters], &bySetting_[setting]}) {
    ++count->Total;
    if (right) ++count->Right;
  }
  if (right) return;
  ++confusions_[{written, read}];
  // The comparison goes place by place, so a missing or extra letter would shift all places after
  // it. With equal lengths, "abc" read as "abd" adds one to the pair (c, d) alone.
  if (read.size() == written.size()) {
    for (size_t i = 0; i < read.size(); ++i)
      if (read[i] != written[i]) ++letterConfusions_[{written.substr(i, 1), read.substr(i, 1)}];
  }
}

namespace {

using Confusions = std::map<std::pair<std::u16string, std::u16string>, int>;

void PrintConfusions(std::FILE* out, const char* title, const Confusions& confusions, int most) {
  std::vector<std::pair<int, std::pair<std::u16string, std::u16string>>> sorted;
  for (const auto& [pair, n] : confusions) sorted.push_back({n, pair});
  // The most frequent first; equal counts in the order of their texts, so
  // that two runs print the same report.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(out, "%s (written -> read):\n", title);
  // A limit of 0 prints the title and no pair.
  for (size_t i = 0; i < sorted.size() && static_cast<int>(i) < most; ++i) {
    const auto& [n, pair] = sorted[i];
    const std::string read = pair.second.empty() ? "(nothing)" : platform::Utf16ToUtf8(pair.second);
    std::fprintf(out, "  %4d  %s -> %s\n", n, platform::Utf16ToUtf8(pair.first).c_str(), read.c_str());
  }
}

void Line(std::FILE* out, const std::string& label, const Count& count) {
  std::fprintf(out, "  %-10s %6.1f%%  (%d of %d)\n", label.c_str(), 100.0 * count.Rate(), count.Right, count.Total);
}

}  // namespace

void Tally::Print(std::FILE* out, int confusions) const {
  std::fprintf(out, "top-1 %.1f%% (%d of %d)\n", 100.0 * overall_.Rate(), overall_.Right, overall_.Total);
  std::fprintf(out, "by length:\n");
  for (const auto& [letters, count] : byLength_) Line(out, std::to_string(letters), count);
  std::fprintf(out, "by setting:\n");
  for (const auto& [setting, count] : bySetting_) Line(out, setting, count);
  PrintConfusions(out, "most frequent confusions", confusions_, confusions);
  PrintConfusions(out, "most frequent letter confusions", letterConfusions_, confusions);
}

}  // namespace sirwand::eval_tool
