#pragma once

// Writing files: what the recognition tools take as one word request. A
// file is either ink text (tools/model_writers/ink_file.h) or a raw
// word-request packet (its first byte 'w'), as the input method sends it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/word_request.h"

namespace sirwand {

// The file's traces in writing order. False with a message naming the file
// (and, for ink text, the line) when it cannot be read, or when a packet
// does not hold a whole word request.
bool ReadWritingFile(const std::string& file, std::vector<WritingTrace>& traces, std::string& error);

// The two options of a word request as the tools name them together:
// "best" both piece mode and retry, "middle" only the retry, "fast" neither.
struct WordRequestOptions {
  int PieceMode = 1;
  int Retry = 1;
};
std::optional<WordRequestOptions> ParseQuality(std::string_view quality);

}  // namespace sirwand
