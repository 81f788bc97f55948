#pragma once

// A read-only viewer of a plain-text document (the readmes) on the desktop
// screen: a window titled with the file's name, the text in a scrolling
// view, each line a paragraph, lines that begin in Arabic right-aligned and
// read right to left, and a close box. It runs as a program of its own (the
// setup program started again with --view), so that it stays open after the
// wizard has ended.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_types.h"
#include "setupwizard/rtf_document.h"

namespace sirwand::setupwizard {

// Documents larger than this are not shown.
inline constexpr std::uintmax_t kMaxDocumentBytes = 4u << 20;

// The text as paragraphs: UTF-8 when the bytes are UTF-8 (a byte-order mark
// is dropped), else the PC's ANSI code page (1256 through our own table).
RtfDocument PlainTextDocument(std::string_view bytes, uint32_t ansiCodePage);

// True when the first letter of the line with a direction of its own is
// Arabic.
bool StartsRightToLeft(std::u16string_view line);

// The document of a file; nullopt, and the message to show, when it cannot
// be read.
std::optional<RtfDocument> ReadPlainDocument(const std::filesystem::path& file, uint32_t ansiCodePage,
                                             std::u16string* error);

// Control id of the viewer's text.
inline constexpr uint32_t kViewerText = 1201;

class DocumentViewer {
 public:
  DocumentViewer(std::u16string title, RtfDocument document);
  ~DocumentViewer();
  DocumentViewer(const DocumentViewer&) = delete;
  DocumentViewer& operator=(const DocumentViewer&) = delete;

  bool Create();
  // Runs until the window is closed.
  void Run();

  platform::HWND window() const { return window_; }
  platform::HWND view() const;
  bool closed() const { return closed_; }

  static platform::LRESULT Proc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

 private:
  std::u16string title_;
  RtfDocument document_;
  platform::HWND window_ = 0;
  bool closed_ = false;
};

// The viewer on a file, or a message box saying that it cannot be read.
// The program's exit code.
int ViewDocument(const std::filesystem::path& file, uint32_t ansiCodePage);

// Starts `program` --view FILE as a process of its own, which outlives the
// caller; false when it cannot be started.
bool StartDocumentViewer(const std::filesystem::path& program, const std::filesystem::path& file);

}  // namespace sirwand::setupwizard
