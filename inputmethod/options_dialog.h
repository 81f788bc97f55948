#pragma once

// The options dialog: a speed-versus-quality slider that sets the two
// recognition options.

#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr uint32_t kOptionsDialog = 218;
inline constexpr int kOptionsSlider = 204;

// Runs the dialog modally; 1 after OK (the options written, and this input
// method reselected when it is the panel's current one), -1 after Cancel.
intptr_t RunOptionsDialog(platform::HINSTANCE instance);

}  // namespace sirwand::inputmethod
