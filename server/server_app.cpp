/*
 * Runs the recognition server's life: Run loads the models, opens the control window and pumps
 * messages, while each block that arrives goes to DispatchPacket. There the five packet handlers
 * are tried in turn, and the one whose kind matches the block's first byte claims it. A handler
 * decodes the packet, has the shared CharRecognizer or the word reader fill ReplyText, and hands
 * over to SendReply, which encodes that text for the sink. The models have to be bound before the
 * window exists, because requests can arrive from then on.
 */
#include "server/server_app.h"

#include <utility>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "channel/packets.h"
#include "engine/core/log_file.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand {
namespace {

constexpr std::u16string_view kDashText = u"-";

// The stroke lives on the heap so that the recogniser can point at it while the calling handler
// keeps ownership.
std::unique_ptr<CStroke> ReadStroke(const std::vector<PacketPoint>& points) {
  std::vector<CPoint> copy;
  copy.reserve(points.size());
  for (const PacketPoint& p : points) copy.push_back(CPoint{p.x, p.y});
  return std::make_unique<CStroke>(std::move(copy));
}

}  // namespace

CServerApp::CServerApp(WordReader reader, ReplySink sink) : reader_(std::move(reader)), sink_(std::move(sink)) {}

// After Run this does nothing, since exited_ is already set; it matters for a server whose Run was
// never called or ended early.
CServerApp::~CServerApp() { ExitInstance(); }

void CServerApp::LoadModels() {
  CharRecognizer.LoadCharModels();
  StartTable.Load(u"\\Windows\\VlmrRcgnStart.arc");
  IsolatedTable.Load(u"\\Windows\\VlmrRcgnIsolated.arc");
  EndTable.Load(u"\\Windows\\VlmrRcgnEnd.arc");
  MarkTable.LoadBinary(u"\\Windows\\VlmrRcgnDiac.bin");
  SegmentTable.LoadBinary(u"\\Windows\\VlmrRcgnSegm.bin");
  Lexicon.OpenWordFile(u"\\Windows\\VlmrRcgnLex.bin");
  Lexicon.OpenPawFile(u".\\Windows\\VlmrRcgnPawLex.bin");
  Lexicon.OpenPieceFiles(u".\\Windows\\VlmrRcgnPaws.bin", u".\\Windows\\VlmrRcgnDFPaws.bin",
                         u".\\Windows\\VlmrRcgnPDiacs.bin");
  // The recogniser is given the addresses of this object's own members, so the tables must stay
  // where they are for as long as it is used.
  Recognizer.SetModels(nullptr, &StartTable, &IsolatedTable, &EndTable, &MarkTable, &SegmentTable);
  Recognizer.Lexicon = &Lexicon;
}

int CServerApp::Run() {
  // A second server on the same device leaves the running one its window
  // and its client.
  if (platform::FindWindow(std::u16string_view(kSipControlClass), std::u16string_view(kSipControlClass)) != 0) {
    return 0;
  }
  const CLogFile log;
  LoadModels();
  // The handler captures this, so the server object has to outlive the window's use of it.
  const platform::HWND window = CreateSipControlWindow(
      0, [this](const uint8_t* buffer, uint32_t size, uint32_t id) { DispatchPacket(buffer, size, id); });
  // Without a window there is nothing to wait for: the loop is skipped, and teardown and exit
  // status 0 follow as usual.
  if (window != 0) {
    platform::MSG message;
    while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
  }
  ExitInstance();
  return 0;
}

void CServerApp::ExitInstance() {
  if (exited_) return;
  exited_ = true;
  StartTable.RemoveAll();
  IsolatedTable.RemoveAll();
  EndTable.RemoveAll();
}

void CServerApp::DispatchPacket(const uint8_t* buffer, uint32_t size, uint32_t /*id*/) {
  // The lock is held until the reply has gone out, because the handlers call the sink themselves.
  // It is recursive, so a block arriving on the same thread during that send does not deadlock.
  const std::lock_guard guard(requestLock_);
  if (buffer == nullptr || size == 0) return;
  const std::span<const uint8_t> block(buffer, size);
  // True means the block was claimed, not that it was answered: a block of the right kind that
  // fails to decode also stops the search. A block of a kind that no handler knows gets no reply.
  if (OnWordPacket(block)) return;
  if (OnDigitPacket(block)) return;
  if (OnMainStrokePacket(block)) return;
  if (OnSecondStrokePacket(block)) return;
  OnThirdStrokePacket(block);
}

bool CServerApp::OnWordPacket(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != kWordPacketKind) return false;
  // A request whose counts do not fit its block is not read at all.
  const std::optional<WordPacket> packet = DecodeWordPacket(block);
  if (!packet || packet->trace_count == 0) return true;
  CInkBuffer ink;
  for (const WordTrace& trace : packet->traces) {
    ink.PenDown(0, trace.pen_down);
    for (const PacketPoint& p : trace.points) AppendInkPoint(ink.Current(), p.x, p.y);
    ink.PenUp(0, trace.pen_up);
  }
  // Both flags count as set only when they are exactly 1; a value of 2 reads as off. With no
  // reader the reply is still sent, with empty text.
  CharRecognizer.ReplyText = reader_ ? reader_(Recognizer, ink, packet->sdf == 1, packet->sdp == 1) : u"";
  // True keeps a recognised "-" as text, where BuildReply would otherwise turn it into a gesture.
  SendReply(kWordPacketKind, true);
  return true;
}

