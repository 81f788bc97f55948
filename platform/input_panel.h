#pragma once

// The input panel: the strip at the bottom of the device screen that hosts
// one input method at a time. An input method is an in-process server
// library (registered under HKCR `CLSID\{id}` with "InprocServer32" naming
// the library and "IsSIPInputMethod" = "1") whose object implements
// `IInputMethod`; the panel host, running in the driver-host program, loads
// it, gives it the panel's window and a callback through which it types, and
// shows, hides, selects and deselects it.
//
// Other programs (the setup library, the input method's own options) reach
// the panel through the Sip* calls at the end, which talk to the host's
// window; without a running host they fail.

#include <cstdint>

#include "platform/com_types.h"
#include "platform/screen_types.h"
#include "platform/window_types.h"

namespace sirwand::platform {

// An image list of the screen layer (platform/image_list.h).
struct ImageList;
using HIMAGELIST = ImageList*;

// Panel flags (IMINFO, SIPINFO, SipShowIM).
inline constexpr uint32_t SIPF_OFF = 0x0;
inline constexpr uint32_t SIPF_ON = 0x1;
inline constexpr uint32_t SIPF_DOCKED = 0x2;
inline constexpr uint32_t SIPF_LOCKED = 0x4;

// Key flags of IIMCallback::SendVirtualKey and SendCharEvents.
inline constexpr uint32_t KEYEVENTF_KEYUP = 0x2;
inline constexpr uint32_t KeyStateDownFlag = 0x80;

// What an input method tells the panel about itself.
struct IMINFO {
  uint32_t cbSize = sizeof(IMINFO);
  HIMAGELIST hImageNarrow = nullptr;
  HIMAGELIST hImageWide = nullptr;
  int32_t iNarrow = 0;
  int32_t iWide = 0;
  uint32_t fdwFlags = 0;
  RECT rcSipRect{};
};

// What the panel tells an input method about the screen and its place.
struct SIPINFO {
  uint32_t cbSize = sizeof(SIPINFO);
  uint32_t fdwFlags = 0;
  RECT rcVisibleDesktop{};
  RECT rcSipRect{};  // screen coordinates the panel asks for
  uint32_t dwImDataSize = 0;
  void* pvImData = nullptr;
};

// The panel's side, given to the input method by RegisterCallback.
class IIMCallback : public IUnknown {
 public:
  virtual HRESULT SetImInfo(IMINFO* info) = 0;
  // One key event: flags 0 for the key going down, KEYEVENTF_KEYUP for up.
  virtual HRESULT SendVirtualKey(uint8_t virtual_key, uint32_t flags) = 0;
  // count characters, each with its shift state, as typed by one key.
  virtual HRESULT SendCharEvents(uint32_t virtual_key, uint32_t key_flags, uint32_t count,
                                 const uint32_t* shift_states, const uint32_t* characters) = 0;
  // Text typed at once into the focused field.
  virtual HRESULT SendString(const char16_t* text, uint32_t length) = 0;

 protected:
  ~IIMCallback() = default;
};

// The input method's side.
class IInputMethod : public IUnknown {
 public:
  virtual HRESULT Select(HWND panel_window) = 0;
  virtual HRESULT Deselect() = 0;
  virtual HRESULT Showing() = 0;
  virtual HRESULT Hiding() = 0;
  virtual HRESULT GetInfo(IMINFO* info) = 0;
  virtual HRESULT ReceiveSipInfo(SIPINFO* info) = 0;
  virtual HRESULT RegisterCallback(IIMCallback* callback) = 0;
  virtual HRESULT GetImData(uint32_t size, void* data) = 0;
  virtual HRESULT SetImData(uint32_t size, void* data) = 0;
  virtual HRESULT UserOptionsDlg(HWND parent) = 0;

 protected:
  ~IInputMethod() = default;
};

inline constexpr IID IID_IInputMethod{0x3B1C0D20u, 0x6A51u, 0x4E0Cu, {0x9F, 0x10, 0x52, 0x7B, 0x00, 0x00, 0x01, 0x01}};
inline constexpr IID IID_IIMCallback{0x3B1C0D20u, 0x6A51u, 0x4E0Cu, {0x9F, 0x10, 0x52, 0x7B, 0x00, 0x00, 0x01, 0x02}};

// Where the panel keeps its default input method's class id, in text form.
inline constexpr char16_t kSipKey[] = u"ControlPanel\\Sip";
inline constexpr char16_t kDefaultImValue[] = u"DefaultIm";

// The panel host's window (class and title) and what it answers. The
// current input method's id travels in two halves: wParam 0 asks for the
// bytes 0-7, 1 for 8-15, each returned little-endian in the LRESULT; the
// answer to kSipHasCurrentIm is 1 when an input method is current.
inline constexpr char16_t kSipHostWindow[] = u"SipWndClass";
inline constexpr UINT WM_SIP_HAS_CURRENT_IM = WM_USER + 0x5301;
inline constexpr UINT WM_SIP_GET_CURRENT_IM = WM_USER + 0x5302;
// wParam the bytes 0-7, lParam 8-15 of the class id; answers 1 when that
// input method is current afterwards.
inline constexpr UINT WM_SIP_SET_CURRENT_IM = WM_USER + 0x5303;
// wParam the flags (SIPF_ON shows, else hides); answers 1.
inline constexpr UINT WM_SIP_SHOW_IM = WM_USER + 0x5304;

// The panel's current input method; false without a host or with none
// current.
bool SipGetCurrentIM(CLSID* clsid);
// Makes that input method current (the old one deselected, the new one
// loaded and selected; the same one deselected and selected again). False
// without a host or when the host could not select it.
bool SipSetCurrentIM(const CLSID* clsid);
// Shows (SIPF_ON) or hides the panel; false without a host.
bool SipShowIM(uint32_t flags);

}  // namespace sirwand::platform
