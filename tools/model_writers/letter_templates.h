#pragma once

// Letter-form ink templates: the pen paths of letter bodies in their written
// forms, the marks written after them, and for every letter and form which
// body it uses and where its marks go. The text format is described in
// models/letters/README.md; the parser refuses anything it does not know
// with the file name and line.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::synth {

// A template point in pixels at the nominal size, y growing downward.
struct TemplatePoint {
  double x = 0;
  double y = 0;
};

enum class LetterForm { kIsolated = 0, kInitial = 1, kMedial = 2, kFinal = 3 };
inline constexpr int kFormCount = 4;

std::string_view FormName(LetterForm form);

// One way of writing a body or a mark; the weight says how often it is chosen
// against the other variants of the same name.
struct BodyVariant {
  std::string Variant;
  double Weight = 1;
  std::vector<TemplatePoint> Path;
};

struct MarkVariant {
  std::string Variant;
  double Weight = 1;
  std::vector<std::vector<TemplatePoint>> Traces;  // one or more pen paths
};

struct PlacedMark {
  std::string Mark;
  TemplatePoint Centre;
};

// One way of writing a letter in one form: a body and its marks.
struct LetterVariant {
  std::string Body;
  double Weight = 1;
  std::vector<PlacedMark> Marks;
};

class LetterTemplates {
 public:
  // Parses template text; `fileName` names the source in error messages
  // ("letters.txt:12: ..."). False with `error` set on the first fault.
  bool Parse(std::string_view text, const std::string& fileName, std::string* error);
  bool ReadFile(const std::string& path, std::string* error);

  // Null when there is no such body form, mark or letter form.
  const std::vector<BodyVariant>* Body(const std::string& name, LetterForm form) const;
  const std::vector<MarkVariant>* Mark(const std::string& name) const;
  const std::vector<LetterVariant>* Letter(std::u16string_view letter, LetterForm form) const;

  // The letters (one or two units: lam-alef) that have a template.
  std::vector<std::u16string> Letters() const;

 private:
  std::map<std::string, std::array<std::vector<BodyVariant>, kFormCount>> bodies_;
  std::map<std::string, std::vector<MarkVariant>> marks_;
  std::map<std::u16string, std::array<std::vector<LetterVariant>, kFormCount>> letters_;
};

}  // namespace sirwand::synth
