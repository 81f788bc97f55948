// The server program as the input method meets it: a process of its own on
// the device, reached through its control window, answering every request
// inside the request's own send, and ending when its client leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channel/control_window.h"
#include "channel/packets.h"
#include "engine/core/word_request.h"
#include "platform/binary_file.h"
#include "platform/named_event.h"
#include "platform/window.h"
#include "server/server_app.h"
#include "tests/support/child_process.h"
#include "tests/support/server_fixture.h"
#include "tests/support/window_test_device.h"
#include "tools/client/server_connection.h"
#include "tools/model_writers/ink_file.h"

namespace sirwand {
namespace {

using Bytes = std::vector<uint8_t>;
// Bounds the wait for a server's start-up so that a server that dies early
// fails the test instead of hanging it.
constexpr uint32_t kStartBoundMs = 60000;

class ServerProcess : public ::testing::Test {
 protected:
  void SetUp() override { device_ = testing::WindowTestDevice(); }

  // Starts the server program on the test's device folder and waits for its
  // event, as the input method does.
  std::unique_ptr<testing::ChildProcess> StartServer() {
    auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);
    EXPECT_NE(ready, nullptr);
    if (ready == nullptr) return nullptr;
    ready->Reset();
    auto server = std::make_unique<testing::ChildProcess>(testing::BuiltServerProgram().string(),
                                                          std::vector<std::string>{});
    EXPECT_TRUE(server->started());
    EXPECT_EQ(ready->Wait(kStartBoundMs), platform::NamedEvent::WaitResult::kSignalled);
    return server;
  }

  void Connect() {
    std::string error;
    ASSERT_TRUE(client_.Connect(error)) << error;
  }

  // The replies to one request.
  std::vector<Bytes> Send(const Bytes& block) {
    std::vector<Bytes> replies;
    EXPECT_TRUE(client_.Send(block, replies));
    return replies;
  }
  ReplyPacket SendForReply(const Bytes& block) {
    const std::vector<Bytes> replies = Send(block);
    EXPECT_EQ(replies.size(), 1u);
    if (replies.size() != 1) return {};
    const std::optional<ReplyPacket> reply = DecodeReplyPacket(replies[0]);
    EXPECT_TRUE(reply.has_value());
    return reply.value_or(ReplyPacket{});
  }

  // Disconnects; the server then ends with exit code 0 and its window goes.
  void DisconnectAndExpectEnd(testing::ChildProcess& server) {
    client_.Disconnect();
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_EQ(platform::FindWindow(kSipControlClass, kSipControlClass), 0u);
  }

