/*
 * Turns RTF bytes into paragraphs of formatted runs in one forward pass. The main loop splits the
 * input into braces, control words and plain bytes. Braces save and restore the character state on
 * a fixed stack, control words change the state, and text passes through AddChar, which drops what
 * is skipped and files the rest under the current formatting. The paragraph list is never empty,
 * so its last entry can always be written to.
 */
#include "setupwizard/rtf_document.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/code_page.h"

namespace sirwand::setupwizard {
namespace {

// Each stored group level has its own copy, so a closing brace brings back the outer values, the
// skip flag included.
struct CharState {
  bool bold = false;
  int32_t half_points = 24;
  bool skip = false;         // inside a destination that is not text
  int32_t fallback = 1;      // \ucN: characters that stand in for a \u
};

// Held once for the whole document, not per group: an alignment set inside braces stays in force
// after they close, until \pard or another setting.
struct ParaState {
  RtfAlign align = RtfAlign::kLeft;
  bool right_to_left = false;
};

// Destinations whose contents are not part of the text.
constexpr std::array<std::string_view, 12> kSkipped = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",
                                                       "header",  "footer",   "object",     "listtable",
                                                       "listoverridetable", "generator", "themedata"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) { doc_.paragraphs.emplace_back(); }

  RtfDocument Run() {
    while (at_ < in_.size()) {
      const char c = in_[at_];
      if (c == '{') {
        ++at_;
        Push();
      } else if (c == '}') {
        ++at_;
        Pop();
      } else if (c == '\\') {
        ++at_;
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        // A bare line break in the file is only layout; \par or an escaped break ends a paragraph.
        ++at_;
      } else {
        ++at_;
        AddByte(static_cast<uint8_t>(c));
      }
    }
    // A last paragraph without \par is kept when it holds text.
    if (doc_.paragraphs.size() > 1 && doc_.paragraphs.back().runs.empty()) doc_.paragraphs.pop_back();
    return std::move(doc_);
  }

 private:
  // The top level is 0, so 63 nested groups get a copy of their own. Deeper ones are only counted
  // in overflow_, which Pop uses up first so that braces still pair correctly.
  void Push() {
    if (depth_ + 1 < kMaxRtfDepth) {
      stack_[depth_ + 1] = stack_[depth_];
      ++depth_;
    } else {
      ++overflow_;
    }
    group_start_ = true;
  }
  void Pop() {
    if (overflow_ > 0) {
      --overflow_;
    } else if (depth_ > 0) {
      --depth_;
    }
    // An extra '}' at the top is ignored.
    group_start_ = false;
  }
  CharState& Char() { return stack_[depth_]; }

  void AddChar(char16_t unit) {
    if (Char().skip) return;
    if (pending_fallback_ > 0) {
      --pending_fallback_;
      return;
    }
    RtfParagraph& paragraph = doc_.paragraphs.back();
    // Repeated for each character because a last paragraph may end without reaching NewParagraph.
    paragraph.align = para_.align;
    paragraph.right_to_left = para_.right_to_left;
    // A new run starts only when the weight or size differs from the last run's; equal neighbours
    // merge, even across groups.
    if (paragraph.runs.empty() || paragraph.runs.back().bold != Char().bold ||
        paragraph.runs.back().half_points != Char().half_points) {
      paragraph.runs.push_back({u"", Char().bold, Char().half_points});
    }
    paragraph.runs.back().text.push_back(unit);
  }
  void AddByte(uint8_t byte) { AddChar(Cp1256ToUnicodeChar(byte)); }

  void NewParagraph() {
    if (Char().skip) return;
    pending_fallback_ = 0;
    RtfParagraph& done = doc_.paragraphs.back();
    done.align = para_.align;
    done.right_to_left = para_.right_to_left;
    doc_.paragraphs.emplace_back();
  }

  // Reads an optional signed number after a control word, clamped to 32 bits.
  bool Number(int64_t* value) {
    bool negative = false;
    // Works on a copy of the position: without a digit nothing is consumed, so a lone "-" after a
    // word remains text.
    size_t p = at_;
    if (p < in_.size() && in_[p] == '-') {
      negative = true;
      ++p;
    }
    if (p >= in_.size() || !IsDigit(in_[p])) return false;
    int64_t n = 0;
    while (p < in_.size() && IsDigit(in_[p])) {
      // The cap on every digit keeps n * 10 from overflowing, yet lies beyond 32 bits, so a huge
      // number still ends at the 32-bit limit.
      n = std::min<int64_t>(n * 10 + (in_[p] - '0'), int64_t{1} << 40);
      ++p;
    }
    at_ = p;
    n = negative ? -n : n;
    *value = std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return true;
  }

