// What reading a row of teeth costs as the row grows: the expansion into
// letter sequences alone, and the whole reading of the trace's runs (the
// expansion, the scoring of every sequence and the readings written), in
// whole-word mode (teeth read lam) and piece mode (teeth read beh or lam).
// Past the caps a run is not read, so the time stops growing there.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/nabra.h"
#include "engine/core/stroke.h"

namespace {

using namespace sirwand;

// A level trace holding `teeth` undecided teeth with the readings the letter
// pass gives them, each standing 6 pixels above its neighbours.
std::unique_ptr<CStroke> TeethTrace(int teeth, int piece) {
  std::vector<CPoint> points;
  for (int i = 0; i < 3 * teeth + 4; ++i) points.push_back({2000 - 4 * i, 100 - (i % 3 == 1 ? 6 : 0)});
  auto trace = std::make_unique<CStroke>(std::move(points));
  trace->PieceMode = piece;
  for (int t = 0; t < teeth; ++t) {
    auto tooth = std::make_unique<CNabra>(3 * t + 1);
    tooth->DepthBefore = t == 0 ? -1 : 6;
    tooth->DepthAfter = t == teeth - 1 ? -1 : 6;
    if (piece != 0) {
      tooth->Final.Append(u"ب", 0.5f);
      tooth->Final.Append(u"ل", 0.5f);
    } else {
      tooth->Final.Append(u"ل", 1.0f);
    }
    trace->MiddleShapes.Add(std::move(tooth));
  }
  return trace;
}

void BM_ExpandRun(benchmark::State& state) {
  const int teeth = static_cast<int>(state.range(0));
  const auto trace = TeethTrace(teeth, static_cast<int>(state.range(1)));
  CNabra scratch;
  scratch.RunStroke = trace.get();
  size_t sequences = 0;
  for (auto _ : state) {
    std::vector<std::u16string> out;
    scratch.ExpandRun(u"", 0, teeth - 1, out);
    sequences = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sequences"] = static_cast<double>(sequences);
}

void BM_AnalyseRuns(benchmark::State& state) {
  const int teeth = static_cast<int>(state.range(0));
  const int piece = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto trace = TeethTrace(teeth, piece);
    state.ResumeTiming();
    CNabra scratch;
    scratch.AnalyseRuns(*trace, 1);
    benchmark::DoNotOptimize(trace->GetShape(0));
  }
}

void TeethAndModes(benchmark::internal::Benchmark* b) {
  for (int piece : {0, 1}) {
    for (int teeth : {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 40}) b->Args({teeth, piece});
  }
  b->ArgNames({"teeth", "piece"});
}

BENCHMARK(BM_ExpandRun)->Apply(TeethAndModes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseRuns)->Apply(TeethAndModes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
