// Fuzzes the dialog template reader: any text must be read without going
// past its end, and what it accepts must stay within its limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sirwand::platform::DialogTemplate dialog;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (sirwand::platform::ParseDialogTemplate(text, &dialog, &error)) {
    if (dialog.controls.size() > sirwand::platform::kMaxTemplateControls || dialog.width <= 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
