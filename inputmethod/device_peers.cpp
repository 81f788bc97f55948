/*
 * Tells whether a window belongs to an expected device program, by the process that owns it and
 * not by its class name alone. Both public checks first require a live window of the right class,
 * then ask for its owner; IsWindowOfProgram looks up that process's executable name in a snapshot
 * of the device's process list.
 */
#include "inputmethod/device_peers.h"

#include "platform/process_identity.h"
#include "platform/processes.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"

namespace sirwand::inputmethod {
namespace {

constexpr char16_t kStubClass[] = u"TchCtrlWnd";

// The executable name of a running device program; empty when the process
// is not in the device's list.
std::u16string ProgramName(int32_t process) {
  platform::HSNAPSHOT snapshot = platform::CreateToolhelp32Snapshot(platform::TH32CS_SNAPPROCESS, 0);
  if (snapshot == nullptr) return {};
  std::u16string name;
  platform::PROCESSENTRY32 entry;
  for (bool more = platform::Process32First(snapshot, &entry); more;
       more = platform::Process32Next(snapshot, &entry)) {
    if (static_cast<int32_t>(entry.th32ProcessID) == process) {
      name = entry.szExeFile;
      break;
    }
  }
  platform::CloseToolhelp32Snapshot(snapshot);
  return name;
}

bool IsLiveWindowOfClass(platform::HWND window, std::u16string_view class_name) {
  return window != 0 && platform::IsWindow(window) &&
         platform::ClassNamesEqual(platform::GetClassName(window), class_name);
}

}  // namespace

bool IsWindowOfProgram(platform::HWND window, std::u16string_view class_name, std::u16string_view program) {
  if (!IsLiveWindowOfClass(window, class_name)) return false;
  int32_t process = 0;
  platform::GetWindowThreadProcessId(window, &process);
  // An owner that could not be found leaves the id at 0, which counts as no match.
  if (process == 0) return false;
  const std::u16string name = ProgramName(process);
  // An unlisted process has an empty name, which must not match even an empty program name.
  return !name.empty() && platform::ClassNamesEqual(name, program);
}

bool IsTrustedStubWindow(platform::HWND window) {
  if (!IsLiveWindowOfClass(window, kStubClass)) return false;
  int32_t process = 0;
  platform::GetWindowThreadProcessId(window, &process);
  // This process is accepted by its id, with no need to be in the process list or to bear the
  // driver host's name.
  if (process != 0 && process == platform::CurrentProcess().pid) return true;
  return IsWindowOfProgram(window, kStubClass, kDriverHostName);
}

}  // namespace sirwand::inputmethod
