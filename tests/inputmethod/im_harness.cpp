/*
 * Runs the input method library inside the test process, between two windows the tests own: one
 * that answers as the SIP host and one that stands at the far end of the touch channel. Their
 * window procedures write what arrives into function-local statics, which SetUp resets and the
 * tests read. SetUp installs the files and creates the windows, Start then loads and selects the
 * input method, and only after it has connected to the stub can Sample send pen input to it. The
 * server runs as a separate program and is steered and observed through text files in the device's
 * Temp folder. Stop must let go of the input method before TearDown destroys the windows.
 */
#include "tests/inputmethod/im_harness.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "platform/com_types.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/resources.h"
#include "platform/screen_shot.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/pen_input.h"
#include "platform/paint.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/window_test_device.h"

namespace sirwand::inputmethod::testing {
namespace {

namespace fs = std::filesystem;
using platform::RegRoot;

// Used twice: Start asks the library for the class object with this id, and SipWndProc gives the
// same id as the current input method.
constexpr platform::CLSID kInputMethodId{
    0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};

// Answers as the SIP host. A 16-byte id does not fit one message result, so it is asked for in two
// halves: wparam 0 gives bytes 0 to 7, any other value bytes 8 to 15.
platform::LRESULT SipWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam) {
  PanelRecord& panel = PanelHost();
  const auto bytes = kInputMethodId.Bytes();
  // Goes from the last byte to the first, so the first ends up lowest: bytes 01 02 followed by six
  // zeros give 0x0201.
  auto half = [&](int from) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[static_cast<size_t>(from + i)];
    return static_cast<platform::LRESULT>(value);
  };
  switch (message) {
    case platform::WM_SIP_SHOW_IM:
      panel.shows.push_back(static_cast<uint32_t>(wparam));
      return 1;
    case platform::WM_SIP_HAS_CURRENT_IM:
      return panel.current_is_input_method ? 1 : 0;
    case platform::WM_SIP_GET_CURRENT_IM:
      // With another input method current, both halves are 0.
      return panel.current_is_input_method ? half(wparam == 0 ? 0 : 8) : 0;
    // The reverse of the split above: wparam carries bytes 0 to 7 and lparam bytes 8 to 15, lowest
    // first. A wparam of 0x0201 gives id[0] = 1 and id[1] = 2.
    case platform::WM_SIP_SET_CURRENT_IM: {
      std::array<uint8_t, 16> id{};
      for (int i = 0; i < 8; ++i) {
        id[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(wparam) >> (8 * i));
        id[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(static_cast<uint64_t>(lparam) >> (8 * i));
      }
      panel.selects.push_back(platform::CLSID::FromBytes(id));
      return 1;
    }
    default:
      return platform::DefWindowProc(window, message, wparam, lparam);
  }
}

// The stub's end of the channel. The peer is set or cleared before the message goes on to
// HandleBlockMessage, so the link is already up to date there. Only connects and disconnects are
// recorded, in the order they came; the result is DefWindowProc's.
platform::LRESULT StubWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                              platform::LPARAM lparam) {
  ChannelLink& link = StubLink();
  if (message == WM_CHANNEL_CONNECT || message == WM_CHANNEL_DISCONNECT) StubMessages().push_back(message);
  if (message == WM_CHANNEL_CONNECT) link.peer = static_cast<platform::HWND>(wparam);
  if (message == WM_CHANNEL_DISCONNECT) link.peer = 0;
  HandleBlockMessage(link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// A fresh copy: a library still mapped from an earlier test must not be
// written over in place, so the old file is unlinked first.
void CopyInto(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  // Takes a file or a whole folder, and does nothing when the target is not there yet.
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

std::unique_ptr<platform::RegistryStore> Store() { return platform::RegistryStore::OpenDevice(); }

}  // namespace

// A static because window procedures are plain functions with no fixture to reach; it outlives the
// single test, so SetUp has to reset it.
PanelRecord& PanelHost() {
  static PanelRecord record;
  return record;
}

ChannelLink& StubLink() {
  static ChannelLink link;
  return link;
}

std::vector<StubBlock>& StubReceived() {
  static std::vector<StubBlock> blocks;
  return blocks;
}

std::vector<platform::UINT>& StubMessages() {
  static std::vector<platform::UINT> messages;
  return messages;
}

// The first window in the list with exactly this title, 0 when there is none.
platform::HWND WindowTitled(std::u16string_view title) {
  for (const platform::ScreenWindow& window : platform::ListScreenWindows()) {
    if (window.title == title) return window.window;
  }
  return 0;
}

// The same spelling the recorder uses, so tests can build the events they expect.
std::string TextEvent(std::u16string_view text) { return "text " + platform::Utf16ToUtf8(text); }
std::string KeyEvent(uint8_t key) { return "key " + std::to_string(key); }

// A key's up directly after its down merges into one "key" event; with anything in between both
// stay. Down 16, down 65, up 65, up 16 is recorded as "down 16", "key 65", "up 16".
platform::HRESULT RecordingCallback::SendVirtualKey(uint8_t key, uint32_t flags) {
  const std::string down = "down " + std::to_string(key);
  if ((flags & platform::KEYEVENTF_KEYUP) != 0 && !events.empty() && events.back() == down) {
    events.back() = KeyEvent(key);
  } else {
    events.push_back(((flags & platform::KEYEVENTF_KEYUP) != 0 ? "up " : "down ") + std::to_string(key));
  }
  return platform::S_OK;
}

// One line for the whole call: key, flags and count, then a shift state and a character for each
// entry. Both arrays must hold `count` entries.
platform::HRESULT RecordingCallback::SendCharEvents(uint32_t key, uint32_t key_flags, uint32_t count,
                                                    const uint32_t* shift_states, const uint32_t* characters) {
  std::string event = "chars " + std::to_string(key) + " " + std::to_string(key_flags) + " " + std::to_string(count);
  for (uint32_t i = 0; i < count; ++i) {
    event += " " + std::to_string(shift_states[i]) + " " + std::to_string(characters[i]);
  }
  events.push_back(event);
  return platform::S_OK;
}

// The length decides where the text ends, not a terminator.
platform::HRESULT RecordingCallback::SendString(const char16_t* text, uint32_t length) {
  events.push_back(TextEvent(std::u16string_view(text, length)));
  return platform::S_OK;
}

void InputMethodTest::SetUp() {
  device_ = sirwand::testing::WindowTestDevice();
  CopyInto(IM_LIBRARY, device_ / "Windows" / "VlmrRcgn.dll");
  CopyInto(IM_RESOURCES, device_ / "Windows" / "VlmrRcgn");
  CopyInto(SCRIPTED_SERVER, device_ / "Windows" / "SirwRcgn.exe");
  fs::create_directories(device_ / "Temp");
  // Programs an earlier test installed would otherwise be found and started; a test that wants one
  // calls InstallProgram.
  for (const char* program : {"VlmrRcgnHlp.exe", "iexplore.exe", "Spoof.exe"}) fs::remove(device_ / "Windows" / program);
  for (const char* name : {"server-script.txt", "server-requests.txt", "spoof-stub.txt"}) {
    fs::remove(device_ / "Temp" / name);
  }
  PanelHost() = PanelRecord{};
  StubReceived().clear();
  StubMessages().clear();
  StubLink().peer = 0;
  // Blocks that do not decode are dropped. Coordinates are kept as sent, in quarters of a pixel,
  // and not divided back.
  StubLink().handler = [](const uint8_t* bytes, uint32_t size, uint32_t) {
    const auto block = DecodeTouchSampleBlock(std::span<const uint8_t>(bytes, size));
    if (block) StubReceived().push_back({block->kind, block->sample.x, block->sample.y, block->sample.flags});
  };
  // Every test starts from the same registry: guide value 0, BIDI 1 and no Angle. Tests that need
  // others set them before Start.
  SetGuideValue(0);
  SetBidi(true);
  SetAngle(std::nullopt);
  {
    auto store = Store();
    store->DeleteKey(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora\\unused");
    platform::RegKey key;
    store->CreateKey(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key);
    key.DeleteValue(u"sdp");
    key.DeleteValue(u"sdf");
  }

  platform::WNDCLASS sip_class;
  sip_class.lpfnWndProc = &SipWndProc;
  sip_class.lpszClassName = platform::kSipHostWindow;
  platform::RegisterClass(sip_class);
  // The strip the panel belongs in: 16 rows from kPanelTop, the same rectangle Start passes on in
  // SIPINFO.
  sip_window_ = platform::CreateWindowEx(0, platform::kSipHostWindow, platform::kSipHostWindow,
                                         platform::WS_POPUP | platform::WS_VISIBLE, 0, kPanelTop, 240, 16, 0, 0,
                                         nullptr, 0);
  platform::WNDCLASS background_class;
  background_class.lpfnWndProc = &platform::DefWindowProc;
  background_class.lpszClassName = u"TestBackground";
  background_class.hbrBackground = platform::GetStockObject(platform::WHITE_BRUSH);
  platform::RegisterClass(background_class);
  // Covers the screen above the panel in white and is painted at once, so pixels read there have a
  // known colour before anything is drawn.
  background_ = platform::CreateWindowEx(0, u"TestBackground", u"", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                         240, kPanelTop, 0, 0, nullptr, 0);
  platform::UpdateWindow(background_);
  platform::WNDCLASS stub_class;
  stub_class.lpfnWndProc = &StubWndProc;
  stub_class.lpszClassName = u"TchCtrlWnd";
  platform::RegisterClass(stub_class);
  // Created without WS_VISIBLE: it is there to receive messages, not to be seen.
  stub_window_ = platform::CreateWindow(u"TchCtrlWnd", u"TchCtrlWnd", platform::WS_CAPTION, 0, 0, 10, 10, 0, 0,
                                        nullptr, 0);
  StubLink().window = stub_window_;
  AccessDriverWindowHandle(stub_window_, true);
  // From here time moves by Advance, so tests need not wait for delays in this process.
  clock_ = std::make_unique<platform::ScopedVirtualClock>(100000);
}

void InputMethodTest::TearDown() {
  // First, while the windows the input method was selected with and connected to still exist.
  Stop();
  clock_.reset();
  platform::DestroyWindow(stub_window_);
  platform::DestroyWindow(sip_window_);
  platform::DestroyWindow(background_);
  // Classes go after their windows, since a class with a live window cannot be unregistered.
  platform::UnregisterClass(u"TestBackground", nullptr);
  platform::UnregisterClass(u"TchCtrlWnd", nullptr);
  platform::UnregisterClass(platform::kSipHostWindow, nullptr);
}

// Goes the way a COM host does: load, class object, instance, callback, Select. A failed ASSERT
// leaves only this function, so the test itself runs on with what was set up so far.
void InputMethodTest::Start(bool show) {
  library_ = platform::LoadLibrary(u"\\Windows\\VlmrRcgn.dll");
  ASSERT_NE(library_, nullptr) << platform::GetLastError();
  auto get = reinterpret_cast<platform::DllGetClassObjectFunction>(
      platform::GetProcAddress(library_, "DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  platform::IClassFactory* factory = nullptr;
  ASSERT_EQ(get(kInputMethodId, platform::IID_IClassFactory, reinterpret_cast<void**>(&factory)), platform::S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IInputMethod, reinterpret_cast<void**>(&im_)),
            platform::S_OK);
  // The instance holds its own reference; the factory is no longer needed.
  factory->Release();
  // Before Select, so that events sent from then on are recorded.
  im_->RegisterCallback(&callback_);
  // The event may still be signalled from an earlier start, which would pass for this server being
  // ready.
  if (auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent)) ready->Reset();
  ASSERT_EQ(im_->Select(sip_window_), platform::S_OK);
  platform::SIPINFO info;
  info.rcSipRect = {0, kPanelTop, 240, kPanelTop + 16};
  im_->ReceiveSipInfo(&info);
  Pump();
  if (show) {
    im_->Showing();
    Pump();
  }
  // The tests look at what comes after the start (Showing's own block has a
  // test of its own).
  StubReceived().clear();
}

// May be called by a test and again by TearDown: the second call finds both pointers null. The
// object is released before the library is freed, because its code lives there.
void InputMethodTest::Stop() {
  if (im_ != nullptr) {
    im_->Deselect();
    im_->Release();
    im_ = nullptr;
    Pump();
  }
  if (library_ != nullptr) platform::FreeLibrary(library_);
  library_ = nullptr;
  // The server ends at the disconnect; the next selection starts its own
  // (one still ending would be found and taken for a live one).
  for (int i = 0; i < 500 && platform::FindWindow(std::u16string_view(kSipControlClass), std::nullopt) != 0; ++i) {
    // Up to 500 rounds of 10 ms, five seconds of real time; the virtual clock does not slow or
    // shorten this. Pumping keeps this process's windows answering meanwhile.
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Takes screen pixels and sends quarters of a pixel: (30, 20) goes out as (120, 80). Nothing is
// pumped here, so a test that waits for posted messages calls Pump or Advance afterwards.
void InputMethodTest::Sample(int32_t x, int32_t y, uint32_t flags) {
  ASSERT_NE(StubLink().peer, 0u) << "the input method did not connect to the stub";
  TouchSampleBlock block;
  block.sample = {x * 4, y * 4, flags};
  const auto bytes = EncodeTouchSampleBlock(block);
  SendBlock(StubLink().peer, StubLink().list, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void InputMethodTest::PenDown(int32_t x, int32_t y) { Sample(x, y, platform::kTouchPenDown); }
void InputMethodTest::PenMove(int32_t x, int32_t y) { Sample(x, y, platform::kTouchPenMove); }
void InputMethodTest::PenUp(int32_t x, int32_t y) { Sample(x, y, platform::kTouchPenUp); }

// Needs at least one point. The last one is sent twice, as a move and as the lift: (10,10),
// (20,10) gives down at 10, move to 20, up at 20. A single point gives down and up only.
void InputMethodTest::Stroke(const std::vector<platform::POINT>& points) {
  PenDown(points.front().x, points.front().y);
  for (size_t i = 1; i < points.size(); ++i) PenMove(points[i].x, points[i].y);
  PenUp(points.back().x, points.back().y);
}

// Sends mouse messages straight to the panel, past the touch channel, in the panel's own
// coordinates. x goes in the low word and y in the high one: (10, 8) becomes 0x0008000A. The masks
// keep a negative x from spilling into y.
void InputMethodTest::PanelTap(int32_t x, int32_t y) {
  const platform::LPARAM where = (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
  platform::SendMessage(Panel(), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, where);
  platform::SendMessage(Panel(), platform::WM_LBUTTONUP, 0, where);
  Pump();
}

// Dispatches until this thread's queue is empty, including messages posted while it runs.
void InputMethodTest::Pump() {
  platform::MSG message;
  while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(message);
}

// The clock moves first, so what falls due by the new time can be dispatched before the call
// returns.
void InputMethodTest::Advance(uint32_t ms) {
  clock_->Advance(ms);
  Pump();
}

// Each call replaces the whole script; the file is closed, and so written out, on return.
void InputMethodTest::Script(const std::vector<std::string>& lines) {
  std::ofstream out(device_ / "Temp" / "server-script.txt");
  for (const std::string& line : lines) out << line << "\n";
}

// Reads the file afresh each time; an empty list when the server has written none.
std::vector<std::string> InputMethodTest::Requests() const {
  std::vector<std::string> lines;
  std::ifstream in(device_ / "Temp" / "server-requests.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<StubBlock> InputMethodTest::StubBlocks() const { return StubReceived(); }

// Looked up on each call rather than kept, so it follows a panel that is destroyed and made again;
// 0 when none is on the screen.
platform::HWND InputMethodTest::Panel() const {
  for (const platform::ScreenWindow& window : platform::ListScreenWindows()) {
    if (window.class_name == u"BasicIM") return window.window;
  }
  return 0;
}

platform::COLORREF InputMethodTest::ScreenPixel(int32_t x, int32_t y) const {
  const platform::HDC screen = platform::GetDC(0);
  const platform::COLORREF colour = platform::GetPixel(screen, x, y);
  platform::ReleaseDC(0, screen);
  return colour;
}

// Compares the 240 by 16 pixels of the bitmap, from the installed resources, with the screen from
// kPanelTop down, and stops at the first difference. A bitmap that does not load counts as not
// shown.
bool InputMethodTest::PanelShows(uint32_t bitmap) const {
  const platform::HINSTANCE resources = platform::LoadResourceFolder(device_ / "Windows" / "VlmrRcgn");
  const platform::HBITMAP image = platform::LoadBitmap(resources, bitmap);
  if (image == nullptr) return false;
  const platform::HDC memory = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ previous = platform::SelectObject(memory, image);
  const platform::HDC screen = platform::GetDC(0);
  bool same = true;
  for (int32_t y = 0; y < 16 && same; ++y) {
    for (int32_t x = 0; x < 240 && same; ++x) {
      same = platform::GetPixel(memory, x, y) == platform::GetPixel(screen, x, kPanelTop + y);
    }
  }
  platform::ReleaseDC(0, screen);
  // The bitmap must leave the DC before it can be deleted.
  platform::SelectObject(memory, previous);
  platform::DeleteDC(memory);
  platform::DeleteObject(image);
  return same;
}

void InputMethodTest::PressModeKey(int times) {
  // Each tap is pumped to its end before the next, so presses are not run together.
  for (int i = 0; i < times; ++i) PanelTap(10, 8);
}

// The scripted server under another name. The record of an earlier run is removed, so that
// StartedWith cannot return it; call this before the program is started.
void InputMethodTest::InstallProgram(const std::string& name) {
  CopyInto(SCRIPTED_SERVER, device_ / "Windows" / name);
  fs::remove(device_ / "Temp" / ("started-" + name + ".txt"));
}

// The first line the program wrote, or nullopt when no file appears within five seconds (500 times
// 10 ms). An empty string therefore means it started and left an empty line.
std::optional<std::string> InputMethodTest::StartedWith(const std::string& name) const {
  const fs::path file = device_ / "Temp" / ("started-" + name + ".txt");
  // The program runs on its own: give it a moment to write.
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!fs::exists(file)) return std::nullopt;
  // The file exists a little before its line is in it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// No value removes the entry, which is a different state from a stored 0.
void InputMethodTest::SetGuideValue(std::optional<uint8_t> value) {
  auto store = Store();
  platform::RegKey key;
  store->CreateKey(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key);
  if (value) {
    key.SetValue(u"IMGuide", platform::RegType::Binary, &*value, 1);
  } else {
    key.DeleteValue(u"IMGuide");
  }
}

void InputMethodTest::SetBidi(bool present) {
  auto store = Store();
  platform::RegKey key;
  store->CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\Sirwand\\System", &key);
  // Written as 0 when not present, not deleted.
  key.SetDword(u"BIDI", present ? 1 : 0);
}

void InputMethodTest::SetAngle(std::optional<uint32_t> angle) {
  auto store = Store();
  platform::RegKey key;
  store->CreateKey(RegRoot::LocalMachine, u"System\\GDI\\Rotation", &key);
  if (angle) {
    key.SetDword(u"Angle", *angle);
  } else {
    key.DeleteValue(u"Angle");
  }
}

std::optional<std::vector<uint8_t>> InputMethodTest::Setting(std::u16string_view name) const {
  auto store = Store();
  platform::RegKey key;
  // Opened, not created, so that asking leaves the registry as it was; a missing key gives
  // nullopt.
  if (store->OpenKey(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key) != platform::RegResult::Success) {
    return std::nullopt;
  }
  return key.QueryBinary(name);
}

}  // namespace sirwand::inputmethod::testing
