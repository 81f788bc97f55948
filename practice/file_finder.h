#pragma once

// A file search over one device path pattern ("\Windows\VrBidi??.dll": '?'
// one character, '*' any run, compared without regard to case), in name
// order. Only plain files that lie in the pattern's own folder match; a
// pattern whose folder leaves the device folder matches nothing.

#include <string>
#include <string_view>
#include <vector>

namespace sirwand::practice {

class CFileFinder {
 public:
  CFileFinder() = default;
  virtual ~CFileFinder() { Close(); }
  CFileFinder(const CFileFinder&) = delete;
  CFileFinder& operator=(const CFileFinder&) = delete;

  // Starts a search; true when anything matched (nothing is current yet).
  bool FindFile(std::u16string_view pattern);
  // Makes the next match current; true while another one follows.
  bool FindNextFile();
  // The folder part of the pattern, a backslash and the current match's name.
  std::u16string GetFilePath() const;
  void Close();

 private:
  std::u16string folder_;
  std::vector<std::u16string> names_;
  size_t next_ = 0;  // index of the match after the current one
};

// Whether a file name matches a pattern of '?' and '*', case aside (ASCII).
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace sirwand::practice