  std::filesystem::path device_;
  client_tool::ServerConnection client_;
};

std::vector<WordTrace> WordTracesOf(const char* ink) {
  std::vector<InkFileTrace> traces;
  std::string error;
  EXPECT_TRUE(ParseInkText(ink, &traces, &error)) << error;
  std::vector<WordTrace> out;
  for (const InkFileTrace& t : traces) {
    WordTrace w{t.DownTick, t.UpTick, {}};
    for (const CPoint& p : t.Points) w.points.push_back({p.x, p.y});
    out.push_back(std::move(w));
  }
  return out;
}

// What the engine reads from these traces with the device's model files, in
// this process: the server must answer the same.
std::u16string EngineText(const std::vector<WordTrace>& traces, int pieceMode, int retry) {
  CServerApp app(nullptr, nullptr);
  app.LoadModels();
  CInkBuffer ink;
  std::vector<WritingTrace> writing;
  for (const WordTrace& t : traces) {
    WritingTrace w{t.pen_down, t.pen_up, {}};
    for (const PacketPoint& p : t.points) w.Points.push_back({p.x, p.y});
    writing.push_back(std::move(w));
  }
  FillInkBuffer(writing, ink);
  return RecognizeWriting(app.Recognizer, ink, pieceMode, retry);
}

TEST_F(ServerProcess, WordRequestsAreAnsweredAsTheEngineReadsThem) {
  testing::WriteServerModels(device_ / "Windows");
  auto server = StartServer();
  ASSERT_NE(server, nullptr);
  Connect();

  const std::vector<WordTrace> word = WordTracesOf(testing::kServerWordInk);
  for (const auto& [sdp, sdf] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
    const ReplyPacket reply = SendForReply(*EncodeWordPacket(sdp, sdf, word));
    EXPECT_EQ(reply.kind, 'w');
    // Byte 2 asks for the retry, byte 3 for piece mode.
    EXPECT_EQ(reply.text, EngineText(word, sdf, sdp)) << sdp << sdf;
  }

  // Two lines: each line's word, joined by one blank.
  const std::vector<WordTrace> lines = WordTracesOf(testing::kServerTwoLinesInk);
  const std::u16string first = EngineText({lines[0]}, 1, 1);
  const std::u16string second = EngineText({lines[1]}, 1, 1);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(SendForReply(*EncodeWordPacket(1, 1, lines)).text, first + u" " + second);

  // No trace: no reply at all; a negative count: the empty text.
  EXPECT_TRUE(Send({'w', 0, 1, 1}).empty());
  EXPECT_EQ(Send({'w', 0x80, 1, 1}), std::vector<Bytes>{Bytes({'w', 0, 0, 0})});
  // A reset changes nothing and gets no reply.
  EXPECT_TRUE(Send(EncodeResetPacket()).empty());

  DisconnectAndExpectEnd(*server);
}

TEST_F(ServerProcess, LetterAndDigitRequestsKeepTheLetterBetweenThem) {
  testing::WriteServerModels(device_ / "Windows");
  auto server = StartServer();
  ASSERT_NE(server, nullptr);
  Connect();

  const testing::LetterStrokes& s = testing::Strokes();
  struct Step {
    const char* what;
    Bytes request;
    uint8_t kind;
    int8_t length;  // the text's length, or a gesture
    std::u16string text;
  };
  const std::vector<Step> steps = {
      {"main stroke", *EncodeStrokePacket('m', s.Lam), 'm', 1, u"\u0644"},
      {"second stroke makes lam-alef", *EncodeStrokePairPacket('s', s.Lam, s.Alef), 'P', 2, u"\u0644\u0627"},
      {"third stroke puts a hamza on it", *EncodeStrokePairPacket('t', s.Lam, s.Hamza), 'T', 1, u"\u0623"},
      {"a lone main stroke", *EncodeStrokePacket('m', s.Lam), 'm', 1, u"\u0644"},
      {"a second stroke that composes nothing", *EncodeStrokePairPacket('s', s.Lam, s.LowDot), 's', 1, u"."},
      {"a main stroke after the composed one", *EncodeStrokePacket('m', s.Alef), 'm', 1, u"\u0627"},
      {"a third stroke that composes nothing", *EncodeStrokePairPacket('t', s.Lam, s.Alef), 't', 1, u"\u0627"},
      {"a leftward dash types a space", *EncodeStrokePacket('m', s.DashLeftward), 'm', kReplySpace, u""},
      {"a rightward dash types a backspace", *EncodeStrokePacket('m', s.DashRightward), 'm', kReplyBackspace, u""},
      {"a digit", *EncodeStrokePacket('n', s.One), 'n', 1, u"1"},
      {"a dot as a digit", *EncodeStrokePacket('n', s.Dot), 'n', 1, u"0"},
      {"a dash as a digit is text", *EncodeStrokePacket('n', s.DashLeftward), 'n', 1, u"-"},
  };
  for (const Step& step : steps) {
    const ReplyPacket reply = SendForReply(step.request);
    EXPECT_EQ(reply.kind, step.kind) << step.what;
    EXPECT_EQ(reply.length, step.length) << step.what;
    EXPECT_EQ(reply.text, step.text) << step.what;
  }
  DisconnectAndExpectEnd(*server);
}

TEST_F(ServerProcess, MalformedRequestsLeaveTheServerAnsweringTheNextGoodOne) {
  testing::WriteServerModels(device_ / "Windows");
  auto server = StartServer();
  ASSERT_NE(server, nullptr);
  Connect();

  const testing::LetterStrokes& s = testing::Strokes();
  Bytes cutWord = *EncodeWordPacket(1, 1, WordTracesOf(testing::kServerWordInk));
  cutWord.resize(cutWord.size() - 3);
  Bytes cutPair = *EncodeStrokePairPacket('s', s.Lam, s.Alef);
  cutPair.resize(cutPair.size() - 1);
  struct Bad {
    const char* what;
    Bytes block;
  };
  const std::vector<Bad> bad = {
      {"an empty block", {}},
      {"an unknown kind", {'x', 1, 2, 3, 4, 5}},
      {"a word request cut short", cutWord},
      {"a word request with more traces than bytes", {'w', 127, 1, 1, 5, 0}},
      {"a trace counting more points than there are", {'w', 1, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"a stroke request too short for its count", {'m', 0}},
      {"a stroke counting more points than there are", {'n', 0x10, 0x00, 1, 0, 2, 0}},
      {"a pair whose second stroke is cut", cutPair},
      {"a pair whose main count is negative", {'s', 0xFF, 0xFF, 1, 0}},
      {"garbage", Bytes(4093, 0xA5)},
  };
  const Bytes good = *EncodeStrokePacket('n', s.One);
  for (const Bad& b : bad) {
    EXPECT_TRUE(Send(b.block).empty()) << b.what;
    const ReplyPacket reply = SendForReply(good);
    EXPECT_EQ(reply.kind, 'n') << "after " << b.what;
    EXPECT_EQ(reply.text, u"1") << "after " << b.what;
  }
  // Strokes without a point are whole requests and are answered.
  EXPECT_EQ(SendForReply({'m', 0, 0}).kind, 'm');
  EXPECT_EQ(SendForReply({'n', 0xFF, 0xFF}).kind, 'n');
  EXPECT_EQ(SendForReply({'t', 0, 0, 0, 0}).kind, 't');
  EXPECT_EQ(SendForReply(good).text, u"1");
  DisconnectAndExpectEnd(*server);
}

TEST_F(ServerProcess, ASecondServerLeavesTheFirstItsWindowAndItsClient) {
  testing::WriteServerModels(device_ / "Windows");
  auto first = StartServer();
  ASSERT_NE(first, nullptr);
  Connect();
  const platform::HWND window = platform::FindWindow(kSipControlClass, kSipControlClass);
  ASSERT_NE(window, 0u);

  testing::ChildProcess second(testing::BuiltServerProgram().string(), {});
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(platform::FindWindow(kSipControlClass, kSipControlClass), window);
  EXPECT_EQ(SendForReply(*EncodeStrokePacket('n', testing::Strokes().One)).text, u"1");
  DisconnectAndExpectEnd(*first);
}

TEST_F(ServerProcess, MissingModelFilesDoNotStopTheStart) {
  // No model file at all: the server still comes up, answers, and leaves
  // an empty log file.
  std::filesystem::remove_all(device_ / "Windows");
  auto server = StartServer();
  ASSERT_NE(server, nullptr);
  Connect();
  EXPECT_EQ(SendForReply(*EncodeWordPacket(1, 1, WordTracesOf(testing::kServerWordInk))).kind, 'w');
  // Without the digit table a digit that is no dot or dash reads nothing.
  const ReplyPacket digit = SendForReply(*EncodeStrokePacket('n', testing::Strokes().One));
  EXPECT_EQ(digit.kind, 'n');
  EXPECT_EQ(digit.text, u"");
  EXPECT_TRUE(std::filesystem::exists(device_ / "LogFile.txt"));
  EXPECT_EQ(std::filesystem::file_size(device_ / "LogFile.txt"), 0u);
  DisconnectAndExpectEnd(*server);
}

}  // namespace
}  // namespace sirwand
