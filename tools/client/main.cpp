// sirwand-client: talks to the recognition server of a device folder as the
// input method does, and prints its replies.
//
//   sirwand-client [--device DIR] [--quality best|middle|fast]
//                  [--mode word|letter|digit] [--verbose] FILE...
//
// It finds the server's window "SipCtrlWnd" (starting "\Windows\SirwRcgn.exe"
// when there is none, and waiting for it as the input method waits),
// connects, sends the requests of every file in order and disconnects at
// the end, which ends the server. The device folder is DIR, else
// SIRWAND_DEVICE or the default one.
//
// A file is ink text or a raw word-request packet, read as sirwand-recognize
// reads it. In word mode (the default) each file is one word request, sent
// with the options the quality names, and its reply text is printed on a
// line of its own exactly as sirwand-recognize prints the text of the same
// file (an empty line for a file without a trace, which is not sent). In
// letter mode each file's traces are the strokes of letters: a main stroke
// ('m'), then a second ('s') and after a lam-alef or tah a third ('t'), the
// replies deciding as at the input method; a trace begun more than 1000 ms
// after the last pen-up starts a new letter. In digit mode every trace is
// one digit request ('n'). Letter and digit mode print one line per reply.
// A gesture reply prints as "[space]" or "[backspace]". --verbose puts the
// reply's kind and a tab before each line.
//
// Exit status: 0; 1 when no server could be reached, or some file could not
// be read or sent, or a request got no reply (the other files are still
// sent and printed in order); 2 for a usage error.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "channel/packets.h"
#include "platform/utf.h"
#include "tools/client/letter_session.h"
#include "tools/client/server_connection.h"
#include "tools/model_writers/writing_file.h"

namespace {

using namespace sirwand;

enum class Mode { kWord, kLetter, kDigit };

struct Options {
  WordRequestOptions Quality;
  Mode RequestMode = Mode::kWord;
  bool Verbose = false;
  std::vector<std::string> Files;
};

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-client [--device DIR] [--quality best|middle|fast] [--mode word|letter|digit] "
               "[--verbose] FILE...\n");
  return 2;
}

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
      options.Quality = *quality;
    } else if (arg == "--mode" && i + 1 < argc) {
      const std::string mode = argv[++i];
      if (mode == "word") {
        options.RequestMode = Mode::kWord;
      } else if (mode == "letter") {
        options.RequestMode = Mode::kLetter;
      } else if (mode == "digit") {
        options.RequestMode = Mode::kDigit;
      } else {
        return std::nullopt;
      }
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.Files.push_back(argv[i]);
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      options.Files.push_back(arg);
    }
  }
  if (options.Files.empty()) return std::nullopt;
  return options;
}

void PrintReply(const ReplyPacket& reply, bool verbose) {
  std::string text;
  if (reply.length == kReplySpace) {
    text = "[space]";
  } else if (reply.length == kReplyBackspace) {
    text = "[backspace]";
  } else {
    text = platform::Utf16ToUtf8(reply.text);
  }
  if (verbose) std::printf("%c\t", static_cast<char>(reply.kind));
  std::printf("%s\n", text.c_str());
}

void Fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "sirwand-client: %s\n", message.c_str());
}

// Sends one request and decodes its single reply; says why when there is none.
std::optional<ReplyPacket> Exchange(client_tool::ServerConnection& server, const std::string& file,
                                    const std::vector<uint8_t>& request) {
  std::vector<std::vector<uint8_t>> replies;
  const bool sent = server.Send(request, replies);
  if (!sent) {
    Fail(file + ": the server went away");
    return std::nullopt;
  }
  std::optional<ReplyPacket> reply = replies.size() == 1 ? DecodeReplyPacket(replies[0]) : std::nullopt;
  if (!reply) Fail(file + ": no reply");
  return reply;
}

// One word request for the file's traces; its reply printed.
bool SendWord(client_tool::ServerConnection& server, const std::string& file,
              const std::vector<WritingTrace>& traces, const Options& options) {
  if (traces.empty()) {
    // A request without a trace gets no reply: nothing is recognised.
    if (options.Verbose) std::printf("%c\t", static_cast<char>(kWordPacketKind));
    std::printf("\n");
    return true;
  }
  std::vector<WordTrace> packetTraces;
  for (const WritingTrace& trace : traces) {
    WordTrace t{trace.DownTick, trace.UpTick, {}};
    for (const CPoint& p : trace.Points) t.points.push_back({p.x, p.y});
    packetTraces.push_back(std::move(t));
  }
  const std::optional<std::vector<uint8_t>> request = EncodeWordPacket(
      static_cast<uint8_t>(options.Quality.Retry), static_cast<uint8_t>(options.Quality.PieceMode), packetTraces);
  if (!request) {
    Fail(file + ": more traces or points than a word request carries");
    return false;
  }
  const std::optional<ReplyPacket> reply = Exchange(server, file, *request);
  if (!reply) return false;
  PrintReply(*reply, options.Verbose);
  return true;
}

bool SendStrokes(client_tool::ServerConnection& server, const std::string& file,
                 const std::vector<WritingTrace>& traces, const Options& options) {
  client_tool::LetterSession session(options.RequestMode == Mode::kDigit);
  for (const WritingTrace& trace : traces) {
    const std::optional<std::vector<uint8_t>> request = session.Request(trace);
    if (!request) {
      Fail(file + ": a stroke with more points than a request carries");
      return false;
    }
    const std::optional<ReplyPacket> reply = Exchange(server, file, *request);
    if (!reply) return false;
    session.TakeReply(*reply);
    PrintReply(*reply, options.Verbose);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) return Usage();

  client_tool::ServerConnection server;
  std::string error;
  if (!server.Connect(error)) {
    Fail(error);
    return 1;
  }
  int status = 0;
  for (const std::string& file : options->Files) {
    std::vector<WritingTrace> traces;
    if (!ReadWritingFile(file, traces, error)) {
      Fail(error);
      status = 1;
      continue;
    }
    const bool ok = options->RequestMode == Mode::kWord ? SendWord(server, file, traces, *options)
                                                          : SendStrokes(server, file, traces, *options);
    if (!ok) status = 1;
  }
  server.Disconnect();
  return std::fflush(stdout) == 0 ? status : 1;
}
