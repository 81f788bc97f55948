#pragma once

// The plain on-screen keyboard as an input method: selected, it draws its
// keys in a window of its own inside the panel's window; a tap on a letter
// or space types it through the panel's callback, a tap on backspace sends
// the backspace key.

#include <atomic>

#include "platform/input_panel.h"

namespace sirwand::device::keyboard {

inline constexpr char16_t kKeyboardWindowClass[] = u"SirwKbdPanel";

// Objects alive in the library (for DllCanUnloadNow).
std::atomic<int>& LiveObjects();

class KeyboardInputMethod final : public platform::IInputMethod {
 public:
  KeyboardInputMethod();
  ~KeyboardInputMethod();
  KeyboardInputMethod(const KeyboardInputMethod&) = delete;
  KeyboardInputMethod& operator=(const KeyboardInputMethod&) = delete;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  platform::HRESULT Select(platform::HWND panel_window) override;
  platform::HRESULT Deselect() override;
  platform::HRESULT Showing() override;
  platform::HRESULT Hiding() override;
  platform::HRESULT GetInfo(platform::IMINFO* info) override;
  platform::HRESULT ReceiveSipInfo(platform::SIPINFO* info) override;
  platform::HRESULT RegisterCallback(platform::IIMCallback* callback) override;
  platform::HRESULT GetImData(uint32_t size, void* data) override;
  platform::HRESULT SetImData(uint32_t size, void* data) override;
  platform::HRESULT UserOptionsDlg(platform::HWND parent) override;

 private:
  static platform::LRESULT WindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                      platform::LPARAM lparam);
  void Paint();
  void Tap(int32_t x, int32_t y);

  std::atomic<uint32_t> references_{1};
  platform::IIMCallback* callback_ = nullptr;  // not held, as the panel keeps it
  platform::HWND window_ = 0;
};

}  // namespace sirwand::device::keyboard
