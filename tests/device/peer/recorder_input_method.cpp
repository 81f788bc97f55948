// A second input method for the panel host's tests ("\Windows\RecorderIm.dll",
// class id {0D7E5F21-8A43-4C9B-9E61-2F4B8D3C7A15}): it writes each call the
// host makes to "<device>/recorder.log", one line each ("Select", "Deselect",
// "Showing", "Hiding", "GetInfo", "ReceiveSipInfo T B" with the panel's top
// and bottom, "RegisterCallback", "Release 0" when the last reference goes).
// Built a second time as a stand-in of the handwriting input method
// (RECORDER_AS_HANDWRITING): then its class id is the handwriting one and
// its DllRegisterServer registers it as "\Windows\VlmrRcgn.dll".
// Its window in the panel asks the panel for a switch from inside its own
// code when tapped: in the right half to itself again, in the left half to
// the plain keyboard.

#include <fstream>
#include <string>

#include "platform/device_folder.h"
#include "platform/input_panel.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace {

using namespace sirwand::platform;

#ifdef RECORDER_AS_HANDWRITING
constexpr CLSID kRecorderClsid{0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};
#else
constexpr CLSID kRecorderClsid{0x0D7E5F21u, 0x8A43u, 0x4C9Bu, {0x9E, 0x61, 0x2F, 0x4B, 0x8D, 0x3C, 0x7A, 0x15}};
#endif
constexpr CLSID kKeyboardClsid{0x5A7C3E10u, 0x2B4Du, 0x4C6Eu, {0x8F, 0x10, 0x3A, 0x5B, 0x7C, 0x9D, 0x1E, 0x2F}};
constexpr char16_t kWindowClass[] = u"RecorderImPanel";

void Log(const std::string& line) { std::ofstream(DeviceRoot() / "recorder.log", std::ios::app) << line << "\n"; }

class Recorder final : public IInputMethod {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!(iid == IID_IUnknown || iid == IID_IInputMethod)) return E_NOINTERFACE;
    *object = static_cast<IInputMethod*>(this);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    const uint32_t left = --references_;
    if (left == 0) {
      Log("Release 0");
      delete this;
    }
    return left;
  }
  HRESULT Select(HWND panel) override {
    Log("Select");
    WNDCLASS window_class;
    window_class.lpfnWndProc = &Proc;
    window_class.lpszClassName = kWindowClass;
    RegisterClass(window_class);
    window_ = CreateWindow(kWindowClass, u"", WS_CHILD, 0, 0, 10, 10, panel, 0, nullptr, 0);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    return S_OK;
  }
  HRESULT Deselect() override {
    Log("Deselect");
    DestroyWindow(window_);
    window_ = 0;
    UnregisterClass(kWindowClass, nullptr);
    return S_OK;
  }
  HRESULT Showing() override {
    Log("Showing");
    return S_OK;
  }
  HRESULT Hiding() override {
    Log("Hiding");
    return S_OK;
  }
  HRESULT GetInfo(IMINFO* info) override {
    Log("GetInfo");
    if (info == nullptr) return E_POINTER;
    info->fdwFlags = SIPF_DOCKED;
    info->rcSipRect = RECT{0, 0, 240, 16};
    return S_OK;
  }
  HRESULT ReceiveSipInfo(SIPINFO* info) override {
    Log("ReceiveSipInfo " + std::to_string(info->rcSipRect.top) + " " + std::to_string(info->rcSipRect.bottom));
    if (window_ != 0) MoveWindow(window_, 0, 0, 240, info->rcSipRect.bottom - info->rcSipRect.top, true);
    return S_OK;
  }
  HRESULT RegisterCallback(IIMCallback*) override {
    Log("RegisterCallback");
    return S_OK;
  }
  HRESULT GetImData(uint32_t, void*) override { return S_OK; }
  HRESULT SetImData(uint32_t, void*) override { return S_OK; }
  HRESULT UserOptionsDlg(HWND) override { return S_OK; }

 private:
  static LRESULT Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN) {
      const int x = static_cast<int16_t>(lparam & 0xFFFF);
      const CLSID wanted = x >= 120 ? kRecorderClsid : kKeyboardClsid;
      Log(SipSetCurrentIM(&wanted) ? "switched" : "not switched");
      return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
  }

  uint32_t references_ = 1;
  HWND window_ = 0;
};

class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const IID&, void** object) override {
    *object = this;
    return S_OK;
  }
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override {
    auto* made = new Recorder;
    const HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
  }
  HRESULT LockServer(bool) override { return S_OK; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid,
                                                                            void** object) {
  static Factory factory;
  if (!(clsid == kRecorderClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

#ifdef RECORDER_AS_HANDWRITING
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  if (store->CreateKey(RegRoot::ClassesRoot, u"CLSID\\" + FormatGuid(kRecorderClsid) + u"\\InprocServer32", &key) !=
      RegResult::Success) {
    return E_FAIL;
  }
  return key.SetString(u"", u"\\Windows\\VlmrRcgn.dll") == RegResult::Success ? S_OK : E_FAIL;
}
#endif
