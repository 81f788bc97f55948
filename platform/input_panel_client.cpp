/*
 * Reads and changes the panel's state by synchronous messages to the host's window. The window is
 * looked up anew in each call, so no handle outlives a restart of the host. A class id crosses as
 * two 64-bit integers, which both directions must pack in the same byte order.
 */
#include <cstring>

#include "platform/input_panel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand::platform {

namespace {

HWND FindHost() { return FindWindow(kSipHostWindow, kSipHostWindow); }

// Starts from the highest byte so that the first ends up lowest: bytes 01 02 followed by zeros
// give 0x0201.
uint64_t Half(const std::array<uint8_t, 16>& bytes, int half) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[8 * half + i];
  return value;
}

}  // namespace

bool SipGetCurrentIM(CLSID* clsid) {
  if (clsid == nullptr) return false;
  HWND host = FindHost();
  if (host == 0) return false;
  LRESULT has = 0;
  if (!TrySendMessage(host, WM_SIP_HAS_CURRENT_IM, 0, 0, &has) || has != 1) return false;
  // Collected here first, so that a failure on either half leaves the caller's *clsid untouched.
  std::array<uint8_t, 16> bytes{};
  for (int half = 0; half < 2; ++half) {
    LRESULT value = 0;
    if (!TrySendMessage(host, WM_SIP_GET_CURRENT_IM, static_cast<WPARAM>(half), 0, &value)) return false;
    uint64_t bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[8 * half + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  *clsid = GUID::FromBytes(bytes);
  return true;
}

bool SipSetCurrentIM(const CLSID* clsid) {
  if (clsid == nullptr) return false;
  HWND host = FindHost();
  if (host == 0) return false;
  std::array<uint8_t, 16> bytes = clsid->Bytes();
  LRESULT result = 0;
  // Delivery alone is not success: the host must also answer 1.
  return TrySendMessage(host, WM_SIP_SET_CURRENT_IM, Half(bytes, 0), static_cast<LPARAM>(Half(bytes, 1)),
                        &result) &&
         result == 1;
}

bool SipShowIM(uint32_t flags) {
  HWND host = FindHost();
  if (host == 0) return false;
  LRESULT result = 0;
  return TrySendMessage(host, WM_SIP_SHOW_IM, flags, 0, &result) && result == 1;
}

}  // namespace sirwand::platform
