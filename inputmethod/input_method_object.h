#pragma once

// CArbIM: the input method object the input panel loads. It makes the
// writing panel in the panel's window when selected, links to the server
// and the touch-driver stub, and takes everything down when deselected.

#include <atomic>
#include <cstdint>

#include "platform/com_types.h"
#include "platform/input_panel.h"

namespace sirwand::inputmethod {

inline constexpr platform::COLORREF kIconMask = platform::RGB(192, 192, 192);
inline constexpr uint32_t kNarrowIconBitmap = 201;
inline constexpr uint32_t kWideIconBitmap = 202;
inline constexpr int32_t kPanelWidth = 240;
inline constexpr int32_t kPanelHeight = 16;

class CArbIM final : public platform::IInputMethod {
 public:
  CArbIM();
  ~CArbIM();
  CArbIM(const CArbIM&) = delete;
  CArbIM& operator=(const CArbIM&) = delete;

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
  void MakeImageLists();
  void DestroyImageLists();

  std::atomic<uint32_t> references_{1};
  platform::HIMAGELIST wide_ = nullptr;
  platform::HIMAGELIST narrow_ = nullptr;
};

// Objects and server locks alive: the library may go when both are 0.
std::atomic<int32_t>& LiveObjectCount();

}  // namespace sirwand::inputmethod
