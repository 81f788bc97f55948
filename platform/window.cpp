/*
 * Creates, looks up, retitles and destroys windows by keeping three records of each in step: the
 * entry in the window table, this process's LocalWindow with the procedure and user data, and the
 * placement on the screen. Creation fills them in that order and then sends WM_CREATE. Destruction
 * runs the other way round, with WM_DESTROY first and the records removed last. Lookups by handle,
 * class or title read the table, while GWLP_USERDATA lives in the local record.
 */
#include "platform/window.h"

#include "platform/message_endpoint.h"
#include "platform/messages.h"
#include "platform/process_identity.h"
#include "platform/screen_windows.h"
#include "platform/window_system.h"

namespace sirwand::platform {

ATOM RegisterClass(const WNDCLASS& window_class) {
  WindowSystem* system = WindowSystem::Instance();
  return system == nullptr ? 0 : system->AddClass(window_class);
}

bool UnregisterClass(std::u16string_view class_name, HINSTANCE /*instance*/) {
  WindowSystem* system = WindowSystem::Instance();
  return system != nullptr && system->RemoveClass(class_name);
}

HWND CreateWindowEx(uint32_t ex_style, std::u16string_view class_name, std::u16string_view title, uint32_t style,
                    int32_t x, int32_t y, int32_t width, int32_t height, HWND parent, uint32_t menu,
                    HINSTANCE /*instance*/, LPARAM create_param) {
  // The endpoint first: a window must be reachable the moment it is found.
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  WindowSystem* system = WindowSystem::Instance();
  if (endpoint == nullptr || system == nullptr) return 0;
  const auto window_class = system->FindClass(class_name);
  if (!window_class) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  if (title.size() > SharedObjectTable::kMaxNameUnits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A parent of 0 is allowed and means none; any other value must name a live window.
  if (parent != 0 && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowRecord record;
  record.owner = CurrentProcess();
  record.thread = endpoint->thread();
  // The spelling comes from the registered class, not from the caller's argument, and GetClassName
  // later returns it.
  record.class_name = window_class->lpszClassName;
  record.title = std::u16string(title);
  record.style = style;
  record.ex_style = ex_style;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  record.parent = parent;
  const HWND window = system->table().AddWindow(record);
  if (window == 0) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  WindowSystem::LocalWindow local;
  local.proc = window_class->lpfnWndProc;
  local.thread = endpoint->thread();
  local.parent = parent;
  local.class_name = window_class->lpszClassName;
  system->AddLocal(window, std::move(local));
  ScreenAddWindow(window, style, ex_style, x, y, width, height, parent, menu);
  // Sent only once all three records exist, so the procedure can already use its handle, geometry
  // and user data. A result of -1 takes the ordinary way out through DestroyWindow, so the
  // procedure sees WM_DESTROY too.
  if (SendMessage(window, WM_CREATE, 0, create_param) == -1) {
    DestroyWindow(window);
    return 0;
  }
  return window;
}

HWND CreateWindow(std::u16string_view class_name, std::u16string_view title, uint32_t style, int32_t x,
                  int32_t y, int32_t width, int32_t height, HWND parent, uint32_t menu, HINSTANCE instance,
                  LPARAM create_param) {
  return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, create_param);
}

bool DestroyWindow(HWND window) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return false;
  const int32_t thread = CurrentThreadId();
  bool mine = false;
  bool again = false;
  // Ownership is tested and the mark set in one update. A second DestroyWindow from inside the
  // WM_DESTROY handler finds `destroying` set and fails instead of starting over.
  system->UpdateLocal(window, [&](WindowSystem::LocalWindow& local) {
    mine = local.thread == thread;
    again = local.destroying;
    if (mine) local.destroying = true;
  });
  if (!mine || again) {
    SetLastError(mine ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
    return false;
  }
  LRESULT ignored = 0;
  // The records are still in place here, so the handler can read its title, user data and
  // children. Its result is not used.
  system->CallWindow(thread, window, WM_DESTROY, 0, 0, &ignored);
  // Each child goes through the same steps while the parent's records still exist, so
  // grandchildren are destroyed before their own parent's records go.
  for (HWND child : system->LocalChildren(window)) DestroyWindow(child);
  if (MessageEndpoint* endpoint = MessageEndpoint::Current()) endpoint->KillTimersOf(window);
  ScreenRemoveWindow(window);
  system->table().RemoveWindow(window);
  system->RemoveLocal(window);
  return true;
}

bool IsWindow(HWND window) {
  WindowSystem* system = WindowSystem::Instance();
  return system != nullptr && system->table().Read(window).has_value();
}

HWND FindWindow(std::optional<std::u16string_view> class_name, std::optional<std::u16string_view> title) {
  WindowSystem* system = WindowSystem::Instance();
  return system == nullptr ? 0 : system->table().Find(class_name, title);
}

std::u16string GetClassName(HWND window) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return {};
  const auto record = system->table().Read(window);
  return record ? record->class_name : std::u16string();
}

std::u16string GetWindowText(HWND window) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return {};
  const auto record = system->table().Read(window);
  return record ? record->title : std::u16string();
}

bool SetWindowText(HWND window, std::u16string_view text) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return false;
  if (!system->table().SetTitle(window, text)) {
    // SetTitle reports only failure, so the cause is worked out from the length: a title over the
    // limit is a bad parameter, otherwise the handle is blamed.
    SetLastError(text.size() > SharedObjectTable::kMaxNameUnits ? ERROR_INVALID_PARAMETER
                                                                 : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Comes after the table holds the new title, so that the repaint finds it.
  ScreenTextChanged(window);
  return true;
}

int32_t GetWindowThreadProcessId(HWND window, int32_t* process) {
  WindowSystem* system = WindowSystem::Instance();
  const auto record = system == nullptr ? std::nullopt : system->table().Read(window);
  // *process is written for a stale handle too, as 0, so the caller never keeps an old value.
  if (process != nullptr) *process = record ? record->owner.pid : 0;
  return record ? record->thread : 0;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  ScreenDefaultProc(window, message, wparam, lparam, &result);
  return result;
}

LPARAM SetWindowLongPtr(HWND window, int index, LPARAM value) {
  WindowSystem* system = WindowSystem::Instance();
  LPARAM previous = 0;
  // Only GWLP_USERDATA is accepted. The old value is read and the new one stored within one
  // update. A return of 0 may be a failure or simply a previous value of 0.
  if (system == nullptr || index != GWLP_USERDATA ||
      !system->UpdateLocal(window, [&](WindowSystem::LocalWindow& local) {
        previous = local.user_data;
        local.user_data = value;
      })) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return previous;
}

LPARAM GetWindowLongPtr(HWND window, int index) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr || index != GWLP_USERDATA) return 0;
  const auto local = system->Local(window);
  return local ? local->user_data : 0;
}

}  // namespace sirwand::platform
