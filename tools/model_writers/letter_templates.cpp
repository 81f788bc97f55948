/*
 * Turns line-based template text into three tables, for bodies, marks and letters, and looks
 * entries up in them. Each line is cut at '#', split at its first ':' into a head and a tail, and
 * handled by the kind that the head's first word names. Bodies and marks enter their tables as
 * they are read, while letters wait until the whole text has been read, because they refer to the
 * other two by name. The first fault ends the parse, and what was stored before it stays. Lookups
 * return pointers to vectors inside the tables, so they live no longer than the LetterTemplates
 * object.
 */
#include "tools/model_writers/letter_templates.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/utf.h"
#include "tools/model_writers/source_words.h"

namespace sirwand::synth {
namespace {

// Templates are drawn at the screen's scale: anything farther out than this
// is a typing error, and the bound keeps every later product small.
constexpr double kMaxCoordinate = 200;
// The error texts below spell these limits out as 200 and 100, so a change here needs the same
// change there.
constexpr size_t kMaxPoints = 200;
constexpr double kMaxWeight = 100;

// Indexed by the LetterForm value, so the order must match the enum; FormName and ParseForm both
// rely on it.
constexpr std::string_view kForms[kFormCount] = {"isolated", "initial", "medial", "final"};

// The number must fill the whole text: "12" and "-7" pass, while "", "+5", "1.5" and "12a" fail.
// The value is written only on success.
bool ParseNumber(std::string_view text, double* value) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (std::abs(v) > kMaxCoordinate) return false;
  *value = v;
  return true;
}

// Splits at the first comma, so "10,-20" gives x 10 and y -20, and "1,2,3" fails because "2,3" is
// not a number.
bool ParsePoint(std::string_view word, TemplatePoint* point) {
  const size_t comma = word.find(',');
  if (comma == std::string_view::npos) return false;
  return ParseNumber(word.substr(0, comma), &point->x) && ParseNumber(word.substr(comma + 1), &point->y);
}

bool ParseForm(std::string_view word, LetterForm* form) {
  for (int f = 0; f < kFormCount; ++f) {
    if (word == kForms[f]) {
      *form = static_cast<LetterForm>(f);
      return true;
    }
  }
  return false;
}

// "*3" gives a weight; anything else is not a weight.
bool ParseWeight(std::string_view word, double* weight, bool* isWeight) {
  *isWeight = !word.empty() && word[0] == '*';
  // A word that is no weight still counts as success; the caller tells the cases apart by
  // isWeight, and the weight keeps the value it had.
  if (!*isWeight) return true;
  int v = 0;
  const auto [end, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < 1 || v > kMaxWeight) return false;
  *weight = v;
  return true;
}

// Commas, '*' and '/' are excluded, so a point, a weight or a trace separator can never pass for a
// name.
bool IsName(std::string_view word) {
  if (word.empty() || word.size() > 32) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The head of a body or mark line: name, optional variant, optional weight.
bool ParseHead(const std::vector<std::string_view>& words, size_t from, std::string* variant, double* weight,
               std::string* why) {
  // Variant and weight may come in either order. A second plain word is refused because the
  // variant is already filled, while a later weight replaces an earlier one.
  for (size_t i = from; i < words.size(); ++i) {
    bool isWeight = false;
    if (!ParseWeight(words[i], weight, &isWeight)) {
      *why = "weight must be *1 to *100: " + std::string(words[i]);
      return false;
    }
    if (isWeight) continue;
    if (!variant->empty() || !IsName(words[i])) {
      *why = "unexpected word before ':': " + std::string(words[i]);
      return false;
    }
    *variant = words[i];
  }
  return true;
}

bool ParsePath(const std::vector<std::string_view>& words, std::vector<TemplatePoint>* path, std::string* why) {
  for (std::string_view w : words) {
    TemplatePoint p;
    if (!ParsePoint(w, &p)) {
      *why = "bad point '" + std::string(w) + "' (x,y: whole numbers within +-200)";
      return false;
    }
    path->push_back(p);
  }
  if (path->empty()) {
    *why = "a pen path needs at least one point";
    return false;
  }
  if (path->size() > kMaxPoints) {
    *why = "a pen path holds at most 200 points";
    return false;
  }
  return true;
}

}  // namespace

std::string_view FormName(LetterForm form) { return kForms[static_cast<int>(form)]; }

// Adds to the tables instead of replacing them, so a letter can also use bodies and marks from a
// text parsed earlier, and a repeated name gains another variant.
bool LetterTemplates::Parse(std::string_view text, const std::string& fileName, std::string* error) {
  struct PendingLetter {
    int Line;
    std::u16string Letter;
    LetterForm Form;
    LetterVariant Variant;
  };
  std::vector<PendingLetter> pending;
  int lineNumber = 0;
  auto fail = [&](int line, const std::string& why) {
    *error = fileName + ":" + std::to_string(line) + ": " + why;
    return false;
  };

  size_t pos = 0;
  while (pos <= text.size()) {
    // On the last line find gives npos, which min turns into the end of the text. For "ab\ncd" the
    // lines are [0,2) and [3,5).
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t colon = line.find(':');
    // Without a colon, substr takes the whole line. A blank or comment-only line then has no words
    // and is skipped, while words without a colon are refused below.
    const std::vector<std::string_view> head = SplitWords(line.substr(0, colon));
    if (head.empty()) {
      if (colon != std::string_view::npos) return fail(lineNumber, "':' without a line kind");
      if (end == text.size()) break;
      continue;
    }
    if (colon == std::string_view::npos) return fail(lineNumber, "missing ':' after the line's head");
    const std::vector<std::string_view> tail = SplitWords(line.substr(colon + 1));
    std::string why;
    if (head[0] == "mark") {
      if (head.size() < 2 || !IsName(head[1])) return fail(lineNumber, "mark needs a name (a-z, 0-9, _)");
      MarkVariant mark;
      if (!ParseHead(head, 2, &mark.Variant, &mark.Weight, &why)) return fail(lineNumber, why);
      std::vector<std::string_view> trace;
      // Runs one step past the last word so that the end closes the final trace just as "/" does.
      // "0,0 5,5 / 9,9" gives paths of two points and one point; an empty tail or a "/" at either
      // end gives an empty path, which ParsePath refuses.
      for (size_t i = 0; i <= tail.size(); ++i) {
        if (i < tail.size() && tail[i] != "/") {
          trace.push_back(tail[i]);
          continue;
        }
        std::vector<TemplatePoint> path;
        if (!ParsePath(trace, &path, &why)) return fail(lineNumber, why);
        mark.Traces.push_back(std::move(path));
        trace.clear();
      }
      marks_[std::string(head[1])].push_back(std::move(mark));
    } else if (head[0] == "body") {
      LetterForm form;
      if (head.size() < 3 || !IsName(head[1])) return fail(lineNumber, "body needs a name and a form");
      if (!ParseForm(head[2], &form))
        return fail(lineNumber, "unknown form '" + std::string(head[2]) + "' (isolated, initial, medial, final)");
      BodyVariant body;
      if (!ParseHead(head, 3, &body.Variant, &body.Weight, &why)) return fail(lineNumber, why);
      if (!ParsePath(tail, &body.Path, &why)) return fail(lineNumber, why);
      if (body.Path.size() < 2) return fail(lineNumber, "a body needs at least two points");
      bodies_[std::string(head[1])][static_cast<int>(form)].push_back(std::move(body));
    } else if (head[0] == "letter") {
      PendingLetter letter{lineNumber, {}, LetterForm::kIsolated, {}};
      if (head.size() < 3) return fail(lineNumber, "letter needs the letter and a form");
      letter.Letter = platform::Utf8ToUtf16(head[1]);
      // The size counts UTF-16 units. U+FFFD is the Unicode replacement character, which stands
      // for undecodable bytes, so it must not become a key.
      if (letter.Letter.empty() || letter.Letter.size() > 2 || letter.Letter.find(u'\uFFFD') != std::u16string::npos)
        return fail(lineNumber, "a letter is one or two characters (lam-alef)");
      if (!ParseForm(head[2], &letter.Form))
        return fail(lineNumber, "unknown form '" + std::string(head[2]) + "' (isolated, initial, medial, final)");
      // A letter line takes a weight but no variant name. ParseHead accepts one, so it is caught
      // here, where `why` is still empty and the fallback message applies.
      std::string unused;
      if (!ParseHead(head, 3, &unused, &letter.Variant.Weight, &why) || !unused.empty())
        return fail(lineNumber, why.empty() ? "unexpected word before ':'" : why);
      if (tail.empty() || !IsName(tail[0])) return fail(lineNumber, "letter needs a body name after ':'");
      letter.Variant.Body = tail[0];
      // After the body name come pairs of mark name and centre: two marks make a tail of 5 words,
      // and 5 - 1 is even.
      if ((tail.size() - 1) % 2 != 0) return fail(lineNumber, "each mark needs a name and a centre x,y");
      for (size_t i = 1; i + 1 < tail.size(); i += 2) {
        PlacedMark mark{std::string(tail[i]), {}};
        if (!IsName(tail[i])) return fail(lineNumber, "bad mark name '" + std::string(tail[i]) + "'");
        if (!ParsePoint(tail[i + 1], &mark.Centre))
          return fail(lineNumber, "bad mark centre '" + std::string(tail[i + 1]) + "'");
        letter.Variant.Marks.push_back(std::move(mark));
      }
      pending.push_back(std::move(letter));
    } else {
      return fail(lineNumber, "unknown line kind '" + std::string(head[0]) + "' (mark, body, letter)");
    }
    if (end == text.size()) break;
  }

  // Letters may name bodies and marks defined anywhere in the file.
  for (PendingLetter& letter : pending) {
    // The body must exist in the letter's own form; one drawn only as initial does not serve a
    // medial letter.
    const auto body = bodies_.find(letter.Variant.Body);
    if (body == bodies_.end() || body->second[static_cast<int>(letter.Form)].empty())
      return fail(letter.Line, "no body '" + letter.Variant.Body + "' in the " +
                                   std::string(FormName(letter.Form)) + " form");
    for (const PlacedMark& mark : letter.Variant.Marks)
      if (marks_.find(mark.Mark) == marks_.end()) return fail(letter.Line, "no mark '" + mark.Mark + "'");
    letters_[letter.Letter][static_cast<int>(letter.Form)].push_back(std::move(letter.Variant));
  }
  return true;
}

bool LetterTemplates::ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, path, error);
}

// An entry holds an array of all four forms once any one is added, so a known name can still have
// an empty form; that too gives null.
const std::vector<BodyVariant>* LetterTemplates::Body(const std::string& name, LetterForm form) const {
  const auto it = bodies_.find(name);
  if (it == bodies_.end() || it->second[static_cast<int>(form)].empty()) return nullptr;
  return &it->second[static_cast<int>(form)];
}

const std::vector<MarkVariant>* LetterTemplates::Mark(const std::string& name) const {
  const auto it = marks_.find(name);
  return it == marks_.end() ? nullptr : &it->second;
}

const std::vector<LetterVariant>* LetterTemplates::Letter(std::u16string_view letter, LetterForm form) const {
  const auto it = letters_.find(std::u16string(letter));
  if (it == letters_.end() || it->second[static_cast<int>(form)].empty()) return nullptr;
  return &it->second[static_cast<int>(form)];
}

// Follows the map's order, ascending by UTF-16 units, and lists a letter once however many forms
// it has.
std::vector<std::u16string> LetterTemplates::Letters() const {
  std::vector<std::u16string> out;
  for (const auto& [letter, forms] : letters_) out.push_back(letter);
  return out;
}

}  // namespace sirwand::synth
