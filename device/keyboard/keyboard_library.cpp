// The plain on-screen keyboard's library "\Windows\SirwKbd.dll": an
// in-process server of one class (the keyboard input method) with the four
// exports of such a library. DllRegisterServer writes its class under
// HKCR `CLSID\{id}` (InprocServer32 naming this library, IsSIPInputMethod
// "1"); DllUnregisterServer removes that key.

#include <exception>
#include <new>

#include "device/input_method_loader.h"
#include "device/keyboard/keyboard_input_method.h"
#include "platform/registry.h"

namespace {

using namespace sirwand::platform;
using sirwand::device::keyboard::KeyboardInputMethod;
using sirwand::device::keyboard::LiveObjects;

constexpr char16_t kClassName[] = u"Sirwand keyboard";

// Registration and removal both build the path here, so the key written by one is the key deleted
// by the other.
std::u16string ClassKey() { return u"CLSID\\" + FormatGuid(sirwand::device::kKeyboardClsid); }

// Holds no data and counts no references, so one shared instance serves every request and nothing
// deletes it.
class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // No AddRef is needed on the way out, since the count is a constant.
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory lives as long as the library.
  uint32_t AddRef() override { return 2; }
  // Answers 1 and never 0, so a caller that releases the factory is not told that it is gone.
  uint32_t Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // With nothrow a failed allocation comes back as null and becomes an error code, not an
    // exception thrown at a COM caller.
    auto* made = new (std::nothrow) KeyboardInputMethod;
    if (made == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = made->QueryInterface(iid, object);
    // Gives up the creator's own reference. After a successful QueryInterface the caller's
    // reference keeps the object; after a failed one nothing holds it.
    made->Release();
    return result;
  }
  HRESULT LockServer(bool) override { return S_OK; }
};

Factory& TheFactory() {
  // Built on the first call; C++ makes this initialization happen once even with several threads.
  static Factory factory;
  return factory;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid,
                                                                 void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The class is checked before the interface, so an unknown class gets this answer whatever
  // interface is asked for.
  if (!(clsid == sirwand::device::kKeyboardClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return TheFactory().QueryInterface(iid, object);
}

// S_FALSE is also a success code, so a caller has to compare the answer with S_OK.
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return LiveObjects() == 0 ? S_OK : S_FALSE; }

__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    RegKey server;
    // The chain stops at the first step that fails, and what was written before it stays in the
    // registry.
    if (store->CreateKey(RegRoot::ClassesRoot, ClassKey(), &key) != RegResult::Success ||
        key.SetString(u"", kClassName) != RegResult::Success ||
        key.SetString(u"IsSIPInputMethod", u"1") != RegResult::Success ||
        store->CreateKey(RegRoot::ClassesRoot, ClassKey() + u"\\InprocServer32", &server) != RegResult::Success ||
        server.SetString(u"", sirwand::device::kKeyboardLibrary) != RegResult::Success) {
      return SELFREG_E_CLASS;
    }
    return S_OK;
  } catch (const std::exception&) {
    // Registry exceptions end here as an error code, because the callers of these C exports expect
    // an HRESULT.
    return SELFREG_E_CLASS;
  }
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  try {
    auto store = RegistryStore::OpenDevice();
    const RegResult result = store->DeleteKey(RegRoot::ClassesRoot, ClassKey());
    // A key that is already gone counts as success, so unregistering twice is no error.
    return result == RegResult::Success || result == RegResult::NotFound ? S_OK : SELFREG_E_CLASS;
  } catch (const std::exception&) {
    return SELFREG_E_CLASS;
  }
}
}
