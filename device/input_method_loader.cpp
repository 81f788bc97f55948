/*
 * Turns a class id into a working input method object and takes it down again. The id leads
 * through the registry to a library, whose class factory makes the object; module and object then
 * travel together in a LoadedInputMethod until UnloadInputMethod. A failed step on the way ends in
 * nullopt.
 */
#include "device/input_method_loader.h"

#include <exception>

#include "platform/registry.h"

namespace sirwand::device {

using namespace platform;

std::optional<std::u16string> RegisteredLibrary(const CLSID& clsid) {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->OpenKey(RegRoot::ClassesRoot, u"CLSID\\" + FormatGuid(clsid) + u"\\InprocServer32", &key) !=
        RegResult::Success) {
      return std::nullopt;
    }
    auto library = key.QueryString(u"");
    // An empty path counts as not registered, so LoadLibrary is not tried with it.
    if (!library || library->empty()) return std::nullopt;
    return library;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<LoadedInputMethod> LoadInputMethod(const CLSID& clsid) {
  const auto library = RegisteredLibrary(clsid);
  if (!library) return std::nullopt;
  HMODULE module = LoadLibrary(*library);
  if (module == nullptr) return std::nullopt;
  auto get_class_object = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
  IClassFactory* factory = nullptr;
  if (get_class_object == nullptr ||
      FAILED(get_class_object(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
      factory == nullptr) {
    FreeLibrary(module);
    return std::nullopt;
  }
  IInputMethod* object = nullptr;
  const HRESULT made = factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&object));
  // The factory's code lives in the library, so it is released before FreeLibrary below can run.
  factory->Release();
  if (FAILED(made) || object == nullptr) {
    FreeLibrary(module);
    return std::nullopt;
  }
  return LoadedInputMethod{clsid, module, object};
}

// The object goes first, since its Release runs code inside the library. Nulling both fields makes
// a second call on the same struct do nothing.
void UnloadInputMethod(LoadedInputMethod& loaded) {
  if (loaded.object != nullptr) loaded.object->Release();
  loaded.object = nullptr;
  if (loaded.module != nullptr) FreeLibrary(loaded.module);
  loaded.module = nullptr;
}

}  // namespace sirwand::device
