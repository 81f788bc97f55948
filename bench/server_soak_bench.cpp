// The recognition server under a long run and the time a user waits for a
// word: one server process answering word requests mixed with garbage blocks
// (requests per second, the server's resident memory before and after), and
// the median time of a five-letter word request through the channel against
// the engine reading the same ink in this process.
//
// The server runs in a device folder of its own holding the build's default
// model files and server program. SIRWAND_SOAK_REQUESTS sets the length of
// the soak (100000 requests by default).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "channel/packets.h"
#include "engine/core/word_request.h"
#include "platform/binary_file.h"
#include "platform/window.h"
#include "server/server_app.h"
#include "tools/client/server_connection.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/letter_templates.h"

namespace {

using namespace sirwand;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// A five-letter word of the default lexicon: meem, kaf, teh, beh, teh marbuta.
constexpr char16_t kWord[] = u"\u0645\u0643\u062A\u0628\u0629";

// The device folder, the server and the word, made once for every benchmark.
struct Soak {
  std::filesystem::path device;
  client_tool::ServerConnection server;
  std::vector<WordTrace> word;
  Bytes request;
  std::string error;

  Soak() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sirwand-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "no scratch folder";
      return;
    }
    device = pattern;
    std::filesystem::copy(std::filesystem::path(SIRWAND_DEFAULT_DEVICE_DIR) / "Windows", device / "Windows",
                          std::filesystem::copy_options::recursive);
    setenv("SIRWAND_DEVICE", device.c_str(), 1);

    std::ifstream in(SIRWAND_LETTER_TEMPLATES);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    synth::LetterTemplates templates;
    synth::SynthWord written;
    if (!templates.Parse(text, SIRWAND_LETTER_TEMPLATES, &error) ||
        !synth::SynthesizeWord(templates, kWord, 7, &written, &error)) {
      return;
    }
    for (const synth::SynthTrace& t : written.Traces) {
      WordTrace trace{t.DownTick, t.UpTick, {}};
      for (const CPoint& p : t.Points) trace.points.push_back({p.x, p.y});
      word.push_back(std::move(trace));
    }
    request = *EncodeWordPacket(1, 1, word);
    server.Connect(error);
  }
  ~Soak() {
    server.Disconnect();
    std::error_code ignored;
    std::filesystem::remove_all(device, ignored);
  }
  bool ok() const { return error.empty(); }

  // The server's resident memory in KiB, from its status file.
  long ServerResidentKiB() const {
    int32_t pid = 0;
    platform::GetWindowThreadProcessId(server.server(), &pid);
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
  }
};

// Made on first use and ended by main, before the window system's own
// statics go.
std::unique_ptr<Soak>& SoakHolder() {
  static std::unique_ptr<Soak> soak;
  return soak;
}

Soak& TheSoak() {
  if (!SoakHolder()) SoakHolder() = std::make_unique<Soak>();
  return *SoakHolder();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Blocks the server must survive: cut, over-counted, unknown or random.
Bytes Garbage(std::mt19937& random, const Bytes& good) {
  static constexpr uint8_t kKinds[] = {'w', 'n', 'm', 's', 't', 'R', 'x', 0};
  std::uniform_int_distribution<int> byte(0, 255);
  switch (random() % 4) {
    case 0: {  // a good request cut short
      Bytes cut = good;
      cut.resize(1 + random() % (good.size() - 1));
      return cut;
    }
    case 1:  // counts far beyond the block
      return {kKinds[random() % 5], 0x7F, 0x7F, 1, 0, 0, 0};
    default: {  // random bytes behind a random kind
      Bytes block(1 + random() % 256);
      for (uint8_t& b : block) b = static_cast<uint8_t>(byte(random));
      block[0] = kKinds[random() % std::size(kKinds)];
      return block;
    }
  }
}

void BM_ServerSoak(benchmark::State& state) {
  Soak& soak = TheSoak();
  if (!soak.ok()) {
    state.SkipWithError(soak.error.c_str());
    return;
  }
  const char* configured = std::getenv("SIRWAND_SOAK_REQUESTS");
  const long total = configured != nullptr ? std::max(1L, std::strtol(configured, nullptr, 10)) : 100000L;
  std::mt19937 random(16);
  long good = 0;
  long answered = 0;
  const long residentBefore = soak.ServerResidentKiB();
  double seconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < total; ++i) {
      std::vector<Bytes> replies;
      // One request in four is garbage.
      if (i % 4 == 3) {
        soak.server.Send(Garbage(random, soak.request), replies);
        continue;
      }
      ++good;
      soak.server.Send(soak.request, replies);
      if (replies.size() == 1 && !replies[0].empty() && replies[0][0] == kWordPacketKind) ++answered;
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (answered != good) state.SkipWithError("a good request went unanswered");
  state.counters["requests"] = static_cast<double>(total);
  state.counters["requests_per_s"] = static_cast<double>(total) / seconds;
  state.counters["rss_start_KiB"] = static_cast<double>(residentBefore);
  state.counters["rss_end_KiB"] = static_cast<double>(soak.ServerResidentKiB());
}
BENCHMARK(BM_ServerSoak)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WordRequestThroughChannel(benchmark::State& state) {
  Soak& soak = TheSoak();
  if (!soak.ok()) {
    state.SkipWithError(soak.error.c_str());
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    std::vector<Bytes> replies;
    const Clock::time_point start = Clock::now();
    soak.server.Send(soak.request, replies);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (replies.size() != 1) state.SkipWithError("no reply");
  }
  state.counters["median_ms"] = Median(times);
}
BENCHMARK(BM_WordRequestThroughChannel)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_WordRecognitionEngineAlone(benchmark::State& state) {
  Soak& soak = TheSoak();
  if (!soak.ok()) {
    state.SkipWithError(soak.error.c_str());
    return;
  }
  CServerApp app(nullptr, nullptr);
  app.LoadModels();
  std::vector<WritingTrace> writing;
  for (const WordTrace& t : soak.word) {
    WritingTrace w{t.pen_down, t.pen_up, {}};
    for (const PacketPoint& p : t.points) w.Points.push_back({p.x, p.y});
    writing.push_back(std::move(w));
  }
  // The engine here must read what the server reads.
  std::vector<Bytes> replies;
  soak.server.Send(soak.request, replies);
  std::u16string text;
  std::vector<double> times;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    CInkBuffer ink;
    FillInkBuffer(writing, ink);
    text = RecognizeWriting(app.Recognizer, ink, 1, 1);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const std::optional<ReplyPacket> reply = replies.size() == 1 ? DecodeReplyPacket(replies[0]) : std::nullopt;
  if (!reply || reply->text != text) state.SkipWithError("the server and the engine read the word differently");
  state.counters["median_ms"] = Median(times);
  state.SetLabel(text.empty() ? "read nothing" : "read a word");
}
BENCHMARK(BM_WordRecognitionEngineAlone)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  SoakHolder().reset();  // disconnects: the server ends
  benchmark::Shutdown();
  return 0;
}
