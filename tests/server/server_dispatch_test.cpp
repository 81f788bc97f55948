#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/packets.h"
#include "server/server_app.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<PacketPoint> Line(int x0, int y0, int x1, int y1, int steps = 10) {
  std::vector<PacketPoint> points;
  for (int i = 0; i <= steps; ++i) points.push_back({x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps});
  return points;
}

// The features the server computes for a stroke with these points.
std::vector<float> FeaturesOf(const std::vector<PacketPoint>& points) {
  std::vector<CPoint> copy;
  for (const PacketPoint& p : points) copy.push_back({p.x, p.y});
  CStroke stroke(copy);
  stroke.ComputeFeatures();
  return std::vector<float>(stroke.Features, stroke.Features + CStroke::kFeatureCount);
}

// A server whose replies are recorded and whose word reader reports what it
// was given.
struct Harness {
  std::vector<Bytes> replies;
  std::u16string wordText = u"\u0643\u062A\u0628";
  int readerCalls = 0;
  int lastPieceMode = -1;
  int lastRetry = -1;
  int lastTraceCount = -1;
  CServerApp app{[this](CWordRecognizer&, CInkBuffer& ink, int pieceMode, int retry) {
                   ++readerCalls;
                   lastPieceMode = pieceMode;
                   lastRetry = retry;
                   lastTraceCount = ink.StrokeCount;
                   return wordText;
                 },
                 [this](const Bytes& packet) { replies.push_back(packet); }};

  void Send(const Bytes& block) { app.DispatchPacket(block.data(), static_cast<uint32_t>(block.size()), 1); }
  void LetterSamples(const std::vector<std::pair<std::u16string, std::vector<PacketPoint>>>& samples) {
    model_writers::SampleTableWriter writer(16);
    for (const auto& [key, points] : samples) ASSERT_TRUE(writer.AddRecord(key, {FeaturesOf(points)}));
    ASSERT_TRUE(app.CharRecognizer.LetterTable.LoadImage(writer.Bytes()).Ok());
  }
  ReplyPacket Last() const { return *DecodeReplyPacket(replies.back()); }
};

TEST(ServerDispatch, WordRequests) {
  Harness h;
  // No trace: no reply at all, and the reader is not asked.
  h.Send({'w', 0, 1, 1});
  EXPECT_TRUE(h.replies.empty());
  // A negative count carries no trace and gets the empty text.
  h.wordText.clear();
  h.Send({'w', 0xFF, 0, 0});
  ASSERT_EQ(h.replies.size(), 1u);
  EXPECT_EQ(h.replies.back(), (Bytes{'w', 0, 0, 0}));

  const std::vector<WordTrace> traces = {{100, 180, {{50, 50}, {40, 60}}}, {300, 380, {{90, 50}, {80, 60}}}};
  h.wordText = u"\u0643\u062A\u0628 \u0643\u062A\u0628";
  h.Send(*EncodeWordPacket(1, 0, traces));
  ASSERT_EQ(h.replies.size(), 2u);
  EXPECT_EQ(h.lastTraceCount, 2);
  EXPECT_EQ(h.lastRetry, 1);  // byte 2
  EXPECT_EQ(h.lastPieceMode, 0);  // byte 3
  EXPECT_EQ(h.Last().kind, 'w');
  EXPECT_EQ(h.Last().text, h.wordText);

  // A block whose counts run past its end is not read and not answered.
  Bytes cut = *EncodeWordPacket(1, 1, traces);
  cut.resize(cut.size() - 3);
  const int calls = h.readerCalls;
  h.Send(cut);
  EXPECT_EQ(h.replies.size(), 2u);
  EXPECT_EQ(h.readerCalls, calls);
}

TEST(ServerDispatch, AReplyTextIsCutToWhatItsLengthByteCarries) {
  Harness h;
  h.wordText = std::u16string(200, u'\u0628');
  h.Send(*EncodeWordPacket(0, 0, std::vector<WordTrace>{{0, 10, {{5, 5}}}}));
  ASSERT_EQ(h.replies.size(), 1u);
  EXPECT_EQ(h.replies.back()[1], 127);
  EXPECT_EQ(h.Last().text, std::u16string(127, u'\u0628'));
}

