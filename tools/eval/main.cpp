// sirwand-eval: how well the default models read synthesised handwriting.
//
//   sirwand-eval [--device DIR] [--words FILE] [--count N] [--seed S]
//                [--quality best|middle|fast|all] [--min-letters A] [--max-letters B]
//                [--confusions K] [--floor RATE] [--mode word|letter|digit]
//
// Word mode (the default) draws N words (default 1000; 0 takes every word)
// from the word list FILE, else from the lexicon of the device folder's
// Windows folder, kept to A to B letters (default 2 to 7); writes each in
// the hand of its own seed (S, S+1, ...), seeds that no default model was
// built from; and recognises it as sirwand-recognize does, at each setting
// asked for (default all three). Letter mode writes every letter alone and
// sends its strokes to the server's letter recogniser as the input method
// does (main stroke, then the second and third strokes); digit mode writes
// each digit as one stroke. Each letter or digit is written N times (default
// 20), one hand each. The report: top-1 overall, by length, by setting, and
// the most frequent confusions. A progress line goes to standard error.
//
// Exit status: 0; 1 when a model file, the templates or the word list
// cannot be read, or the list holds no word of the lengths asked for; 2 for a usage error; 3 when the top-1 rate lies below
// --floor (a guard against regressions in the tests).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/word_recognizer.h"
#include "engine/core/word_request.h"
#include "platform/device_folder.h"
#include "platform/utf.h"
#include "server/char_recognizer.h"
#include "tools/eval/eval_tally.h"
#include "tools/eval/eval_words.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"
#include "tools/model_writers/model_plan.h"
#include "tools/recognize/recognize_models.h"

namespace {

using namespace sirwand;

struct Options {
  std::string Mode = "word";
  std::string WordFile;
  size_t Count = 0;
  bool CountGiven = false;
  uint64_t Seed = 100000;
  std::vector<std::string> Settings = {"best", "middle", "fast"};
  int MinLetters = 2;
  int MaxLetters = 7;
  int Confusions = 15;
  double Floor = -1.0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-eval [--device DIR] [--words FILE] [--count N] [--seed S]\n"
               "                    [--quality best|middle|fast|all] [--min-letters A] [--max-letters B]\n"
               "                    [--confusions K] [--floor RATE] [--mode word|letter|digit]\n");
  return 2;
}

bool Number(const char* text, long long lo, long long hi, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && value >= lo && value <= hi;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--device") {
      if (setenv("SIRWAND_DEVICE", value, 1) != 0) return std::nullopt;
    } else if (arg == "--words") {
      o.WordFile = value;
    } else if (arg == "--count" && Number(value, 0, 10000000, n)) {
      o.Count = static_cast<size_t>(n);
      o.CountGiven = true;
    } else if (arg == "--seed" && Number(value, 0, 1LL << 62, n)) {
      o.Seed = static_cast<uint64_t>(n);
    } else if (arg == "--quality") {
      const std::string q = value;
      if (q == "all") o.Settings = {"best", "middle", "fast"};
      else if (q == "best" || q == "middle" || q == "fast") o.Settings = {q};
      else return std::nullopt;
    } else if (arg == "--min-letters" && Number(value, 1, 50, n)) {
      o.MinLetters = static_cast<int>(n);
    } else if (arg == "--max-letters" && Number(value, 1, 50, n)) {
      o.MaxLetters = static_cast<int>(n);
    } else if (arg == "--confusions" && Number(value, 0, 1000, n)) {
      o.Confusions = static_cast<int>(n);
    } else if (arg == "--floor") {
      char* end = nullptr;
      o.Floor = std::strtod(value, &end);
      if (end == value || *end != '\0' || o.Floor < 0.0 || o.Floor > 1.0) return std::nullopt;
    } else if (arg == "--mode") {
      o.Mode = value;
      if (o.Mode != "word" && o.Mode != "letter" && o.Mode != "digit") return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (o.MinLetters > o.MaxLetters) return std::nullopt;
  if (!o.CountGiven) o.Count = o.Mode == "word" ? 1000 : 20;
  return o;
}

// Request options of each setting, as sirwand-recognize sets them.
void SettingOptions(const std::string& setting, int& pieceMode, int& retry) {
  pieceMode = setting == "best" ? 1 : 0;
  retry = setting == "fast" ? 0 : 1;
}

void Progress(size_t done, size_t total, const eval_tool::Tally& tally) {
  std::fprintf(stderr, "\r%zu of %zu written, top-1 so far %.1f%%   ", done, total, 100.0 * tally.Overall().Rate());
  std::fflush(stderr);
}

// The hands of the evaluation must be none of the models' own.
bool SeedsUnseen(const synth::ModelPlan& plan, uint64_t first, uint64_t last, std::string& error) {
  for (const synth::SeedRange& r : {plan.MarkSeeds, plan.SegmentSeeds, plan.LetterSeeds, plan.DigitSeeds,
                                    plan.ShapeSeeds, plan.PracticeSeeds}) {
    if (first <= r.Last && r.First <= last) {
      error = "seeds " + std::to_string(first) + "-" + std::to_string(last) + " overlap the model seeds " +
              std::to_string(r.First) + "-" + std::to_string(r.Last);
      return false;
    }
  }
  return true;
}

