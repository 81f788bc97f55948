/*
 * Runs the panel at the bottom of the screen and keeps one input method selected in it. Requests
 * arrive as messages at the host window, pass through HostProc and OnMessage, and end in
 * SetCurrent or Show, which call the input method object. An object that is replaced moves from
 * current_ to retired_ and stays loaded until ReleaseRetired, because its own code may still be on
 * the call stack. showing_ decides whether objects are told Showing and Hiding, and is kept even
 * while no input method is current.
 */
#include "device/input_panel_host.h"

#include <algorithm>
#include <exception>

#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/screen_buffer.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::device {

using namespace platform;

namespace {

constexpr int32_t kScreenWidth = ScreenBuffer::kDeviceWidth;
constexpr int32_t kScreenHeight = ScreenBuffer::kDeviceHeight;
constexpr int32_t kDefaultPanelHeight = 16;
// An input method may ask for a taller panel, up to half the screen.
constexpr int32_t kMaxPanelHeight = kScreenHeight / 2;

// Packs eight bytes of the id into a number, lowest byte first, so that it fits a message result.
// Half 0 takes bytes 0 to 7 and half 1 bytes 8 to 15; bytes 01 02 followed by six zeros give
// 0x0201. IdFromHalves undoes it, so the two must keep the same byte order.
uint64_t IdHalf(const CLSID& clsid, int half) {
  const auto bytes = clsid.Bytes();
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[8 * half + i];
  return value;
}

CLSID IdFromHalves(uint64_t low, uint64_t high) {
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(low >> (8 * i));
    bytes[8 + i] = static_cast<uint8_t>(high >> (8 * i));
  }
  return GUID::FromBytes(bytes);
}

// A missing key, a missing value and a registry exception all give nullopt, which lets Start move
// on to its next candidate.
std::optional<CLSID> ReadId(RegRoot root, std::u16string_view key_path, std::u16string_view value) {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->OpenKey(root, key_path, &key) != RegResult::Success) return std::nullopt;
    const auto text = key.QueryString(value);
    return text ? ParseGuid(*text) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A failed write is dropped: the switch that led here still stands, only the stored id stays as it
// was.
void WriteId(RegRoot root, std::u16string_view key_path, std::u16string_view value, const CLSID& clsid) {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->CreateKey(root, key_path, &key) == RegResult::Success) key.SetString(value, FormatGuid(clsid));
  } catch (const std::exception&) {
  }
}

}  // namespace

// field_ must stay declared before callback_ in the class, since members are constructed in that
// order and the callback is given the field.
InputPanelHost::InputPanelHost() : callback_(field_) {}

InputPanelHost::~InputPanelHost() { Stop(); }

