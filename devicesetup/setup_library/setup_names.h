#pragma once

// The names, keys and values the product's setup library works with; the
// desktop installer, the input method and the practice program read some of
// them.

#include "platform/com_types.h"

namespace sirwand::devicesetup {

inline constexpr char16_t kProductKey[] = u"SOFTWARE\\Vorelith\\Velmora";  // HKLM and HKCU
inline constexpr char16_t kSetupStatusValue[] = u"SetupStatus";
inline constexpr char16_t kBuildValue[] = u"Build";
inline constexpr uint32_t kBuildNumber = 254;
inline constexpr char16_t kGuideValue[] = u"IMGuide";  // HKCU

inline constexpr char16_t kTouchKey[] = u"HARDWARE\\DEVICEMAP\\TOUCH";
inline constexpr char16_t kDriverNameValue[] = u"DriverName";
inline constexpr char16_t kSavedDriverValue[] = u"IMDN";
inline constexpr char16_t kTouchStubDriver[] = u"Tavrel.dll";

inline constexpr platform::CLSID kInputMethodClsid{
    0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};
inline constexpr char16_t kInputMethodClassKey[] = u"CLSID\\{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}";
// A class that nothing registers; one removal step deletes its key.
inline constexpr char16_t kOtherClassKey[] = u"CLSID\\{A0C4E2F8-7D19-4B3A-95C6-2E8F1D7B0A43}";
inline constexpr char16_t kProductName[] = u"سيرواند";
inline constexpr char16_t kEnglishName[] = u"Sirwand";

inline constexpr char16_t kWindowsFolder[] = u"\\windows";
inline constexpr char16_t kInputMethodFile[] = u"\\VlmrRcgn.dll";
inline constexpr char16_t kRestartProgramFile[] = u"\\vrreset.exe";
inline constexpr char16_t kRestartProgramPlace[] = u"\\windows\\vrreset.exe";
inline constexpr char16_t kHelpFolder[] = u"\\Windows\\Start Menu\\Programs\\Vorelith\\Help\\";
inline constexpr char16_t kShortcutExtension[] = u".lnk";

inline constexpr char16_t kRestartMessage[] =
    u"The Sirwand is running, please restart your system and run uninstall again";
inline constexpr char16_t kRestartCaption[] = u"Info";

}  // namespace sirwand::devicesetup