TEST(ServerDispatch, ResetAndUnknownRequestsGetNoReply) {
  Harness h;
  h.Send(EncodeResetPacket());
  h.Send({'x', 1, 2, 3});
  h.Send({'m'});  // too short to hold its count
  EXPECT_TRUE(h.replies.empty());
}

TEST(ServerDispatch, DashesAreGesturesWhereTheyMayBe) {
  Harness h;
  const std::vector<PacketPoint> leftward = Line(120, 60, 60, 62);
  const std::vector<PacketPoint> rightward = Line(60, 60, 120, 62);
  h.LetterSamples({{u"-", leftward}});
  // A main stroke read as a dash: a space when drawn leftward, else a backspace.
  h.Send(*EncodeStrokePacket('m', leftward));
  EXPECT_EQ(h.replies.back(), (Bytes{'m', static_cast<uint8_t>(kReplySpace)}));
  h.Send(*EncodeStrokePacket('m', rightward));
  EXPECT_EQ(h.replies.back(), (Bytes{'m', static_cast<uint8_t>(kReplyBackspace)}));
  // Digit mode sends the dash as text.
  h.Send(*EncodeStrokePacket('n', leftward));
  EXPECT_EQ(h.Last().kind, 'n');
  EXPECT_EQ(h.Last().text, u"-");
}

TEST(ServerDispatch, SecondStrokeRepliesByWhatWasComposed) {
  const std::vector<PacketPoint> lam = Line(100, 40, 100, 100);
  const std::vector<PacketPoint> upright = Line(80, 10, 80, 40);
  const std::vector<PacketPoint> dot = Line(98, 60, 101, 63, 3);
  struct Case {
    std::u16string mainText;
    std::vector<PacketPoint> second;
    uint8_t kind;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      // Lam with a short upright stroke composes lam-alef, which may take a
      // third stroke: 'P'.
      {u"\u0644", upright, 'P', u"\u0644\u0627"},
      // Beh with a dot in its upper half: noon.
      {u"\u0628", dot, 'S', u"\u0646"},
      // Nothing composed: the second stroke's own reading, with 's' even when
      // that reading could take a third stroke (a 'P' would erase the
      // user's main letter).
      {u"\u0628", upright, 's', u"\u0644\u0627"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.LetterSamples({{u"\u0627", upright}});
    if (c.kind == 's') h.LetterSamples({{u"\u0644\u0627", upright}});
    h.app.CharRecognizer.ReplyText = c.mainText;
    h.Send(*EncodeStrokePairPacket('s', lam, c.second));
    ASSERT_EQ(h.replies.size(), 1u);
    EXPECT_EQ(h.Last().kind, c.kind);
    EXPECT_EQ(h.Last().text, c.text);
  }
}

TEST(ServerDispatch, ThirdStrokeComposesOrGivesItsOwnReading) {
  const std::vector<PacketPoint> lamAlef = Line(100, 40, 100, 100);
  // A hamza: leftward, back to the right, then down to the left.
  std::vector<PacketPoint> hamza = Line(114, 12, 104, 16, 4);
  for (const PacketPoint& p : Line(106, 17, 112, 20, 3)) hamza.push_back(p);
  for (const PacketPoint& p : Line(110, 22, 100, 30, 4)) hamza.push_back(p);
  Harness h;
  h.LetterSamples({{u"\u0621", hamza}});
  h.app.CharRecognizer.ReplyText = u"\u0644\u0627";
  h.Send(*EncodeStrokePairPacket('t', lamAlef, hamza));
  EXPECT_EQ(h.Last().kind, 'T');
  EXPECT_EQ(h.Last().text, u"\u0623");
  h.app.CharRecognizer.ReplyText = u"\u0628";
  h.Send(*EncodeStrokePairPacket('t', lamAlef, hamza));
  EXPECT_EQ(h.Last().kind, 't');
  EXPECT_EQ(h.Last().text, u"\u0621");
}

}  // namespace
}  // namespace sirwand
