// sirwand-recognize: recognises ink files as the recognition server answers
// a word request, one line of text per file.
//
//   sirwand-recognize [--device DIR] [--quality best|middle|fast] [--verbose] FILE...
//
// The model files come from the device folder (DIR, else SIRWAND_DEVICE or
// the default one). A file is either ink text (one trace a line,
// "<pen-down ms> <pen-up ms> x,y x,y ...") or a raw word-request packet (its
// first byte 'w'). Each file's text is printed in UTF-8 on a line of its
// own, an empty line when nothing was recognised. The quality sets the
// request's options: best both, middle only the retry, fast neither.
// --verbose follows each text with the candidates the recognition weighed,
// one a line: a tab, the stage, a tab, the text, a tab, the score.
//
// Exit status: 0; 1 when a required model file is missing or damaged
// (nothing is recognised) or when some file could not be read (the others
// are still recognised and printed in order); 2 for a usage error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/word_recognizer.h"
#include "engine/core/word_request.h"
#include "platform/utf.h"
#include "tools/model_writers/writing_file.h"
#include "tools/recognize/recognize_models.h"

namespace {

using namespace sirwand;

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-recognize [--device DIR] [--quality best|middle|fast] [--verbose] FILE...\n");
  return 2;
}

struct Options {
  int PieceMode = 1;
  int Retry = 1;
  bool Verbose = false;
  std::vector<const char*> Files;
};

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--device" && i + 1 < argc) {
      // The device folder is named the way every program finds it.
      if (setenv("SIRWAND_DEVICE", argv[++i], 1) != 0) return std::nullopt;
    } else if (arg == "--quality" && i + 1 < argc) {
      const std::optional<WordRequestOptions> quality = ParseQuality(argv[++i]);
      if (!quality) return std::nullopt;
      options.PieceMode = quality->PieceMode;
      options.Retry = quality->Retry;
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.Files.push_back(argv[i]);
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      options.Files.push_back(argv[i]);
    }
  }
  if (options.Files.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) return Usage();

  recognize_tool::Models models;
  std::string error;
  if (!recognize_tool::LoadModels(models, error)) {
    std::fprintf(stderr, "sirwand-recognize: %s\n", error.c_str());
    return 1;
  }
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &models.Start, &models.Isolated, &models.End, &models.Marks, &models.Segments);
  recognizer.Lexicon = &models.Lexicon;
  std::vector<WeighedCandidate> log;
  if (options->Verbose) recognizer.CandidateLog = &log;

  int status = 0;
  for (const char* file : options->Files) {
    std::vector<WritingTrace> traces;
    if (!ReadWritingFile(file, traces, error)) {
      std::fflush(stdout);
      std::fprintf(stderr, "sirwand-recognize: %s\n", error.c_str());
      status = 1;
      continue;
    }
    log.clear();
    std::string text;
    // A request without a trace gets no reply: nothing is recognised.
    if (!traces.empty()) {
      CInkBuffer ink;
      FillInkBuffer(traces, ink);
      text = platform::Utf16ToUtf8(RecognizeWriting(recognizer, ink, options->PieceMode, options->Retry));
    }
    std::printf("%s\n", text.c_str());
    for (const WeighedCandidate& candidate : log) {
      std::printf("\t%s\t%s\t%.9g\n", platform::Utf16ToUtf8(candidate.Stage).c_str(),
                  platform::Utf16ToUtf8(candidate.Text).c_str(), static_cast<double>(candidate.Score));
    }
  }
  return std::fflush(stdout) == 0 ? status : 1;
}
