/*
 * Parses ink text in one forward pass: cuts it into lines, splits each line into tokens, and turns
 * these into two times and a list of points. The file reader loads the whole file into memory and
 * hands it to the same parser, putting the path before any parse error. Tokens are views into the
 * caller's text, while the finished traces hold only numbers, so the text need not outlive the
 * call.
 */
#include "tools/model_writers/ink_file.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace sirwand {
namespace {

// Counting '\r' as space lets CRLF lines parse; '\n' is absent because lines are already cut
// there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A whole token as a decimal integer within [low, high].
template <class T>
bool ParseNumber(std::string_view token, T low, T high, T* out) {
  if (token.empty()) return false;
  // 64 bits hold both the signed and the unsigned ranges used here, so 4294967296 fails the range
  // check instead of wrapping to 0.
  int64_t value = 0;
  const char* end = token.data() + token.size();
  const auto result = std::from_chars(token.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return false;
  if (value < static_cast<int64_t>(low) || value > static_cast<int64_t>(high)) return false;
  *out = static_cast<T>(value);
  return true;
}

bool ParsePoint(std::string_view token, CPoint* out) {
  // Splits at the first comma only: "3,4,5" leaves "4,5" for y, which fails because the number
  // must fill its token.
  const size_t comma = token.find(',');
  if (comma == std::string_view::npos) return false;
  constexpr int32_t kLow = std::numeric_limits<int16_t>::min();
  constexpr int32_t kHigh = std::numeric_limits<int16_t>::max();
  return ParseNumber<int32_t>(token.substr(0, comma), kLow, kHigh, &out->x) &&
         ParseNumber<int32_t>(token.substr(comma + 1), kLow, kHigh, &out->y);
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

}  // namespace

bool ParseInkText(std::string_view text, std::vector<InkFileTrace>* traces, std::string* error) {
  traces->clear();
  // A byte order mark left in place would stick to the first token and make its number fail.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;

    auto fail = [&](const std::string& what) {
      *error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    // Two times alone are enough, so a trace may have no points.
    if (tokens.size() < 2) return fail("expected a pen-down and a pen-up time before the points");
    InkFileTrace trace;
    trace.Line = lineNumber;
    constexpr uint32_t kMaxTick = std::numeric_limits<uint32_t>::max();
    if (!ParseNumber<uint32_t>(tokens[0], 0, kMaxTick, &trace.DownTick)) {
      return fail("bad pen-down time '" + std::string(tokens[0]) + "'");
    }
    if (!ParseNumber<uint32_t>(tokens[1], 0, kMaxTick, &trace.UpTick)) {
      return fail("bad pen-up time '" + std::string(tokens[1]) + "'");
    }
    for (size_t k = 2; k < tokens.size(); ++k) {
      CPoint p;
      if (!ParsePoint(tokens[k], &p)) {
        return fail("bad point '" + std::string(tokens[k]) +
                    "' (expected x,y with both in -32768..32767)");
      }
      trace.Points.push_back(p);
    }
    // Reached only once every token has parsed, so a bad line never leaves a partial trace.
    traces->push_back(std::move(trace));
  }
  return true;
}

bool ReadInkFile(const std::string& path, std::vector<InkFileTrace>* traces, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  // Only this call clears `traces`; a failed open or read leaves the caller's old ones.
  if (!ParseInkText(contents.str(), traces, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace sirwand
