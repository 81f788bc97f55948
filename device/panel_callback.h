#pragma once

// The input panel's callback: what the current input method types goes to
// the host's text field. Keys act when they go down (their key-up is
// ignored); a character event types each of its characters, backspace and
// Enter acting as their keys. The host owns the object: reference counts
// are kept for the interface's sake, and the object lives as long as the
// panel host.

#include "device/text_field.h"
#include "platform/input_panel.h"

namespace sirwand::device {

class PanelCallback final : public platform::IIMCallback {
 public:
  explicit PanelCallback(TextField& field) : field_(field) {}

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override;
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override { return references_ > 1 ? --references_ : 1; }

  platform::HRESULT SetImInfo(platform::IMINFO* info) override;
  platform::HRESULT SendVirtualKey(uint8_t virtual_key, uint32_t flags) override;
  platform::HRESULT SendCharEvents(uint32_t virtual_key, uint32_t key_flags, uint32_t count,
                                   const uint32_t* shift_states, const uint32_t* characters) override;
  platform::HRESULT SendString(const char16_t* text, uint32_t length) override;

  // What the input method last told of itself.
  const platform::IMINFO& info() const { return info_; }

 private:
  TextField& field_;
  uint32_t references_ = 1;
  platform::IMINFO info_{};
};

}  // namespace sirwand::device
