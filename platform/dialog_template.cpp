/*
 * Reads the text form of a dialog into a DialogTemplate, one line at a time. ParseDialogTemplate
 * cuts the text at newlines, and a Line walks over each piece with a cursor that its methods move
 * forward. The first word decides what the line holds; control lines go on to KindOf and
 * ParseControl. Parsing stops at the first line that does not fit, and a dialog line with the size
 * must have been seen by the end.
 */
#include "platform/dialog_template.h"

#include <charconv>

#include "platform/utf.h"

namespace sirwand::platform {
namespace {

// Dialog units beyond this are no dialog of a 240-pixel screen.
constexpr int32_t kMaxUnits = 10000;
// Counted in UTF-8 bytes after escapes are resolved, so \n counts as one.
constexpr size_t kMaxTextBytes = 4096;

// Holds a view, not a copy, so the template text must outlive it. A failed read may leave the
// cursor moved; the callers then give up on the line.
class Line {
 public:
  explicit Line(std::string_view text) : text_(text) {}

  // "#" starts a comment only where a new word could start; inside a word or a quoted text it is
  // an ordinary character.
  bool AtEnd() {
    SkipSpace();
    return pos_ >= text_.size() || text_[pos_] == '#';
  }
  // A quote ends a word as a space does, so 20"label" reads as 20 and then a text. At a quote or
  // the line's end the word is empty and the result false.
  bool Word(std::string* word) {
    SkipSpace();
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '"') ++pos_;
    *word = std::string(text_.substr(start, pos_ - start));
    return !word->empty();
  }
  bool Number(int32_t* value, int32_t low, int32_t high) {
    std::string word;
    if (!Word(&word)) return false;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    // The whole word has to be a number in range: "12x" stops short of the end and fails, and so
    // does "+5", as from_chars takes no plus sign.
    if (error != std::errc() || end != word.data() + word.size() || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
  }
  bool Quoted(std::u16string* value) {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    ++pos_;
    std::string bytes;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ >= text_.size()) return false;
        const char escaped = text_[pos_++];
        c = escaped == 'n' ? '\n' : escaped;
      }
      if (bytes.size() >= kMaxTextBytes) return false;
      bytes.push_back(c);
    }
    if (pos_ >= text_.size()) return false;
    ++pos_;
    *value = Utf8ToUtf16(bytes);
    return true;
  }
  bool PeekQuote() {
    SkipSpace();
    return pos_ < text_.size() && text_[pos_] == '"';
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

bool KindOf(const std::string& word, ControlKind* kind) {
  struct Name {
    const char* name;
    ControlKind kind;
  };
  static constexpr Name kNames[] = {{"static", ControlKind::kStatic},     {"button", ControlKind::kButton},
                                    {"checkbox", ControlKind::kCheckBox}, {"groupbox", ControlKind::kGroupBox},
                                    {"bitmap", ControlKind::kBitmap},     {"slider", ControlKind::kSlider}};
  for (const auto& entry : kNames) {
    if (word == entry.name) {
      *kind = entry.kind;
      return true;
    }
  }
  return false;
}

bool ParseControl(Line& line, ControlKind kind, ControlTemplate* control) {
  control->kind = kind;
  int32_t id = 0;
  if (!line.Number(&id, 0, 0xFFFF) || !line.Number(&control->x, -kMaxUnits, kMaxUnits) ||
      !line.Number(&control->y, -kMaxUnits, kMaxUnits) || !line.Number(&control->width, 0, kMaxUnits) ||
      !line.Number(&control->height, 0, kMaxUnits)) {
    return false;
  }
  control->id = static_cast<uint32_t>(id);
  while (!line.PeekQuote()) {
    std::string flag;
    // Without a quoted text the line runs out here and the control is refused, so even an empty
    // text must be written as "".
    if (!line.Word(&flag)) return false;
    if (flag == "left") {
      // Clears both, whereas center and right leave each other alone, so "center right" sets both
      // flags.
      control->right = control->center = false;
    } else if (flag == "center") {
      control->center = true;
    } else if (flag == "right") {
      control->right = true;
    } else if (flag == "multiline") {
      control->multiline = true;
    } else if (flag == "hidden") {
      control->hidden = true;
    } else {
      return false;
    }
  }
  return line.Quoted(&control->text);
}

}  // namespace

// Starts from a default template; after a failure *out keeps what the earlier lines filled in.
bool ParseDialogTemplate(std::string_view text, DialogTemplate* out, std::string* error) {
  *out = DialogTemplate{};
  bool sized = false;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    Line line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.AtEnd()) continue;
    std::string word;
    line.Word(&word);
    bool good = true;
    ControlKind kind;
    if (word == "dialog") {
      good = line.Number(&out->width, 1, kMaxUnits) && line.Number(&out->height, 1, kMaxUnits);
      sized = good;
    } else if (word == "caption") {
      good = line.Quoted(&out->caption);
    } else if (word == "font") {
      good = line.Number(&out->font_points, 1, 72);
    } else if (word == "options") {
      while (good && !line.AtEnd()) {
        std::string option;
        good = line.Word(&option);
        if (option == "ok-button") {
          out->ok_button = true;
        } else if (option == "full-screen") {
          out->full_screen = true;
        } else {
          good = false;
        }
      }
    } else if (KindOf(word, &kind)) {
      ControlTemplate control;
      good = out->controls.size() < kMaxTemplateControls && ParseControl(line, kind, &control);
      if (good) out->controls.push_back(std::move(control));
    } else {
      good = false;
    }
    // Leftover words spoil a line that otherwise parsed, such as a third number after dialog; a
    // trailing comment does not.
    if (good && !line.AtEnd()) good = false;
    if (!good) {
      *error = "line " + std::to_string(number) + ": not understood";
      return false;
    }
  }
  if (!sized) {
    *error = "no dialog line with the size";
    return false;
  }
  return true;
}

}  // namespace sirwand::platform
