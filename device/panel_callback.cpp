/*
 * Checks and bounds what an input method sends, then passes it to the text field as a key, single
 * characters or a string. Null pointers are answered with E_POINTER before the field is touched.
 * Whether the field took the input is not reported back: the answer is S_OK either way.
 */
#include "device/panel_callback.h"

#include <algorithm>
#include <string_view>

namespace sirwand::device {

using namespace platform;

namespace {
// More than the field can ever hold: the rest of a longer call is not read.
constexpr uint32_t kMaxTypedUnits = 4096;
}  // namespace

HRESULT PanelCallback::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IIMCallback) {
    *object = static_cast<IIMCallback*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT PanelCallback::SetImInfo(IMINFO* info) {
  if (info == nullptr) return E_POINTER;
  info_ = *info;
  return S_OK;
}

HRESULT PanelCallback::SendVirtualKey(uint8_t virtual_key, uint32_t flags) {
  if ((flags & KEYEVENTF_KEYUP) == 0) field_.Key(virtual_key);
  return S_OK;
}

HRESULT PanelCallback::SendCharEvents(uint32_t, uint32_t key_flags, uint32_t count, const uint32_t* shift_states,
                                      const uint32_t* characters) {
  // A count of 0 may come with null arrays. The shift states must be present, though their
  // contents are not used.
  if (count != 0 && (characters == nullptr || shift_states == nullptr)) return E_POINTER;
  if ((key_flags & KEYEVENTF_KEYUP) != 0) return S_OK;
  for (uint32_t i = 0; i < std::min(count, kMaxTypedUnits); ++i) {
    // A larger value does not fit one UTF-16 unit: without this test 0x10041 would be cut to 0x41.
    if (characters[i] <= 0xFFFF) field_.Character(static_cast<char16_t>(characters[i]));
  }
  return S_OK;
}

HRESULT PanelCallback::SendString(const char16_t* text, uint32_t length) {
  if (text == nullptr && length != 0) return E_POINTER;
  if (length != 0) field_.Insert(std::u16string_view(text, std::min(length, kMaxTypedUnits)));
  return S_OK;
}

}  // namespace sirwand::device
