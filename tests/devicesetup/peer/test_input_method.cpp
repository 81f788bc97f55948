// A stand-in of the input-method library for the setup tests: it registers
// and removes its class key as the real one does, counts its removals in the
// registry (HKLM kTestKey "Unregistered"), and says whether it may be
// unloaded as a test tells it (TestImSetBusy).

#include <cstdint>

#include "platform/com_types.h"
#include "platform/registry.h"
#include "tests/devicesetup/peer/test_names.h"

namespace {

namespace pf = sirwand::platform;
using namespace sirwand::testing::setup;

int g_busy = 0;

}  // namespace

extern "C" pf::HRESULT DllRegisterServer() {
  auto store = pf::RegistryStore::OpenDevice();
  pf::RegKey key;
  if (store->CreateKey(pf::RegRoot::ClassesRoot, kClassKey + std::u16string(u"\\InprocServer32"), &key) !=
      pf::RegResult::Success) {
    return pf::SELFREG_E_CLASS;
  }
  key.SetString(u"", u"\\Windows\\VlmrRcgn.dll");
  return pf::S_OK;
}

extern "C" pf::HRESULT DllUnregisterServer() {
  auto store = pf::RegistryStore::OpenDevice();
  store->DeleteKey(pf::RegRoot::ClassesRoot, kClassKey);
  pf::RegKey key;
  store->CreateKey(pf::RegRoot::LocalMachine, kTestKey, &key);
  key.SetDword(kUnregisteredValue, key.QueryDword(kUnregisteredValue).value_or(0) + 1);
  return pf::S_OK;
}

extern "C" pf::HRESULT DllCanUnloadNow() { return g_busy ? pf::S_FALSE : pf::S_OK; }

extern "C" void TestImSetBusy(int busy) { g_busy = busy; }