  void ControlWord() {
    const bool first_in_group = group_start_;
    group_start_ = false;
    if (at_ >= in_.size()) return;
    const char c = in_[at_];
    if (!IsLetter(c)) {
      ++at_;
      ControlSymbol(c, first_in_group);
      return;
    }
    // A word takes at most 32 letters; any further ones are read as text.
    const size_t start = at_;
    while (at_ < in_.size() && IsLetter(in_[at_]) && at_ - start < 32) ++at_;
    const std::string_view word = in_.substr(start, at_ - start);
    int64_t value = 0;
    const bool has_value = Number(&value);
    // One space ends a control word and belongs to it.
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;
    Apply(word, has_value, value, first_in_group);
  }

  void ControlSymbol(char c, bool first_in_group) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        AddByte(static_cast<uint8_t>(c));
        break;
      case '~':
        AddChar(u'\u00A0');
        break;
      case '\'': {
        // Two hexadecimal digits; a cut-off or broken escape gives nothing.
        if (at_ + 2 > in_.size()) {
          at_ = in_.size();
          return;
        }
        const int high = HexValue(in_[at_]), low = HexValue(in_[at_ + 1]);
        if (high < 0 || low < 0) return;
        at_ += 2;
        // For example, \'c7 gives 12 * 16 + 7 = 199, which is then decoded like a plain byte.
        AddByte(static_cast<uint8_t>(high * 16 + low));
        break;
      }
      case '*':
        if (first_in_group) Char().skip = true;
        break;
      case '\r':
      case '\n':
        NewParagraph();
        break;
      default:
        break;  // \- and the like: nothing to show
    }
  }

  void Apply(std::string_view word, bool has_value, int64_t value, bool first_in_group) {
    CharState& state = Char();
    if (first_in_group && std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end()) {
      state.skip = true;
      return;
    }
    if (word == "par") {
      NewParagraph();
    } else if (word == "pard") {
      // Resets alignment and direction only; bold and size stay until \plain or their own words.
      para_ = ParaState{};
    } else if (word == "ql") {
      para_.align = RtfAlign::kLeft;
    } else if (word == "qr") {
      para_.align = RtfAlign::kRight;
    } else if (word == "qc") {
      para_.align = RtfAlign::kCenter;
    } else if (word == "qj") {
      para_.align = RtfAlign::kJustify;
    } else if (word == "rtlpar") {
      para_.right_to_left = true;
    } else if (word == "ltrpar") {
      para_.right_to_left = false;
    } else if (word == "b") {
      // \b and \b1 turn bold on, \b0 turns it off.
      state.bold = !has_value || value != 0;
    } else if (word == "fs") {
      // \fs0 becomes 8, \fs99999 becomes 144, and \fs without a number gives 24, which is 12
      // points.
      state.half_points = static_cast<int32_t>(std::clamp<int64_t>(has_value ? value : 24, kMinRtfHalfPoints,
                                                                   kMaxRtfHalfPoints));
    } else if (word == "plain") {
      state.bold = false;
      state.half_points = 24;
    } else if (word == "uc") {
      state.fallback = static_cast<int32_t>(std::clamp<int64_t>(has_value ? value : 1, 0, 8));
    } else if (word == "u" && has_value) {
      // A 16-bit signed value; anything outside that range is not a character.
      if (value < -32768 || value > 65535) {
        AddChar(u'\uFFFD');
      } else {
        AddChar(static_cast<char16_t>(value < 0 ? value + 65536 : value));
      }
      pending_fallback_ = state.skip ? 0 : state.fallback;
    } else if (word == "line") {
      AddChar(u'\n');
    } else if (word == "tab") {
      AddChar(u'\t');
    } else if (word == "bin" && has_value) {
      // Binary data: passed over, never past the end.
      at_ += static_cast<size_t>(std::clamp<int64_t>(value, 0, static_cast<int64_t>(in_.size() - at_)));
    }
  }

  std::string_view in_;
  size_t at_ = 0;
  RtfDocument doc_;
  std::array<CharState, kMaxRtfDepth> stack_{};
  int depth_ = 0;
  int64_t overflow_ = 0;
  ParaState para_;
  int32_t pending_fallback_ = 0;
  bool group_start_ = false;
};

}  // namespace

std::u16string RtfParagraph::Text() const {
  std::u16string text;
  for (const RtfRun& run : runs) text += run.text;
  return text;
}

// The result holds its own text, so the bytes need to last only for this call.
RtfDocument ParseRtf(std::string_view bytes) { return Reader(bytes).Run(); }

}  // namespace sirwand::setupwizard
