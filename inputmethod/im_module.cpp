#include "inputmethod/im_module.h"

#include "inputmethod/library_files.h"
#include "platform/resources.h"

namespace sirwand::inputmethod {

ImModule& Module() {
  // The library's state, made at its first use and gone when it unloads.
  static const std::unique_ptr<ImModule> module = [] {
    auto made = std::make_unique<ImModule>();
    made->instance = platform::LoadResourceFolder(ResourceFolder());
    return made;
  }();
  return *module;
}

}  // namespace sirwand::inputmethod
