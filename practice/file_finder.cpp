/*
 * Lists the plain files of one device folder whose names fit a wildcard pattern. FindFile does all
 * the disk work and leaves a sorted list of names; FindNextFile and GetFilePath only move and read
 * an index into that list. A caller therefore runs FindFile first, then FindNextFile before it
 * asks for each path.
 */
#include "practice/file_finder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/device_folder.h"
#include "platform/utf.h"

namespace sirwand::practice {
namespace {

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  // Iterative matching with one back-up point for the last '*': linear in
  // practice and never recursive, whatever the pattern.
  size_t n = 0, p = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // The last '*' swallows one more character and the rest of the pattern is tried again: for
      // "abab" and "*ab" the first "ab" uses up the pattern with name left over, so matching
      // resumes at 1, then at 2, where it succeeds.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool CFileFinder::FindFile(std::u16string_view pattern) {
  Close();
  const size_t slash = pattern.find_last_of(u'\\');
  folder_ = slash == std::u16string_view::npos ? std::u16string() : std::u16string(pattern.substr(0, slash));
  const std::u16string_view name_pattern =
      slash == std::u16string_view::npos ? pattern : pattern.substr(slash + 1);
  const auto folder = platform::ResolveDevicePath(folder_.empty() ? std::u16string_view(u"\\") : folder_);
  if (!folder) return false;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A link could lead out of the device folder: only plain files count.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::u16string name = platform::Utf8ToUtf16(it->path().filename().string());
    if (MatchesPattern(name, name_pattern)) names_.push_back(name);
  }
  std::sort(names_.begin(), names_.end());
  return !names_.empty();
}

bool CFileFinder::FindNextFile() {
  if (next_ < names_.size()) ++next_;
  return next_ < names_.size();
}

std::u16string CFileFinder::GetFilePath() const {
  // Before the first FindNextFile the index is 0 and no match is current, so the path is empty.
  if (next_ == 0 || next_ > names_.size()) return {};
  return folder_ + u"\\" + names_[next_ - 1];
}

void CFileFinder::Close() {
  names_.clear();
  next_ = 0;
}

}  // namespace sirwand::practice
