/*
 * Shows a text file in a window of its own and can start that viewer as a separate process.
 * ViewDocument has the file read, decoded and split into paragraphs, then creates a DocumentViewer
 * and runs its message loop until the window is destroyed. Proc finds the object through the
 * pointer Create stores in the window, and sets closed_ to end the loop. StartDocumentViewer is
 * the caller's side, running the given program with --view and the file name.
 */
#include "setupwizard/document_viewer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/code_page.h"
#include "platform/dialogs.h"
#include "platform/drawing_objects.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/screen_buffer.h"
#include "platform/system_code_page.h"
#include "platform/text_direction.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "platform/window_placement.h"
#include "setupwizard/wizard_controls.h"

extern char** environ;

namespace sirwand::setupwizard {
namespace {

using namespace platform;

constexpr char16_t kViewerClass[] = u"DocumentViewer";
constexpr int32_t kWidth = 520;
constexpr int32_t kHeight = 400;

// Null until Create has stored the pointer, and again once WM_DESTROY has cleared it.
DocumentViewer* ViewerOf(HWND window) {
  return reinterpret_cast<DocumentViewer*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

std::u16string Decode(std::string_view bytes, uint32_t ansiCodePage) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // UTF-8 is tried first because ANSI text with letters above 0x7F seldom passes as UTF-8. The
  // bytes C7 E1, two Arabic letters in code page 1256, fail here: C7 needs a following byte from
  // 80 to BF.
  if (auto utf8 = SystemCodePageToUtf16(kUtf8CodePage, bytes)) return *utf8;
  if (ansiCodePage == 1256) return Cp1256ToUtf16(bytes);
  if (auto text = SystemCodePageToUtf16(ansiCodePage, bytes)) return *text;
  return Utf8ToUtf16(bytes);  // what cannot be read shows as replacement marks
}

}  // namespace

bool StartsRightToLeft(std::u16string_view line) { return FirstStrongDirection(line) > 0; }

// Splits at CR, LF or CR LF. For "a\r\nb\n", the first line ends at 1 and the next starts at 3;
// the second ends at 4, leaving an empty line at 5 that is removed at the end. An empty file still
// gives one empty paragraph, since the removal needs more than one.
RtfDocument PlainTextDocument(std::string_view bytes, uint32_t ansiCodePage) {
  const std::u16string text = Decode(bytes, ansiCodePage);
  RtfDocument document;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    // Tabs and other control characters are drawn as spaces.
    for (char16_t& c : line) {
      if (c < 0x20 || c == 0x7F) c = u' ';
    }
    RtfParagraph paragraph;
    paragraph.right_to_left = StartsRightToLeft(line);
    paragraph.align = paragraph.right_to_left ? RtfAlign::kRight : RtfAlign::kLeft;
    paragraph.runs.push_back({std::move(line), false, 20});
    document.paragraphs.push_back(std::move(paragraph));
    if (end == text.size()) break;
    // A CR directly followed by LF is one break and is stepped over as two characters, otherwise
    // each such pair would add an empty line.
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  // A last line break ends the text; it starts no empty line of its own.
  if (document.paragraphs.size() > 1 && document.paragraphs.back().Text().empty()) document.paragraphs.pop_back();
  return document;
}

std::optional<RtfDocument> ReadPlainDocument(const std::filesystem::path& file, uint32_t ansiCodePage,
                                             std::u16string* error) {
  const std::u16string name = Utf8ToUtf16(file.filename().string());
  std::error_code failed;
  // A folder or a missing file is not regular, so its size is never asked for and the first error
  // message applies.
  const bool regular = std::filesystem::is_regular_file(file, failed);
  const std::uintmax_t size = regular ? std::filesystem::file_size(file, failed) : 0;
  std::ifstream in(file, std::ios::binary);
  if (!regular || failed || !in) {
    if (error != nullptr) *error = u"Cannot open the document \"" + name + u"\": the file was not found or cannot be read.";
    return std::nullopt;
  }
  // The size is checked before anything is read into memory. A file of exactly kMaxDocumentBytes
  // is still shown.
  if (size > kMaxDocumentBytes) {
    if (error != nullptr) *error = u"Cannot open the document \"" + name + u"\": the file is too large.";
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return PlainTextDocument(bytes, ansiCodePage);
}

DocumentViewer::DocumentViewer(std::u16string title, RtfDocument document)
    : title_(std::move(title)), document_(std::move(document)) {}

DocumentViewer::~DocumentViewer() {
  // After the user has closed the window, window_ is already 0 and nothing is destroyed twice.
  if (window_ != 0 && IsWindow(window_)) DestroyWindow(window_);
}

HWND DocumentViewer::view() const { return window_ == 0 ? 0 : GetDlgItem(window_, static_cast<int>(kViewerText)); }

bool DocumentViewer::Create() {
  if (window_ != 0) return true;
  WNDCLASS viewer_class;
  viewer_class.lpfnWndProc = &DocumentViewer::Proc;
  viewer_class.lpszClassName = kViewerClass;
  viewer_class.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  RegisterClass(viewer_class);  // a second registration fails harmlessly
  // The desktop constants serve when there is no screen buffer yet.
  RECT screen{0, 0, ScreenBuffer::kDesktopWidth, ScreenBuffer::kDesktopHeight};
  if (ScreenBuffer* buffer = ScreenBuffer::Instance()) screen = buffer->rect();
  const int32_t width = std::min(kWidth, static_cast<int32_t>(screen.right));
  const int32_t height = std::min(kHeight + kCaptionHeight, static_cast<int32_t>(screen.bottom));
  // Centred, but never left of or above the screen's corner: on a screen 1024 wide, a width of 520
  // puts the left edge at 252.
  window_ = CreateWindow(kViewerClass, title_, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                         std::max(0, (screen.right - width) / 2), std::max(0, (screen.bottom - height) / 2), width,
                         height, 0, 0, nullptr, 0);
  if (window_ == 0) return false;
  // Stored only after creation, so messages sent while the window is being made get the default
  // handling.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  RECT client{};
  GetClientRect(window_, &client);
  const HWND text = CreateRichTextView(window_, kViewerText, {4, 4, client.right - 4, client.bottom - 4}, false);
  SetRichTextScrolls(text, true);
  SetRichText(text, document_);
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  return true;
}

void DocumentViewer::Run() {
  if (!Create()) return;
  MSG message;
  // The flag is tested before each wait, so a window closed during the last dispatch ends the loop
  // without waiting for another message.
  while (!closed_) {
    if (!GetMessage(&message, 0, 0, 0)) break;
    DispatchMessage(message);
  }
}

LRESULT DocumentViewer::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DocumentViewer* viewer = ViewerOf(window);
  if (viewer == nullptr) return DefWindowProc(window, message, wparam, lparam);
  if (message == WM_DESTROY) {
    // The close box (WM_CLOSE destroys the window).
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    // The object may outlive its window; these two fields tell Run to stop and the destructor that
    // there is nothing left to destroy.
    viewer->closed_ = true;
    viewer->window_ = 0;
    // Wakes a GetMessage that would otherwise go on waiting.
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

int ViewDocument(const std::filesystem::path& file, uint32_t ansiCodePage) {
  std::u16string error;
  auto document = ReadPlainDocument(file, ansiCodePage, &error);
  if (!document) {
    MessageBox(error, u"Vorelith Sirwand");
    return 1;
  }
  DocumentViewer viewer(Utf8ToUtf16(file.filename().string()), std::move(*document));
  if (!viewer.Create()) return 1;
  viewer.Run();
  return 0;
}

bool StartDocumentViewer(const std::filesystem::path& program, const std::filesystem::path& file) {
  // Everything the new process gets is made before the fork: between fork
  // and exec only calls that are safe there run.
  const std::string path = program.string();
  // Checked up front because a failing exec happens in the grandchild, whose exit status nobody
  // collects.
  if (::access(path.c_str(), X_OK) != 0) return false;
  const std::string view = "--view";
  const std::string target = file.string();
  // The array only points into path, view and target, so these strings must live until the exec.
  // The casts are there because execve takes pointers to non-const characters.
  std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(view.c_str()),
                          const_cast<char*>(target.c_str()), nullptr};
  // The viewer is started from a short-lived middle process, so that it
  // belongs to no one who must wait for it and outlives the setup.
  const pid_t middle = ::fork();
  if (middle < 0) return false;
  if (middle == 0) {
    // The middle process exits at once, and the viewer, left without its parent, is adopted by the
    // system.
    const pid_t viewer = ::fork();
    if (viewer == 0) {
      ::execve(path.c_str(), argv.data(), environ);
      ::_exit(127);
    }
    ::_exit(viewer < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait; trying again keeps the middle process from remaining as a
  // zombie.
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // Zero says that the second fork worked, not that the program was actually started.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sirwand::setupwizard
