/*
 * Runs a library function in another process by sending it a window message, and answers such
 * messages sent to this one. RunInProcess turns a function address into an operation number
 * through kSystemFunctions, finds the target's window by its process id title and sends the number
 * with the argument. In the target, the thread begun by StartAnsweringRemoteCalls dispatches the
 * message to AnswerCall, which performs the operation and packs result and last error into one
 * 64-bit answer for the sender to unpack.
 */
#include "platform/remote_call.h"

#include <unistd.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/com_types.h"
#include "platform/device_files.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

enum Operation : uint32_t { kNoOperation = 0, kFreeLibraryOperation = 1 };

struct SystemFunction {
  const char* name;
  const void* address;
  Operation operation;
};

// SystemFunctionAddress gives these addresses out and RunInProcess maps them back to an operation,
// so a new entry also needs its case in AnswerCall.
const SystemFunction kSystemFunctions[] = {
    {"FreeLibrary", reinterpret_cast<const void*>(&FreeLibrary), kFreeLibraryOperation},
};

std::u16string TitleOf(uint32_t process_id) { return Utf8ToUtf16(std::to_string(process_id)); }

bool FreeLibraryHere(uint64_t argument) {
  const auto module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(argument));
  // A library this program has not loaded: nothing to free (the last error
  // says so); one whose objects are still alive here stays.
  auto can_unload = reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(module, "DllCanUnloadNow"));
  // A library that merely lacks the export is freed without being asked; the last error tells the
  // two cases apart.
  if (can_unload == nullptr && GetLastError() == ERROR_MOD_NOT_FOUND) return false;
  if (can_unload != nullptr && can_unload() != S_OK) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  // Clears what a missing export left behind, so that the answer carries FreeLibrary's own error.
  SetLastError(ERROR_SUCCESS);
  return FreeLibrary(module);
}

LRESULT AnswerCall(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kRemoteCallMessage) return DefWindowProc(window, message, wparam, lparam);
  uint32_t result = 0;
  switch (wparam) {
    case kFreeLibraryOperation:
      result = FreeLibraryHere(static_cast<uint64_t>(lparam)) ? 1 : 0;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      break;
  }
  // Result 1 with last error 5 travels as 0x500000001.
  return static_cast<LRESULT>((static_cast<uint64_t>(GetLastError()) << 32) | result);
}

void AnswerForever(std::promise<void>* ready) {
  WNDCLASS window_class;
  window_class.lpfnWndProc = &AnswerCall;
  window_class.lpszClassName = kRemoteCallWindow;
  HWND window = 0;
  if (RegisterClass(window_class) != 0) {
    window = CreateWindow(kRemoteCallWindow, TitleOf(static_cast<uint32_t>(getpid())), WS_POPUP, 0, 0, 0, 0, 0, 0,
                          nullptr, 0);
  }
  // Signalled even when the window could not be made, or the starter would wait forever. The
  // promise lives on the starter's stack, so it must not be touched after this.
  ready->set_value();
  if (window == 0) return;
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
}

}  // namespace

const void* SystemFunctionAddress(const char* name) {
  for (const SystemFunction& function : kSystemFunctions) {
    if (std::string_view(function.name) == name) return function.address;
  }
  return nullptr;
}

void StartAnsweringRemoteCalls() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::promise<void> ready;
    std::future<void> done = ready.get_future();
    std::thread(&AnswerForever, &ready).detach();
    done.wait();
  });
}

bool RunInProcess(uint32_t process_id, const void* function, uint64_t argument, uint32_t* result) {
  Operation operation = kNoOperation;
  for (const SystemFunction& known : kSystemFunctions) {
    if (function != nullptr && known.address == function) operation = known.operation;
  }
  if (operation == kNoOperation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const HWND window = FindWindow(kRemoteCallWindow, TitleOf(process_id));
  int32_t owner = 0;
  // The title is just text that another program's window could bear, so the owning process is
  // compared too.
  if (window == 0 || GetWindowThreadProcessId(window, &owner) == 0 || static_cast<uint32_t>(owner) != process_id) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  LRESULT answer = 0;
  if (!TrySendMessage(window, kRemoteCallMessage, operation, static_cast<LPARAM>(argument), &answer)) return false;
  const auto bits = static_cast<uint64_t>(answer);
  if (result != nullptr) *result = static_cast<uint32_t>(bits);
  // Set after a successful call as well, replacing the caller's last error with the target's.
  SetLastError(static_cast<uint32_t>(bits >> 32));
  return true;
}

}  // namespace sirwand::platform