int EvaluateWords(const Options& o, const synth::LetterTemplates& templates, eval_tool::Tally& tally) {
  std::vector<std::u16string> words;
  std::string error;
  const bool read = o.WordFile.empty()
                        ? eval_tool::ReadLexiconWords(platform::DeviceRoot() / "Windows", words, error)
                        : eval_tool::ReadWordList(o.WordFile, words, error);
  if (!read) {
    std::fprintf(stderr, "sirwand-eval: %s\n", error.c_str());
    return 1;
  }
  words = eval_tool::Draw(eval_tool::KeepLengths(words, o.MinLetters, o.MaxLetters), o.Count, o.Seed);
  // A rate over no word would say nothing, and pass any floor or none.
  if (words.empty()) {
    std::fprintf(stderr, "sirwand-eval: no word of %d to %d letters to write\n", o.MinLetters, o.MaxLetters);
    return 1;
  }
  recognize_tool::Models models;
  if (!recognize_tool::LoadModels(models, error)) {
    std::fprintf(stderr, "sirwand-eval: %s\n", error.c_str());
    return 1;
  }
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &models.Start, &models.Isolated, &models.End, &models.Marks, &models.Segments);
  recognizer.Lexicon = &models.Lexicon;
  for (size_t i = 0; i < words.size(); ++i) {
    synth::SynthWord word;
    if (!synth::SynthesizeWord(templates, words[i], o.Seed + i, &word, &error)) {
      std::fprintf(stderr, "\nsirwand-eval: %s: %s\n", platform::Utf16ToUtf8(words[i]).c_str(), error.c_str());
      return 1;
    }
    std::vector<WritingTrace> traces;
    for (const synth::SynthTrace& t : word.Traces) traces.push_back({t.DownTick, t.UpTick, t.Points});
    for (const std::string& setting : o.Settings) {
      int pieceMode = 0, retry = 0;
      SettingOptions(setting, pieceMode, retry);
      CInkBuffer ink;
      FillInkBuffer(traces, ink);
      tally.Add(setting, static_cast<int>(words[i].size()), words[i],
                RecognizeWriting(recognizer, ink, pieceMode, retry));
    }
    Progress(i + 1, words.size(), tally);
  }
  std::fprintf(stderr, "\n");
  return 0;
}

// The letters people write alone in letter mode, and the digits.
constexpr std::u16string_view kLetters =
    u"\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636\u0637\u0638"
    u"\u0639\u063A\u0641\u0642\u0643\u0644\u0645\u0646\u0647\u0648\u064A\u0621\u0629\u0649";
constexpr std::u16string_view kDigits = u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";

int EvaluateStrokes(const Options& o, const synth::LetterTemplates& templates, eval_tool::Tally& tally) {
  CCharRecognizer recognizer;
  recognizer.LoadCharModels();
  const bool digits = o.Mode == "digit";
  const std::u16string_view items = digits ? kDigits : kLetters;
  const size_t total = items.size() * o.Count;
  size_t done = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    const std::u16string item(1, items[k]);
    // A digit is read as its Western key.
    const std::u16string expected = digits ? std::u16string(1, static_cast<char16_t>(u'0' + k)) : item;
    for (size_t h = 0; h < o.Count; ++h, ++done) {
      synth::SynthWord word;
      std::string error;
      if (!synth::SynthesizeWord(templates, item, o.Seed + h, &word, &error)) {
        std::fprintf(stderr, "\nsirwand-eval: %s: %s\n", platform::Utf16ToUtf8(item).c_str(), error.c_str());
        return 1;
      }
      std::vector<std::unique_ptr<CStroke>> strokes;
      for (const synth::SynthTrace& t : word.Traces) strokes.push_back(std::make_unique<CStroke>(t.Points));
      if (strokes.empty()) continue;
      strokes[0]->ComputeFeatures();
      recognizer.Main = strokes[0].get();
      if (digits) {
        recognizer.RecognizeDigit();
      } else {
        recognizer.RecognizeMainStroke();
        // The input method sends each further stroke with the main one; a
        // stroke that forms no letter replaces the reply with its reading.
        if (strokes.size() > 1) {
          recognizer.Second = strokes[1].get();
          recognizer.RecognizeSecondStroke();
          const bool formed = recognizer.ComposeLetter();
          if (!formed) recognizer.ReplyText = recognizer.StrokeReading;
          recognizer.Second = nullptr;
          if (formed && strokes.size() > 2 && recognizer.NeedsThirdStroke()) {
            recognizer.Third = strokes[2].get();
            recognizer.RecognizeThirdStroke();
            if (!recognizer.ComposeThirdStroke()) recognizer.ReplyText = recognizer.StrokeReading;
            recognizer.Third = nullptr;
          }
        }
      }
      recognizer.Main = nullptr;
      tally.Add(o.Mode, 1, expected, recognizer.ReplyText);
      Progress(done + 1, total, tally);
    }
  }
  std::fprintf(stderr, "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) return Usage();
  std::string error;
  synth::LetterTemplates templates;
  synth::ModelPlan plan;
  if (!templates.ReadFile(SIRWAND_LETTER_TEMPLATES, &error) || !plan.ReadFile(SIRWAND_MODEL_PLAN, &error)) {
    std::fprintf(stderr, "sirwand-eval: %s\n", error.c_str());
    return 1;
  }
  const uint64_t hands = options->Mode == "word" ? std::max<size_t>(options->Count, 1) : options->Count;
  if (!SeedsUnseen(plan, options->Seed, options->Seed + (hands == 0 ? 0 : hands - 1), error)) {
    std::fprintf(stderr, "sirwand-eval: %s\n", error.c_str());
    return 2;
  }
  eval_tool::Tally tally;
  const int status = options->Mode == "word" ? EvaluateWords(*options, templates, tally)
                                             : EvaluateStrokes(*options, templates, tally);
  if (status != 0) return status;
  tally.Print(stdout, options->Confusions);
  if (std::fflush(stdout) != 0) return 1;
  return tally.Overall().Rate() < options->Floor ? 3 : 0;
}