bool InputPanelHost::Start() {
  if (!desktop_.Create() || !field_.Create()) return false;
  WNDCLASS panel_class;
  panel_class.lpfnWndProc = &DefWindowProc;
  panel_class.lpszClassName = kPanelWindowClass;
  panel_class.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  RegisterClass(panel_class);
  panel_ = CreateWindowEx(WS_EX_TOPMOST, kPanelWindowClass, u"", WS_POPUP, 0, kScreenHeight - kDefaultPanelHeight,
                          kScreenWidth, kDefaultPanelHeight, 0, 0, nullptr, 0);
  if (panel_ == 0) return false;

  // Comes before the loop below, which reads this value back as its second candidate.
  WriteId(RegRoot::CurrentUser, kSipKey, kDefaultImValue, kKeyboardClsid);
  // Set before an input method is selected, so that Activate calls Showing and Place reports the
  // panel as on.
  showing_ = true;
  // Shown without activation, so the window being typed into keeps the focus.
  ShowWindow(panel_, SW_SHOWNOACTIVATE);
  bool selected = false;
  // The three ids are read before the first SetCurrent, which may itself rewrite the remembered
  // one. The first that can be selected wins, and the rest are skipped.
  for (const auto& wanted : {ReadId(RegRoot::LocalMachine, kInputPanelKey, kCurrentImValue),
                             ReadId(RegRoot::CurrentUser, kSipKey, kDefaultImValue),
                             std::optional<CLSID>(kKeyboardClsid)}) {
    if (!selected && wanted) selected = SetCurrent(*wanted);
  }
  // Candidates that loaded but could not be selected are freed here, with none of their calls
  // still running.
  ReleaseRetired();
  // The host's window comes last: the device counts as started once other
  // programs find it, and then the panel holds its input method.
  WNDCLASS host_class;
  host_class.lpfnWndProc = &HostProc;
  host_class.lpszClassName = kSipHostWindow;
  RegisterClass(host_class);
  host_window_ = CreateWindow(kSipHostWindow, kSipHostWindow, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
  if (host_window_ == 0) return false;
  // Until this pointer is stored, HostProc hands messages to DefWindowProc, so those sent during
  // creation do not reach the host.
  SetWindowLongPtr(host_window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  return true;
}

// current_ is emptied before the object is called, so a request made from inside Hiding or
// Deselect finds no current input method. The object is released while the panel window still
// exists. A second call, such as the destructor's after an explicit Stop, finds nothing left to
// do.
void InputPanelHost::Stop() {
  if (current_) {
    LoadedInputMethod old = *current_;
    current_.reset();
    if (showing_) old.object->Hiding();
    old.object->Deselect();
    retired_.push_back(old);
  }
  ReleaseRetired();
  if (host_window_ != 0) {
    // Cleared first, so messages sent while the window is destroyed go to DefWindowProc.
    SetWindowLongPtr(host_window_, GWLP_USERDATA, 0);
    DestroyWindow(host_window_);
    host_window_ = 0;
  }
  if (panel_ != 0) {
    DestroyWindow(panel_);
    panel_ = 0;
  }
}

std::optional<CLSID> InputPanelHost::current() const {
  if (!current_) return std::nullopt;
  return current_->clsid;
}

bool InputPanelHost::SetCurrent(const CLSID& clsid) {
  if (current_ && current_->clsid == clsid) {
    // Held: a switch asked from inside these calls must not take it away.
    IInputMethod* object = current_->object;
    object->AddRef();
    if (showing_) object->Hiding();
    object->Deselect();
    object->RegisterCallback(&callback_);
    const bool selected = SUCCEEDED(object->Select(panel_));
    // Select may have led to a nested switch; then current_ holds another object and this one must
    // not be placed or shown over it.
    if (selected && current_ && current_->object == object) {
      Place(object);
      if (showing_) object->Showing();
    }
    object->Release();
    return selected;
  }
  // Loaded before Retire, so an id that cannot be loaded leaves the current input method
  // untouched.
  auto loaded = LoadInputMethod(clsid);
  if (!loaded) return false;
  std::optional<LoadedInputMethod> old = current_;
  Retire();
  if (Activate(*loaded)) return true;
  LetGo(*loaded);
  // The old one comes back rather than leaving the panel empty.
  if (old) {
    // Retire has queued the old object for release. It is taken off the list before it becomes
    // current again, or the next ReleaseRetired would free an object in use.
    std::erase_if(retired_, [&](const LoadedInputMethod& r) { return r.object == old->object; });
    if (!Activate(*old)) LetGo(*old);
  }
  return false;
}

// The callback is registered before Select, so the object can already use it there. When Select
// fails, current_ and the stored id are unchanged, and the caller must let the object go. The id
// is remembered last, so only an input method that was selected is taken up at the next start.
bool InputPanelHost::Activate(LoadedInputMethod loaded) {
  loaded.object->RegisterCallback(&callback_);
  if (FAILED(loaded.object->Select(panel_))) return false;
  current_ = loaded;
  Place(loaded.object);
  if (showing_) loaded.object->Showing();
  Remember(loaded.clsid);
  return true;
}

void InputPanelHost::Retire() {
  if (!current_) return;
  LoadedInputMethod old = *current_;
  current_.reset();
  if (showing_) old.object->Hiding();
  old.object->Deselect();
  LetGo(old);
}

void InputPanelHost::LetGo(const LoadedInputMethod& loaded) {
  retired_.push_back(loaded);
  // The message loop lets it go after this message, should nothing else be
  // posted.
  PostMessage(panel_, WM_NULL, 0, 0);
}

void InputPanelHost::ReleaseRetired() {
  std::vector<LoadedInputMethod> retired;
  // Swapped out first, so that a LetGo during an unload adds to the member list and not to the one
  // being walked.
  retired.swap(retired_);
  for (LoadedInputMethod& loaded : retired) UnloadInputMethod(loaded);
}

void InputPanelHost::Place(IInputMethod* object) {
  IMINFO info;
  int32_t height = kDefaultPanelHeight;
  if (SUCCEEDED(object->GetInfo(&info))) {
    // Subtracted in 64 bits, as the input method supplies both edges and their difference may not
    // fit in 32. A top of 0 and a bottom of 80 ask for 80 rows; 0 or less keeps the default 16,
    // and more than half the screen is cut to half.
    const int64_t asked = static_cast<int64_t>(info.rcSipRect.bottom) - info.rcSipRect.top;
    if (asked >= 1) height = static_cast<int32_t>(std::min<int64_t>(asked, kMaxPanelHeight));
  }
  MoveWindow(panel_, 0, kScreenHeight - height, kScreenWidth, height, true);
  SIPINFO sip;
  sip.fdwFlags = SIPF_DOCKED | (showing_ ? SIPF_ON : SIPF_OFF);
  // With the panel hidden, the whole screen is reported as visible; otherwise the part above the
  // panel.
  sip.rcVisibleDesktop = RECT{0, 0, kScreenWidth, showing_ ? kScreenHeight - height : kScreenHeight};
  sip.rcSipRect = RECT{0, kScreenHeight - height, kScreenWidth, kScreenHeight};
  object->ReceiveSipInfo(&sip);
}

void InputPanelHost::Show(bool on) {
  showing_ = on;
  ShowWindow(panel_, on ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (!current_) return;
  IInputMethod* object = current_->object;
  // Held across the call, since Showing or Hiding may itself ask for a switch.
  object->AddRef();
  if (on) {
    object->Showing();
  } else {
    object->Hiding();
  }
  object->Release();
}

void InputPanelHost::Remember(const CLSID& clsid) {
  WriteId(RegRoot::LocalMachine, kInputPanelKey, kCurrentImValue, clsid);
}

LRESULT InputPanelHost::HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<InputPanelHost*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (host == nullptr) return DefWindowProc(window, message, wparam, lparam);
  // Only ends the message loop. DefWindowProc would destroy the window at once, whereas Stop does
  // that after the input method is down.
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return host->OnMessage(message, wparam, lparam);
}

LRESULT InputPanelHost::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIP_HAS_CURRENT_IM:
      return current_ ? 1 : 0;
    case WM_SIP_GET_CURRENT_IM:
      // The id is wider than one result, so the caller asks twice, with wparam 0 and 1. Zero can
      // also be a real half, which is why WM_SIP_HAS_CURRENT_IM answers separately.
      if (!current_ || wparam > 1) return 0;
      return static_cast<LRESULT>(IdHalf(current_->clsid, static_cast<int>(wparam)));
    case WM_SIP_SET_CURRENT_IM:
      return SetCurrent(IdFromHalves(wparam, static_cast<uint64_t>(lparam))) ? 1 : 0;
    case WM_SIP_SHOW_IM:
      Show((wparam & SIPF_ON) != 0);
      return 1;
    default:
      return DefWindowProc(host_window_, message, wparam, lparam);
  }
}

}  // namespace sirwand::device
