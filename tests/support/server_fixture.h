#pragma once

// What the tests of the recognition server's process need: a small set of
// model files written into a device folder, with letter and digit samples
// taken from strokes the tests then write, and those strokes.

#include <filesystem>
#include <string>
#include <vector>

#include "channel/packets.h"

namespace sirwand::testing {

// Letter-mode strokes whose samples the letter table holds, each read as
// its own key: a lam written as a hook, a short upright alef, a hamza, and
// a flat dash in both directions. A dot reads "." without a sample.
struct LetterStrokes {
  std::vector<PacketPoint> Lam;
  std::vector<PacketPoint> Alef;   // above and left of the lam: lam-alef
  std::vector<PacketPoint> Hamza;  // above the lam
  std::vector<PacketPoint> DashLeftward;
  std::vector<PacketPoint> DashRightward;
  std::vector<PacketPoint> Dot;
  std::vector<PacketPoint> LowDot;  // below the lam: composes nothing with it
  std::vector<PacketPoint> One;  // the digit table's "1"
};
const LetterStrokes& Strokes();

// A word's ink as ink text (a beh start, a tooth and a noon-like tail with a
// dot under the tooth), and two lines of writing far apart.
extern const char kServerWordInk[];
extern const char kServerTwoLinesInk[];

// Writes every model file of the server into `windows` (the device's
// "Windows" folder, made when missing): shape tables, mark and segment
// tables, a two-word lexicon, and the letter and digit tables of Strokes().
void WriteServerModels(const std::filesystem::path& windows);

// Ink text of the strokes, one trace a line, pen-downs `gapMs` apart.
std::string StrokesAsInk(const std::vector<std::vector<PacketPoint>>& strokes, unsigned gapMs = 300);

// The server program of the build, and where it is put in a device folder.
std::filesystem::path BuiltServerProgram();
inline constexpr char kServerProgramName[] = "SirwRcgn.exe";

}  // namespace sirwand::testing
