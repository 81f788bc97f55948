/*
 * Implements the object through which the input panel drives the writing panel's life. Select
 * builds up in a fixed order: window class, server link, panel window, guide or touch-driver link,
 * recognition options. Deselect first settles pending ink, while the panel and the server link
 * still exist, and then takes everything down. Windows, links and ink state live in the shared
 * ImModule rather than in the object, which itself holds just its reference count and two image
 * lists.
 */
#include "inputmethod/input_method_object.h"

#include "inputmethod/device_peers.h"
#include "inputmethod/first_use_guide.h"
#include "inputmethod/im_ids.h"
#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "inputmethod/links.h"
#include "inputmethod/options_dialog.h"
#include "inputmethod/recognition_modes.h"
#include "inputmethod/settings.h"
#include "inputmethod/symbol_pad.h"
#include "inputmethod/toolbar.h"
#include "platform/api_sets.h"
#include "platform/drawing_objects.h"
#include "platform/image_list.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

// Forgets the ink and the letter of a selection: every selection starts
// with none.
void ResetCapture(ImModule& im) {
  // Clears fields only and stops no timer, so Deselect calls it after FlushInk has dealt with the
  // pending ink and the panel is gone.
  im.capturing = false;
  im.pen_down = false;
  im.passing_through = false;
  im.current_trace.clear();
  im.word_traces.clear();
  im.word_timer_armed = false;
  im.main_stroke.clear();
  im.second_stroke.clear();
  im.third_stroke.clear();
  im.letter_state = kWaitMainStroke;
  im.letter_text.clear();
  im.toolbar_held = false;
  im.panel_shown = false;
  im.panel_rect = {};
}

}  // namespace

// The counter is a function-local static, so it is initialised on first use and doesn't depend on
// the order in which source files are initialised.
std::atomic<int32_t>& LiveObjectCount() {
  static std::atomic<int32_t> count{0};
  return count;
}

// The reference count starts at 1, so the creator already owns a reference and must release it.
CArbIM::CArbIM() { ++LiveObjectCount(); }

// GetInfo can make the image lists again after a deselection, so they are destroyed here too.
CArbIM::~CArbIM() {
  DestroyImageLists();
  --LiveObjectCount();
}

// All three accepted ids yield the same pointer, with a reference added for the caller. An unknown
// id sets the output to null.
platform::HRESULT CArbIM::QueryInterface(const platform::IID& iid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  if (iid == platform::IID_IUnknown || iid == platform::IID_IInputMethod || iid == kIArbImId) {
    *object = static_cast<platform::IInputMethod*>(this);
    AddRef();
    return platform::S_OK;
  }
  *object = nullptr;
  return platform::E_NOINTERFACE;
}

uint32_t CArbIM::AddRef() { return ++references_; }

