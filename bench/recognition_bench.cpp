// The cost of the default models: loading every model file the recognition
// server reads, recognising one synthesised word by its length (best
// setting), and the resident memory of a loaded engine (as a counter, in
// MiB). The device folder is the build's default one unless SIRWAND_DEVICE
// names another; the words come from its lexicon, written by hands no model
// was built from.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/word_recognizer.h"
#include "engine/core/word_request.h"
#include "platform/device_folder.h"
#include "server/char_recognizer.h"
#include "tools/eval/eval_words.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"
#include "tools/recognize/recognize_models.h"

namespace {

using namespace sirwand;

// Seeds of the benchmark's hands, clear of the model plan's.
constexpr uint64_t kFirstSeed = 300000;

void UseDefaultDevice() { setenv("SIRWAND_DEVICE", SIRWAND_DEFAULT_DEVICE, 0); }

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Every model file of the server: shape, mark and segment tables, the
// lexicon, the letter and digit tables.
struct LoadedEngine {
  recognize_tool::Models Models;
  CCharRecognizer Letters;
  bool Load() {
    std::string error;
    if (!recognize_tool::LoadModels(Models, error)) return false;
    Letters.LoadCharModels();
    return true;
  }
};

void BM_LoadAllModelFiles(benchmark::State& state) {
  UseDefaultDevice();
  for (auto _ : state) {
    LoadedEngine engine;
    if (!engine.Load()) {
      state.SkipWithError("the model files do not load");
      return;
    }
    benchmark::DoNotOptimize(&engine);
  }
}
BENCHMARK(BM_LoadAllModelFiles)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryOfALoadedEngine(benchmark::State& state) {
  UseDefaultDevice();
  const double before = ResidentMiB();
  LoadedEngine engine;
  if (!engine.Load()) {
    state.SkipWithError("the model files do not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(&engine);
  state.counters["resident_MiB"] = ResidentMiB();
  state.counters["models_MiB"] = ResidentMiB() - before;
}
BENCHMARK(BM_ResidentMemoryOfALoadedEngine)->Iterations(1);

// Words of `letters` letters from the lexicon, each written by its own hand.
std::vector<std::vector<WritingTrace>> WrittenWords(int letters, size_t count) {
  synth::LetterTemplates templates;
  std::string error;
  std::vector<std::u16string> words;
  if (!templates.ReadFile(SIRWAND_LETTER_TEMPLATES, &error) ||
      !eval_tool::ReadLexiconWords(platform::DeviceRoot() / "Windows", words, error))
    return {};
  words = eval_tool::Draw(eval_tool::KeepLengths(words, letters, letters), count, kFirstSeed + letters);
  std::vector<std::vector<WritingTrace>> written;
  for (size_t i = 0; i < words.size(); ++i) {
    synth::SynthWord word;
    if (!synth::SynthesizeWord(templates, words[i], kFirstSeed + 1000 * letters + i, &word, &error)) continue;
    std::vector<WritingTrace> traces;
    for (const synth::SynthTrace& t : word.Traces) traces.push_back({t.DownTick, t.UpTick, t.Points});
    written.push_back(std::move(traces));
  }
  return written;
}

void BM_RecognizeOneWord(benchmark::State& state) {
  UseDefaultDevice();
  LoadedEngine engine;
  const std::vector<std::vector<WritingTrace>> words = WrittenWords(static_cast<int>(state.range(0)), 50);
  if (!engine.Load() || words.empty()) {
    state.SkipWithError("no models or no words of this length");
    return;
  }
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &engine.Models.Start, &engine.Models.Isolated, &engine.Models.End,
                       &engine.Models.Marks, &engine.Models.Segments);
  recognizer.Lexicon = &engine.Models.Lexicon;
  size_t next = 0;
  for (auto _ : state) {
    CInkBuffer ink;
    FillInkBuffer(words[next], ink);
    benchmark::DoNotOptimize(RecognizeWriting(recognizer, ink, 1, 1));
    next = (next + 1) % words.size();
  }
  state.counters["words"] = static_cast<double>(words.size());
}
// Repetitions give the median over rounds that each cycle through the words.
BENCHMARK(BM_RecognizeOneWord)->DenseRange(2, 7)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
