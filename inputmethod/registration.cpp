/*
 * Registers the input method as an in-process COM class in the device's registry and removes it
 * again. Both operations open the store themselves and report failure as SELFREG_E_CLASS.
 * Registration writes default values key by key, and removal deletes the top key of each group.
 */
#include "inputmethod/registration.h"

#include <memory>
#include <string>

#include "inputmethod/im_ids.h"
#include "platform/registry.h"

namespace sirwand::inputmethod {
namespace {

using platform::RegResult;
using platform::RegRoot;

// A key under the classes root with its default value.
bool WriteKey(platform::RegistryStore& store, const std::u16string& path, std::u16string_view value) {
  platform::RegKey key;
  if (store.CreateKey(RegRoot::ClassesRoot, path, &key) != RegResult::Success) return false;
  return key.SetString(u"", value) == RegResult::Success;
}

// Turns an exception from opening the store into null, which both callers check, so it doesn't
// cross into their callers.
std::unique_ptr<platform::RegistryStore> OpenStore() {
  try {
    return platform::RegistryStore::OpenDevice();
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::u16string ClassKey() { return u"CLSID\\" + platform::FormatGuid(kArbImClassId); }
std::u16string TypeLibraryKey() { return u"TypeLib\\" + platform::FormatGuid(kTypeLibraryId); }
std::u16string InterfaceKey() { return u"Interface\\" + platform::FormatGuid(kIArbImId); }

}  // namespace

platform::HRESULT RegisterInputMethod(std::u16string_view library) {
  const auto store = OpenStore();
  if (store == nullptr) return platform::SELFREG_E_CLASS;
  const std::u16string class_id = platform::FormatGuid(kArbImClassId);
  const std::u16string versioned = kVersionedProgId;
  const std::u16string prog_id = kProgId;
  const std::u16string module(library);
  // The chain stops at the first key that can't be written. Keys written before it stay, and
  // UnregisterInputMethod can clear such a partial set because it accepts missing keys. CurVer
  // leads from the plain ProgID to the versioned one, and ",0" selects the library's first icon.
  const bool written =
      WriteKey(*store, versioned, kDisplayName) && WriteKey(*store, versioned + u"\\CLSID", class_id) &&
      WriteKey(*store, prog_id, kDisplayName) && WriteKey(*store, prog_id + u"\\CLSID", class_id) &&
      WriteKey(*store, prog_id + u"\\CurVer", versioned) && WriteKey(*store, ClassKey(), kDisplayName) &&
      WriteKey(*store, ClassKey() + u"\\DefaultIcon", module + u",0") &&
      WriteKey(*store, ClassKey() + u"\\InprocServer32", module) &&
      WriteKey(*store, ClassKey() + u"\\IsSIPInputMethod", u"1") &&
      // The type library and its one interface.
      WriteKey(*store, TypeLibraryKey() + u"\\1.0", u"VLMRRCGNLib") &&
      WriteKey(*store, TypeLibraryKey() + u"\\1.0\\0\\win32", module) &&
      WriteKey(*store, InterfaceKey(), u"IArbIM") &&
      WriteKey(*store, InterfaceKey() + u"\\TypeLib", platform::FormatGuid(kTypeLibraryId));
  return written ? platform::S_OK : platform::SELFREG_E_CLASS;
}

platform::HRESULT UnregisterInputMethod() {
  const auto store = OpenStore();
  if (store == nullptr) return platform::SELFREG_E_CLASS;
  // Each path ends in an id or ProgID of this input method, so the parent keys shared with other
  // classes are left alone.
  for (const std::u16string& path : {std::u16string(kVersionedProgId), std::u16string(kProgId), ClassKey(),
                                     TypeLibraryKey(), InterfaceKey()}) {
    const RegResult result = store->DeleteKey(RegRoot::ClassesRoot, path);
    // A key already gone counts as removed, so unregistering twice succeeds. Another failure ends
    // the loop with the later keys untouched.
    if (result != RegResult::Success && result != RegResult::NotFound) return platform::SELFREG_E_CLASS;
  }
  return platform::S_OK;
}

}  // namespace sirwand::inputmethod