bool CServerApp::OnDigitPacket(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != kDigitPacketKind) return false;
  const std::optional<SingleStrokePacket> packet = DecodeStrokePacket(block);
  if (!packet) return true;
  std::unique_ptr<CStroke> main = ReadStroke(packet->points);
  main->ComputeFeatures();
  CharRecognizer.Main = main.get();
  CharRecognizer.RecognizeDigit();
  // Main only borrows the stroke, so it is cleared before the stroke is freed and no dangling
  // pointer stays in the recogniser. The other stroke handlers keep the same order.
  CharRecognizer.Main = nullptr;
  main.reset();
  SendReply(kDigitPacketKind, true);
  return true;
}

bool CServerApp::OnMainStrokePacket(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != kMainStrokePacketKind) return false;
  const std::optional<SingleStrokePacket> packet = DecodeStrokePacket(block);
  if (!packet) return true;
  std::unique_ptr<CStroke> main = ReadStroke(packet->points);
  main->ComputeFeatures();
  CharRecognizer.Main = main.get();
  CharRecognizer.RecognizeMainStroke();
  CharRecognizer.Main = nullptr;
  main.reset();
  // False lets a lone dash act as a gesture: a main stroke read as "-" is answered with a space or
  // a backspace.
  SendReply(kMainStrokePacketKind, false);
  return true;
}

bool CServerApp::OnSecondStrokePacket(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != kSecondStrokePacketKind) return false;
  const std::optional<StrokePairPacket> packet = DecodeStrokePairPacket(block);
  if (!packet) return true;
  std::unique_ptr<CStroke> main = ReadStroke(packet->main);
  std::unique_ptr<CStroke> second = ReadStroke(packet->other);
  main->ComputeFeatures();
  CharRecognizer.Main = main.get();
  CharRecognizer.Second = second.get();
  CharRecognizer.RecognizeSecondStroke();
  const bool formed = CharRecognizer.ComposeLetter();
  // When no letter came of the pair, the second stroke's own reading becomes the reply.
  if (!formed) CharRecognizer.ReplyText = CharRecognizer.StrokeReading;
  // A third stroke is awaited only after a letter was composed: 'P' makes
  // the input method erase the main letter, which must not happen when the
  // second stroke stands on its own.
  const bool third = formed && CharRecognizer.NeedsThirdStroke();
  CharRecognizer.Main = nullptr;
  CharRecognizer.Second = nullptr;
  main.reset();
  second.reset();
  // The kind tells the client what became of the pair: 'P' for a letter that may take a third
  // stroke, 'S' for a finished letter, 's' for no letter. With 's' a dash may also become a
  // gesture, since formed is false.
  SendReply(third ? 'P' : (formed ? 'S' : 's'), formed);
  return true;
}

bool CServerApp::OnThirdStrokePacket(std::span<const uint8_t> block) {
  if (block.empty() || block[0] != kThirdStrokePacketKind) return false;
  const std::optional<StrokePairPacket> packet = DecodeStrokePairPacket(block);
  if (!packet) return true;
  std::unique_ptr<CStroke> main = ReadStroke(packet->main);
  std::unique_ptr<CStroke> third = ReadStroke(packet->other);
  main->ComputeFeatures();
  CharRecognizer.Main = main.get();
  CharRecognizer.Third = third.get();
  CharRecognizer.RecognizeThirdStroke();
  // Composition uses what RecognizeThirdStroke has just found, so the two calls keep this order,
  // and both need Main and Third still set.
  const bool formed = CharRecognizer.ComposeThirdStroke();
  if (!formed) CharRecognizer.ReplyText = CharRecognizer.StrokeReading;
  CharRecognizer.Main = nullptr;
  CharRecognizer.Third = nullptr;
  main.reset();
  third.reset();
  SendReply(formed ? 'T' : 't', formed);
  return true;
}

// Turns ReplyText into packet bytes. Only a text that is exactly "-" can become a gesture, with
// DashLeftward choosing between space and backspace; "--" or "a-" travels as text.
std::vector<uint8_t> CServerApp::BuildReply(uint8_t kind, bool dashNotAllowed) const {
  const std::u16string& text = CharRecognizer.ReplyText;
  if (!dashNotAllowed && text == kDashText) {
    return *EncodeGestureReplyPacket(kind, CharRecognizer.DashLeftward ? kReplySpace : kReplyBackspace);
  }
  // The length travels as a signed byte: a longer text (many lines of
  // writing) is cut to what the reply can carry.
  const std::u16string_view fitted = std::u16string_view(text).substr(0, kMaxReplyUnits);
  return *EncodeReplyPacket(kind, fitted);
}

void CServerApp::SendReply(uint8_t kind, bool dashNotAllowed) {
  // Without a sink the reply is not even built.
  if (sink_) sink_(BuildReply(kind, dashNotAllowed));
}

}  // namespace sirwand
