/*
 * File, registry and process helpers that share no state and report failure through their return
 * values or not at all. ReadTextValue turns a raw registry value into a bounded string, and
 * SameIgnoringCase compares such names and also picks the driver host out of the process list.
 * UnregisterAndUnload works in two stages: it unregisters and frees the library in this process,
 * then has the driver host free it as well.
 */
#include "devicesetup/setup_library/setup_steps.h"

#include <algorithm>
#include <vector>

#include "platform/com_types.h"
#include "platform/device_files.h"
#include "platform/device_system.h"
#include "platform/modules.h"
#include "platform/processes.h"
#include "platform/remote_call.h"

namespace sirwand::devicesetup {

namespace pf = platform;

bool CopyIfNewer(std::u16string_view source, std::u16string_view target) {
  pf::WIN32_FILE_ATTRIBUTE_DATA target_data;
  if (pf::GetFileAttributesEx(target, &target_data)) {
    pf::WIN32_FILE_ATTRIBUTE_DATA source_data;
    if (!pf::GetFileAttributesEx(source, &source_data)) return false;
    // Equal creation times count as not newer, so the target is kept and the source is left for
    // the caller to deal with.
    if (!(target_data.ftCreationTime < source_data.ftCreationTime)) return false;
  }
  // The target is replaced by the copy, not deleted ahead of it: a copy that
  // fails must not leave the device without its restart program.
  if (!pf::CopyFile(source, target, false)) return false;
  // Reached only after a successful copy. The delete's result is ignored, since the target is
  // already in place.
  pf::DeleteFile(source);
  return true;
}

bool RenameHelpShortcut(std::u16string_view folder, std::u16string_view english, std::u16string_view arabic,
                        bool to_arabic) {
  const std::u16string english_path = std::u16string(folder) + std::u16string(english) + u".lnk";
  const std::u16string arabic_path = std::u16string(folder) + std::u16string(arabic) + u".lnk";
  return to_arabic ? pf::MoveFile(english_path, arabic_path) : pf::MoveFile(arabic_path, english_path);
}

void SetBinaryValue(pf::RegistryStore& store, pf::RegRoot root, std::u16string_view key, std::u16string_view name,
                    const uint8_t* data, uint32_t size) {
  pf::RegKey opened;
  if (store.CreateKey(root, key, &opened) != pf::RegResult::Success) return;
  opened.SetValue(name, pf::RegType::Binary, data, size);
}

std::optional<std::u16string> ReadTextValue(const pf::RegKey& key, std::u16string_view name, size_t units,
                                            uint32_t told_bytes) {
  std::vector<char16_t> buffer(units, u'\0');
  // The smaller limit wins: 260 units hold 520 bytes, so 519 told bytes stay 519, while a told
  // size above 520 is cut so that the read cannot overrun the buffer.
  uint32_t size = std::min<uint32_t>(told_bytes, static_cast<uint32_t>(units * sizeof(char16_t)));
  pf::RegType type = pf::RegType::None;
  if (key.QueryValue(name, &type, reinterpret_cast<uint8_t*>(buffer.data()), &size) != pf::RegResult::Success) {
    return std::nullopt;
  }
  // An odd size or a value without its terminating zero still ends here.
  const size_t filled = std::min<size_t>(size / sizeof(char16_t), units);
  // A returned size of 7 bytes gives 3 filled units; with no zero among them the text is those 3
  // units.
  const auto end = std::find(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(filled), u'\0');
  return std::u16string(buffer.begin(), end);
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

UnloadResult UnregisterAndUnload(std::u16string_view module_name) {
  UnloadResult outcome;
  const pf::HMODULE module = pf::LoadLibrary(module_name);
  if (module != nullptr) {
    auto unregister = reinterpret_cast<pf::DllUnregisterServerFunction>(pf::GetProcAddress(module, "DllUnregisterServer"));
    if (unregister != nullptr) {
      unregister();
      outcome.unregistered = true;
    }
    // Balances the LoadLibrary above. Below, module serves only as a handle value to test and pass
    // on.
    pf::FreeLibrary(module);
  }

  pf::HSNAPSHOT snapshot = pf::CreateToolhelp32Snapshot(pf::TH32CS_SNAPPROCESS, 0);
  if (snapshot == nullptr) return outcome;
  outcome.walked = true;
  pf::PROCESSENTRY32 entry;
  for (bool more = pf::Process32First(snapshot, &entry); more; more = pf::Process32Next(snapshot, &entry)) {
    if (!SameIgnoringCase(entry.szExeFile, pf::kDriverHostExe)) continue;
    // The driver host is asked to free only a library that loaded here, by
    // the handle it has in every device program; a null handle names none.
    if (module != nullptr) {
      // The address is looked up in this process but run in the driver host, which relies on
      // coredll lying at the same address in both.
      const void* free_library = pf::GetProcAddress(pf::GetModuleHandle(u"coredll"), "FreeLibrary");
      uint32_t freed = 0;
      if (free_library != nullptr) {
        pf::RunInProcess(entry.th32ProcessID, free_library, reinterpret_cast<uintptr_t>(module), &freed);
      }
    }
    // Only the first matching process is asked.
    break;
  }
  pf::CloseToolhelp32Snapshot(snapshot);
  return outcome;
}

}  // namespace sirwand::devicesetup
