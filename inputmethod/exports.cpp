// The library's four exports: its class factory, whether it may be
// unloaded, and its registration.

#include <atomic>
#include <new>

#include "inputmethod/im_ids.h"
#include "inputmethod/input_method_object.h"
#include "inputmethod/library_files.h"
#include "inputmethod/registration.h"

namespace sirwand::inputmethod {
namespace {

std::atomic<int32_t>& ServerLocks() {
  static std::atomic<int32_t> locks{0};
  return locks;
}

// The one factory of the library; it is never freed, so its count is not
// kept.
class ArbImFactory final : public platform::IClassFactory {
 public:
  // No reference is added on success, because the factory's count is fixed.
  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IClassFactory) {
      *object = static_cast<platform::IClassFactory*>(this);
      return platform::S_OK;
    }
    *object = nullptr;
    return platform::E_NOINTERFACE;
  }
  // Fixed values above zero, so no Release can look like the last one.
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }

  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return platform::CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) CArbIM;
    if (made == nullptr) return platform::E_OUTOFMEMORY;
    // QueryInterface takes the caller's reference, then Release drops the one held since creation.
    // When iid is refused, that Release is what keeps the new object from leaking.
    const platform::HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
  }
  platform::HRESULT LockServer(bool lock) override {
    ServerLocks() += lock ? 1 : -1;
    return platform::S_OK;
  }
};

ArbImFactory& Factory() {
  static ArbImFactory factory;
  return factory;
}

}  // namespace
}  // namespace sirwand::inputmethod

using sirwand::platform::CLSID;
using sirwand::platform::HRESULT;
using sirwand::platform::IID;

extern "C" {

// Since the factory counts nothing, a client that keeps only the factory must call LockServer to
// hold the library loaded. Two locks and one unlock leave 1, and the answer is S_FALSE; a surplus
// unlock makes the count negative, which reads as unlocked.
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  using namespace sirwand::inputmethod;
  return LiveObjectCount() == 0 && ServerLocks() <= 0 ? sirwand::platform::S_OK : sirwand::platform::S_FALSE;
}

// The result is cleared before the class test, so an unknown class leaves the caller a null
// pointer and not an old value. The factory itself is made at the first request for the known
// class.
__attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
  using namespace sirwand::inputmethod;
  if (object == nullptr) return sirwand::platform::E_POINTER;
  *object = nullptr;
  if (!(clsid == kArbImClassId)) return sirwand::platform::CLASS_E_CLASSNOTAVAILABLE;
  return Factory().QueryInterface(iid, object);
}

__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  using namespace sirwand::inputmethod;
  return RegisterInputMethod(LibraryDevicePath());
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  return sirwand::inputmethod::UnregisterInputMethod();
}

}  // extern "C"