uint32_t CArbIM::Release() {
  // The count is kept in a local because the member can't be read once the object has deleted
  // itself.
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

platform::HRESULT CArbIM::Select(platform::HWND panel_window) {
  ImModule& im = Module();
  // Read before the guide decision, which depends on it, and kept for Deselect, which tests it
  // before disconnecting the touch driver.
  im.bidi = platform::IsApiSetPresent(platform::kBidiApiSet);
  im.input_panel = panel_window;
  ResetCapture(im);

  platform::WNDCLASS panel_class;
  panel_class.lpfnWndProc = &PanelWndProc;
  panel_class.hInstance = im.instance;
  panel_class.lpszClassName = kPanelClass;
  if (platform::RegisterClass(panel_class) == 0) return platform::E_FAIL;

  // Selection goes on without a server; SendToServer then returns false. This call can block: a
  // started server is given 10 waits of 500 ms, 5 s in all, after up to 5 s more for an earlier
  // server's window to vanish. Queued messages are dispatched meanwhile, before the new panel
  // window exists.
  ConnectServer(im.instance, kServerProgram,
                [](const uint8_t* bytes, uint32_t size, uint32_t) { OnServerPacket(bytes, size); });

  // The 10 by 10 size is provisional; ReceiveSipInfo gives the window its real one.
  im.panel = platform::CreateWindowEx(0, kPanelClass, u"", platform::WS_CHILD, 0, 0, 10, 10, panel_window, 0,
                                      im.instance, 0);
  platform::ShowWindow(im.panel, platform::SW_SHOWNOACTIVATE);

  RegisterGuideClass(im.instance);
  bool guide_made = false;
  if (IsGuideWanted(IsGuideEnabled(), im.guide != 0, im.bidi, IsDisplayRotated())) {
    im.guide = CreateGuide(im.instance);
    guide_made = im.guide != 0;
  }
  SetInkColour(kLiveInk);
  // True only for a guide created by this call. When a guide was already open, was not wanted or
  // could not be created, the driver link starts here.
  if (!guide_made) StartDriverLink();

  const RecognitionSettings settings = ReadRecognitionSettings();
  im.sdp = settings.sdp;
  im.sdf = settings.sdf;
  return platform::S_OK;
}

platform::HRESULT CArbIM::Deselect() {
  ImModule& im = Module();
  DeleteInkPen();
  // Must come before the panel is destroyed and the server disconnected: a pending word is still
  // sent over the link, and its timer belongs to the panel window.
  FlushInk();
  // A guide still open goes with the selection: its window procedure lives
  // in this library, which the panel may unload next.
  if (im.guide != 0) {
    const platform::HWND guide = im.guide;
    // The handle is cleared and the flag raised first because DestroyWindow runs the guide's
    // window procedure before it returns.
    im.guide = 0;
    im.guide_closing_with_selection = true;
    platform::DestroyWindow(guide);
    im.guide_closing_with_selection = false;
  }
  // A window class can be unregistered only once its windows are gone, which is why the guide, and
  // below it the panel, is destroyed first.
  UnregisterGuideClass(im.instance);
  if (im.panel != 0) platform::DestroyWindow(im.panel);
  im.panel = 0;
  CloseSymbolPad();
  DestroyImageLists();
  platform::UnregisterClass(kPanelClass, im.instance);
  DisconnectServer();
  if (im.bidi) DisconnectTouchDriver();
  // Also clears the rectangle and the shown mark that Showing recorded.
  ResetCapture(im);
  return platform::S_OK;
}

platform::HRESULT CArbIM::Showing() {
  ImModule& im = Module();
  DriverSend({kTouchStartForwarding, {}});
  platform::RECT rect{};
  if (im.panel != 0 && platform::GetWindowRect(im.panel, &rect)) {
    im.panel_rect = rect;
    im.panel_shown = true;
  }
  return platform::S_OK;
}

platform::HRESULT CArbIM::Hiding() {
  CloseSymbolPad();
  DriverSend({kTouchStopForwarding, {}});
  return platform::S_OK;
}

void CArbIM::MakeImageLists() {
  const platform::HINSTANCE instance = Module().instance;
  if (wide_ == nullptr) {
    wide_ = platform::ImageList_Create(32, 16, platform::ILC_MASK, 1, 1);
    const platform::HBITMAP bitmap = platform::LoadBitmap(instance, kWideIconBitmap);
    if (bitmap != nullptr) {
      platform::ImageList_AddMasked(wide_, bitmap, kIconMask);
      // The image list keeps its own copy of the picture, so the bitmap can go at once.
      platform::DeleteObject(bitmap);
    }
  }
  if (narrow_ == nullptr) {
    narrow_ = platform::ImageList_Create(16, 16, platform::ILC_MASK, 1, 1);
    const platform::HBITMAP bitmap = platform::LoadBitmap(instance, kNarrowIconBitmap);
    if (bitmap != nullptr) {
      platform::ImageList_AddMasked(narrow_, bitmap, kIconMask);
      platform::DeleteObject(bitmap);
    }
  }
}

void CArbIM::DestroyImageLists() {
  if (wide_ != nullptr) platform::ImageList_Destroy(wide_);
  if (narrow_ != nullptr) platform::ImageList_Destroy(narrow_);
  // Nulling the handles makes a second call do nothing, as when the destructor follows Deselect,
  // and lets MakeImageLists build the lists anew.
  wide_ = nullptr;
  narrow_ = nullptr;
}

platform::HRESULT CArbIM::GetInfo(platform::IMINFO* info) {
  if (info == nullptr) return platform::E_POINTER;
  // Made whenever missing: a deselection destroys them.
  MakeImageLists();
  info->fdwFlags = platform::SIPF_DOCKED;
  // Both lists stay owned by this object, so the handles given out here are valid until Deselect
  // or destruction.
  info->hImageNarrow = narrow_;
  info->iNarrow = 0;
  info->hImageWide = wide_;
  info->iWide = 0;
  info->rcSipRect = {0, 0, kPanelWidth, kPanelHeight};
  return platform::S_OK;
}

platform::HRESULT CArbIM::ReceiveSipInfo(platform::SIPINFO* info) {
  if (info == nullptr) return platform::E_POINTER;
  ImModule& im = Module();
  const platform::RECT& wanted = info->rcSipRect;
  const int32_t wanted_height = wanted.bottom - wanted.top;
  const int32_t wanted_width = wanted.right - wanted.left;
  // Any height of 1 or more becomes 16, while zero or a negative one passes unchanged. The bottom
  // edge is kept: with the bottom at 320 and 80 wanted, the window gets height 16 and its top at
  // 304.
  const int32_t height = wanted_height >= 1 ? kPanelHeight : wanted_height;
  platform::RECT current{};
  if (im.input_panel != 0 && platform::GetWindowRect(im.input_panel, &current)) {
    platform::MoveWindow(im.input_panel, current.left, current.bottom - height, wanted_width, height, true);
  }
  if (im.panel != 0) platform::MoveWindow(im.panel, 0, 0, wanted_width, wanted_height, true);
  return platform::S_OK;
}

platform::HRESULT CArbIM::RegisterCallback(platform::IIMCallback* callback) {
  Module().callback = callback;
  return platform::S_OK;
}

platform::HRESULT CArbIM::GetImData(uint32_t /*size*/, void* data) {
  return data == nullptr ? platform::E_POINTER : platform::S_OK;
}

platform::HRESULT CArbIM::SetImData(uint32_t /*size*/, void* /*data*/) { return platform::S_OK; }

platform::HRESULT CArbIM::UserOptionsDlg(platform::HWND /*parent*/) {
  RunOptionsDialog(Module().instance);
  return platform::S_OK;
}

}  // namespace sirwand::inputmethod
