#pragma once

// Running one of the system library's functions inside another device
// program, by its process id: the setup library frees a library inside the
// driver host this way (module handles are the same in every device
// program, so a handle obtained in one means the same library in another).
//
// How: every device program that has loaded a library keeps a hidden window
// of class kRemoteCallWindow titled with its process id in decimal, owned by
// a thread of its own that does nothing but answer it. The caller sends it
// kRemoteCallMessage with the operation's number in wParam and the one
// argument in lParam and waits; the answer carries the function's result in
// its low 32 bits and the target's last error in the high 32. Only the
// functions of the system library (GetModuleHandle(u"coredll")) can be run,
// and only device programs are asked: a process id that no device program
// answers fails.
//
// Operations:
// - "FreeLibrary" (module handle): counts off one load of the library that
//   the target has loaded. When the library exports DllCanUnloadNow and it
//   answers that objects of the library are still in use there, nothing is
//   freed (result 0, ERROR_SHARING_VIOLATION): freeing it would pull its code
//   from under them. A handle the target has not loaded fails with
//   ERROR_MOD_NOT_FOUND.

#include <cstdint>

#include "platform/window_types.h"

namespace sirwand::platform {

inline constexpr char16_t kRemoteCallWindow[] = u"SirwandRemoteCall";
inline constexpr UINT kRemoteCallMessage = WM_USER + 0x5201;

// Runs `function` (an address that GetProcAddress gave for the system
// library) with `argument` inside the device program `process_id`, waiting
// for it; *result (when given) is the function's result. False (and the last
// error) when the function is none of the system library's
// (ERROR_INVALID_PARAMETER), no device program of that id answers
// (ERROR_INVALID_WINDOW_HANDLE), or the program ends before it answers. The
// function's own failure is reported through *result and the last error.
bool RunInProcess(uint32_t process_id, const void* function, uint64_t argument, uint32_t* result);

// Internal to platform/: the address of a system-library function by name
// (nullptr when it has none of that name), and the start of this process's
// answering thread (once; the window is there when it returns).
const void* SystemFunctionAddress(const char* name);
void StartAnsweringRemoteCalls();

}  // namespace sirwand::platform
