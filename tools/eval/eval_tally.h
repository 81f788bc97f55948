#pragma once

// Top-1 counts of an evaluation: overall, by a group (word length, setting)
// and the confusions (written -> read), printed as a short report.

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace sirwand::eval_tool {

struct Count {
  int Right = 0;
  int Total = 0;
  double Rate() const { return Total == 0 ? 0.0 : static_cast<double>(Right) / Total; }
};

class Tally {
 public:
  // One recognition: its groups (empty for none) and whether it read right.
  void Add(const std::string& setting, int letters, const std::u16string& written, const std::u16string& read);

  const Count& Overall() const { return overall_; }
  const std::map<std::string, Count>& BySetting() const { return bySetting_; }

  // The report: overall, by length, by setting, the `confusions` most
  // frequent confusions of whole texts and of letters (in the readings as
  // long as the written word, place by place).
  void Print(std::FILE* out, int confusions) const;

 private:
  Count overall_;
  std::map<int, Count> byLength_;
  std::map<std::string, Count> bySetting_;
  std::map<std::pair<std::u16string, std::u16string>, int> confusions_;
  // Letter by letter, for readings as long as the written word.
  std::map<std::pair<std::u16string, std::u16string>, int> letterConfusions_;
};

}  // namespace sirwand::eval_tool
