// The model plan's text: which samples and prototypes the default models
// are built from, and the seeds.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/utf.h"
#include "tools/model_writers/source_words.h"
#include "tools/model_writers/model_plan.h"

namespace sirwand::synth {
namespace {

// Splits at the first dash: "5-9" gives First 5 and Last 9. A failed parse may already have set
// First, so callers must discard the range on false.
bool ParseSeedRange(std::string_view text, SeedRange* range) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  auto number = [](std::string_view t, uint64_t* v) {
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *v);
    // Requires the number to fill its whole text: "12x" stops at the x and is refused, as are an
    // empty side and a second dash.
    return ec == std::errc() && end == t.data() + t.size();
  };
  // A range of at most 10,000 seeds keeps a build bounded.
  return number(text.substr(0, dash), &range->First) && number(text.substr(dash + 1), &range->Last) &&
         range->First <= range->Last && range->Last - range->First < 10000;
}

// Reads one source word: "mark:NAME" sets only Mark, while "WORD@2" sets Word and FromUnit 2.
// Without an '@', FromUnit keeps its default of 0. The first '@' splits, so "a@1@2" fails because
// "1@2" is not a whole number.
bool ParseSource(std::string_view word, SampleSource* source) {
  if (word.substr(0, 5) == "mark:") {
    source->Mark = word.substr(5);
    return !source->Mark.empty();
  }
  std::string_view text = word;
  if (const size_t at = word.find('@'); at != std::string_view::npos) {
    text = word.substr(0, at);
    const std::string_view unit = word.substr(at + 1);
    const auto [end, ec] = std::from_chars(unit.data(), unit.data() + unit.size(), source->FromUnit);
    if (ec != std::errc() || end != unit.data() + unit.size() || source->FromUnit < 0 || source->FromUnit > 30)
      return false;
  }
  source->Word = platform::Utf8ToUtf16(text);
  // U+FFFD is the Unicode replacement character, so a word holding it is refused rather than used
  // as a letter.
  return !source->Word.empty() && source->Word.find(u'\uFFFD') == std::u16string::npos;
}

}  // namespace

// Works line by line, choosing by the first word before the colon. Lists are appended to, so
// parsing a second text adds to the first, whereas a later seeds line replaces the earlier range
// of its table. A failure keeps whatever earlier lines stored, and writes through error, which
// must not be null.
bool ModelPlan::Parse(std::string_view text, const std::string& fileName, std::string* error) {
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    *error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    // On a last line without a newline, find returns npos and min caps it at the text's size. The
    // position then moves past the end and stops the loop.
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // The comment is cut off before the colon is looked for, so a ':' inside a comment does not
    // count.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t colon = line.find(':');
    // With no colon, substr takes the whole line, which is how a seeds line gets its three words.
    // Blank and comment-only lines yield no words and are skipped.
    const std::vector<std::string_view> head = SplitWords(line.substr(0, colon));
    if (head.empty()) continue;
    // Handled before the missing-colon check because this kind must not have one, as in "seeds
    // marks 1-40".
    if (head[0] == "seeds") {
      SeedRange range;
      if (head.size() != 3 || colon != std::string_view::npos || !ParseSeedRange(head[2], &range))
        return fail("seeds needs a table and a range FIRST-LAST");
      if (head[1] == "marks") MarkSeeds = range;
      else if (head[1] == "segments") SegmentSeeds = range;
      else if (head[1] == "letters") LetterSeeds = range;
      else if (head[1] == "digits") DigitSeeds = range;
      else if (head[1] == "shapes") ShapeSeeds = range;
      else if (head[1] == "practice") PracticeSeeds = range;
      else return fail("unknown seed table '" + std::string(head[1]) + "'");
      continue;
    }
    if (colon == std::string_view::npos) return fail("missing ':'");
    const std::vector<std::string_view> tail = SplitWords(line.substr(colon + 1));
    if (tail.empty()) return fail("nothing after ':'");
    if (head[0] == "practice") {
      if (head.size() != 1) return fail("unexpected word before ':'");
      for (std::string_view w : tail) Practice.push_back(platform::Utf8ToUtf16(w));
      continue;
    }
    if (head[0] == "before" || head[0] == "after") {
      if (head.size() != 1) return fail("unexpected word before ':'");
      std::vector<std::u16string>& list = head[0] == "before" ? Before : After;
      for (std::string_view w : tail) list.push_back(platform::Utf8ToUtf16(w));
      continue;
    }
    if (head.size() != 2) return fail("a line needs its kind and one key or name before ':'");
    // These kinds share one form: a key before the colon and its sample sources after it. A key
    // given on two lines becomes two entries; they are not merged.
    if (head[0] == "marks" || head[0] == "segment" || head[0] == "letter" || head[0] == "digit") {
      SampleKey key;
      key.Key = platform::Utf8ToUtf16(head[1]);
      for (std::string_view w : tail) {
        SampleSource source;
        // On a marks line each word is the mark's name as it stands. The other kinds need the
        // "mark:" prefix to tell a mark from a word.
        if (head[0] == "marks") {
          source.Mark = w;
        } else if (!ParseSource(w, &source)) {
          return fail("bad sample source '" + std::string(w) + "' (WORD, WORD@UNIT or mark:NAME)");
        }
        key.Sources.push_back(std::move(source));
      }
      // The enclosing test has admitted just four kinds, so the final branch can only be "digit".
      // A kind added to that test needs its own branch here.
      std::vector<SampleKey>& list = head[0] == "marks"     ? Marks
                                     : head[0] == "segment" ? Segments
                                     : head[0] == "letter"  ? Letters
                                                            : Digits;
      list.push_back(std::move(key));
    } else if (head[0] == "start" || head[0] == "end" || head[0] == "isolated") {
      ShapeEntry entry;
      entry.Kind = head[0] == "start" ? ShapeKind::kStart : head[0] == "end" ? ShapeKind::kEnd : ShapeKind::kIsolated;
      entry.Name = platform::Utf8ToUtf16(head[1]);
      for (std::string_view w : tail) entry.Letters.push_back(platform::Utf8ToUtf16(w));
      Shapes.push_back(std::move(entry));
    } else {
      return fail("unknown line kind '" + std::string(head[0]) + "'");
    }
  }
  // Checked after the last line because these lists may appear anywhere in the plan. Line number 0
  // in the message shows that it concerns the whole file.
  if (Before.empty() || After.empty()) {
    lineNumber = 0;
    return fail("the plan needs 'before' and 'after' letters");
  }
  return true;
}

// Reads the bytes unchanged; the carriage returns of CRLF files are dropped later, when SplitWords
// treats them as blanks.
bool ModelPlan::ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, path, error);
}

}  // namespace sirwand::synth
