/*
 * Gives threads their message calls: send, post, fetch, dispatch and timers. A send or post first
 * looks up the window's route in the shared table, then either stays within the calling thread or
 * goes through that thread's endpoint to the thread that owns the window. Posted messages come
 * back out through GetMessage or PeekMessage and reach the window procedure through
 * DispatchMessage. Queue, timers and quit flag belong to the calling thread's endpoint, so a loop
 * sees only its own thread's.
 */
#include "platform/messages.h"

#include "platform/message_endpoint.h"
#include "platform/process_identity.h"
#include "platform/window.h"
#include "platform/screen_windows.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// True for a window of the calling thread (its procedure may be called
// directly).
bool IsOwnThread(const WindowRoute& route) {
  return route.pid == CurrentProcess().pid && route.thread == CurrentThreadId();
}

// The table lists a window until someone finds its owner dead. When a
// window's thread cannot be reached, reading its record takes the window back
// if its process has gone, so that later calls fail at the handle at once
// instead of trying the way to a dead thread each time.
void ForgetIfOwnerGone(WindowSystem& system, HWND window) {
  // Keeps the error of the failed send or post for the caller, whatever the table read does to it.
  const uint32_t error = GetLastError();
  system.table().Read(window);
  SetLastError(error);
}

}  // namespace

// The return value tells a window that answered 0 from one that was never reached.
bool TrySendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = 0;
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return false;
  const auto route = system->table().Route(window);
  if (!route) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (IsOwnThread(*route)) {
    // While the procedure runs, CurrentMessageSource must describe this nested send, not the
    // message the thread was already handling.
    const MessageEndpoint::OwnSourceScope own;
    if (!system->CallWindow(route->thread, window, message, wparam, lparam, result)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    return true;
  }
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  if (endpoint == nullptr) return false;
  if (endpoint->Send(*route, window, message, wparam, lparam, result)) return true;
  ForgetIfOwnerGone(*system, window);
  return false;
}

// A result of 0 may also mean that the send failed; use TrySendMessage where that matters.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  TrySendMessage(window, message, wparam, lparam, &result);
  return result;
}

MessageSource CurrentMessageSource() { return MessageEndpoint::CurrentSource(); }

void SetSenderEndedNotice(std::function<void()> notice) {
  if (MessageEndpoint* endpoint = MessageEndpoint::Current()) endpoint->SetSenderEndedNotice(std::move(notice));
}

bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return false;
  const auto route = system->table().Route(window);
  if (!route) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  if (endpoint == nullptr) return false;
  // Even for an own window the procedure does not run here, but once the loop dispatches the
  // message.
  if (IsOwnThread(*route)) return endpoint->PostLocal(window, message, wparam, lparam);
  if (endpoint->Post(*route, window, message, wparam, lparam)) return true;
  ForgetIfOwnerGone(*system, window);
  return false;
}

bool GetMessage(MSG* message, HWND filter, UINT first, UINT last) {
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  if (endpoint == nullptr) {
    // No window system: nothing will ever come, so the loop ends.
    *message = MSG{0, WM_QUIT, 0, 0, 0};
    return false;
  }
  return endpoint->Get(message, filter, first, last);
}

bool PeekMessage(MSG* message, HWND filter, UINT first, UINT last, UINT remove) {
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  return endpoint != nullptr && endpoint->Peek(message, filter, first, last, remove);
}

LRESULT DispatchMessage(const MSG& message) {
  WindowSystem* system = WindowSystem::Instance();
  LRESULT result = 0;
  if (system != nullptr && message.hwnd != 0) {
    // A WM_PAINT whose paint is no longer due is dropped without calling the procedure.
    if (message.message == WM_PAINT && !TakePaintDue(message.hwnd)) return 0;
    system->CallWindow(CurrentThreadId(), message.hwnd, message.message, message.wParam, message.lParam, &result);
  }
  return result;
}

void PostQuitMessage(int exit_code) {
  if (MessageEndpoint* endpoint = MessageEndpoint::Current()) endpoint->PostQuit(exit_code);
}

// The condition is tested only between messages, so whatever makes it true must happen while a
// message is handled or be followed by one, or GetMessage goes on waiting.
void RunMessagesUntil(const std::function<bool()>& ended) {
  MSG message;
  while (!ended()) {
    if (!GetMessage(&message, 0, 0, 0)) {
      // This loop has used up the quit, so it is posted again for the loop around it: exit code 3
      // arrives as wParam 3 and is posted as 3.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchMessage(message);
  }
}

uint64_t SetTimer(HWND window, uint64_t id, uint32_t elapse_ms) {
  WindowSystem* system = WindowSystem::Instance();
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  if (system == nullptr || endpoint == nullptr) return 0;
  const auto local = system->Local(window);
  // A timer lives in its thread's endpoint, so a window of another thread is refused even within
  // this process.
  if (!local || local->thread != endpoint->thread()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return endpoint->SetTimer(window, id, elapse_ms);
}

bool KillTimer(HWND window, uint64_t id) {
  MessageEndpoint* endpoint = MessageEndpoint::Current();
  return endpoint != nullptr && endpoint->KillTimer(window, id);
}

}  // namespace sirwand::platform
