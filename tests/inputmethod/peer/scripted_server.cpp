// A stand-in for the recognition server in the input method's tests, put
// into the test's device as "\Windows\SirwRcgn.exe" so that the input
// method starts and trusts it. It answers each request (other than 'R') with
// the next line of the device's "Temp\server-script.txt" and writes every
// request it gets to "Temp\server-requests.txt", one line each.
//
// Script lines: "<kind> <text>" (a reply of that kind and text; "-" for an
// empty text), "<kind> gesture <n>" (a reply of length n), "raw <hex
// bytes>", "none" (no reply), and "pen <x> <y> <flags>" (a touch sample
// sent to the input method's touch window before the reply, as the stub
// forwards the pen while the server reads).
//
// Put into the device under another program's name (the practice program,
// the help viewer), it writes its command line to "Temp\started-<name>.txt"
// and ends.
//
// Started with the argument "stub", it shows a window "TchCtrlWnd" instead,
// writes every message it gets to "Temp\spoof-stub.txt" and waits to be
// ended: a stub window of a program that is not the driver host.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "channel/packets.h"
#include "channel/touch_sample_block.h"
#include "platform/device_folder.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace {

using namespace sirwand;

std::filesystem::path TempFile(const char* name) { return platform::DeviceRoot() / "Temp" / name; }

std::vector<std::string> ScriptLines() {
  std::vector<std::string> lines;
  std::ifstream in(TempFile("server-script.txt"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Points(const std::vector<PacketPoint>& points) {
  std::string text;
  for (const PacketPoint& p : points) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return text;
}

// The request as one line: its kind and its strokes.
std::string Describe(std::span<const uint8_t> block) {
  if (block.empty()) return "empty";
  const char kind = static_cast<char>(block[0]);
  if (kind == 'w') {
    const auto word = DecodeWordPacket(block);
    if (!word) return "w bad";
    std::string text = "w " + std::to_string(word->trace_count) + " sdp=" + std::to_string(word->sdp) +
                       " sdf=" + std::to_string(word->sdf);
    for (const WordTrace& trace : word->traces) text += " |" + Points(trace.points);
    return text;
  }
  if (kind == 'n' || kind == 'm') {
    const auto stroke = DecodeStrokePacket(block);
    return stroke ? std::string(1, kind) + Points(stroke->points) : std::string(1, kind) + " bad";
  }
  if (kind == 's' || kind == 't') {
    const auto pair = DecodeStrokePairPacket(block);
    return pair ? std::string(1, kind) + Points(pair->main) + " |" + Points(pair->other) : std::string(1, kind) + " bad";
  }
  return std::string(1, kind);
}

std::vector<uint8_t> Hex(std::istringstream& in) {
  std::vector<uint8_t> bytes;
  for (std::string byte; in >> byte;) bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return bytes;
}

size_t g_next_line = 0;

void SendPen(std::istringstream& in) {
  TouchSampleBlock block;
  block.kind = 0;
  in >> block.sample.x >> block.sample.y >> block.sample.flags;
  const platform::HWND client = platform::FindWindow(std::u16string_view(u"TchClientWnd"), std::nullopt);
  BlockList list;
  const auto bytes = EncodeTouchSampleBlock(block);
  SendBlock(client, list, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void Answer(const uint8_t* buffer, uint32_t size, uint32_t /*id*/) {
  const std::span<const uint8_t> block(buffer, size);
  std::ofstream(TempFile("server-requests.txt"), std::ios::app) << Describe(block) << "\n";
  if (IsResetPacket(block)) return;
  const std::vector<std::string> lines = ScriptLines();
  while (g_next_line < lines.size()) {
    std::istringstream in(lines[g_next_line++]);
    std::string first;
    in >> first;
    if (first == "pen") {
      SendPen(in);
      continue;
    }
    if (first == "none") return;
    std::optional<std::vector<uint8_t>> reply;
    if (first == "raw") {
      reply = Hex(in);
    } else {
      std::string second;
      in >> second;
      if (second == "gesture") {
        int length = 0;
        in >> length;
        reply = EncodeGestureReplyPacket(static_cast<uint8_t>(first[0]), static_cast<int8_t>(length));
      } else {
        reply = EncodeReplyPacket(static_cast<uint8_t>(first[0]), second == "-" ? u"" : platform::Utf8ToUtf16(second));
      }
    }
    if (reply) SendBlockToPeer(reply->data(), static_cast<uint32_t>(reply->size()));
    return;
  }
}

platform::LRESULT SpoofProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                            platform::LPARAM lparam) {
  if (message >= WM_CHANNEL_DISCONNECT && message <= WM_CHANNEL_END) {
    std::ofstream(TempFile("spoof-stub.txt"), std::ios::app) << message << "\n";
  }
  return platform::DefWindowProc(window, message, wparam, lparam);
}

int RunSpoofStub() {
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &SpoofProc;
  window_class.lpszClassName = u"TchCtrlWnd";
  platform::RegisterClass(window_class);
  const platform::HWND window =
      platform::CreateWindow(u"TchCtrlWnd", u"TchCtrlWnd", platform::WS_CAPTION, 0, 0, 10, 10, 0, 0, nullptr, 0);
  if (auto ready = platform::NamedEvent::CreateOrOpen(u"spoof-stub-ready")) ready->Set();
  platform::MSG message;
  while (window != 0 && platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  const std::string name = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
  if (name != "SirwRcgn.exe" && name != "scripted_server" && !(argc > 1 && std::string(argv[1]) == "stub")) {
    std::ofstream(TempFile(("started-" + name + ".txt").c_str())) << (argc > 1 ? argv[1] : "");
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "stub") return RunSpoofStub();
  if (sirwand::CreateSipControlWindow(nullptr, &Answer) == 0) return 1;
  sirwand::platform::MSG message;
  while (sirwand::platform::GetMessage(&message, 0, 0, 0)) sirwand::platform::DispatchMessage(message);
  return 0;
}
