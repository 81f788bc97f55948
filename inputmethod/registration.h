#pragma once

// The input method's keys under the classes root: its two ProgIDs, its
// class id with the library, icon and the mark of an input method, and its
// type library and interface.

#include <string_view>

#include "platform/com_types.h"

namespace sirwand::inputmethod {

// Writes every key, the library named by its device path.
platform::HRESULT RegisterInputMethod(std::u16string_view library);
// Removes them again: the class id's own key whole, the CLSID key never.
platform::HRESULT UnregisterInputMethod();

}  // namespace sirwand::inputmethod
