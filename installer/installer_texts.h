/*
 * Holds the wording as compile-time pairs, with the language chosen only where a text is shown.
 * InstallDevicePrograms reads the wizard's Arabic flag once, calls Pick on the pair for the stage
 * it has reached and passes the result to ProgressSink::Status. Some pairs share their wording in
 * one language and differ in the other, so a pair is chosen by the situation it reports, not by
 * its English.
 */
#pragma once

// The installer's status lines and messages, each in English and Arabic.

#include <string>
#include <string_view>

namespace sirwand::installer {

struct BilingualText {
  std::u16string_view english;
  std::u16string_view arabic;

  // Returns an owned string, which a caller can append to a program name and Status can take by
  // value.
  std::u16string Pick(bool arabicMode) const { return std::u16string(arabicMode ? arabic : english); }
};

namespace texts {

// System check.
inline constexpr BilingualText kConnecting{u"Connecting...", u"جاري الإتصال..."};
inline constexpr BilingualText kCheckConnectFailed{u"Error Connecting to device system checking failed",
                                                   u"فشل الاتصال برجاء التأكد من إتصال جهازك ثم أعد المحاولة"};
inline constexpr BilingualText kDeviceConnected{u"Device connected", u"تم الإتصال"};
inline constexpr BilingualText kGetVersion{u"Get operating system version...", u"إيجاد رقم إصدار نظام التشغيل..."};
inline constexpr BilingualText kGetProcessor{u"Get device processor type...", u"إيجاد نوع المعالج المثبت علي الجهاز..."};
inline constexpr BilingualText kProcessorStrongArm{u"The device has a processor of type: STRONGARM",
                                                   u"المعالج المثبت علي جهازك من نوع: STRONGARM"};
inline constexpr BilingualText kProcessorSh3{u"The device has a processor of type: HITACHI_SH3",
                                             u"المعالج المثبت علي جهازك من نوع: HITACHI_SH3"};
inline constexpr BilingualText kProcessorMips{u"The device has a processor of type: MIPS_R4000",
                                              u"المعالج المثبت علي جهازك من نوع: MIPS_R4000"};
inline constexpr BilingualText kGetFreeSpace{u"Get the amount of free space in the object store...",
                                             u"إيجاد حجم المساحة الخالية علي الجهاز..."};
inline constexpr BilingualText kDisconnecting{u"Disconnecting...", u"جاري قطع الإتصال..."};
// The Arabic says that the connection has been cut, so InstallDevicePrograms shows this after
// Disconnect; kDesktopFinished has the same English, but its Arabic reports a successful
// installation.
inline constexpr BilingualText kCheckFinished{u"Finished", u"تم قطع الإتصال"};
inline constexpr BilingualText kOldSystem{
    u"This Software is intended to be used under 'Windows CE 3' or later Versions",
    u"يتطلب تشغيل هذا البرنامج وجود نسخة من نظام التشغيل 'Windows CE 3' علي الأقل."};
inline constexpr BilingualText kErrorCaption{u"Error", u"خطأ"};

// Device installation.
inline constexpr BilingualText kInstallConnectFailed{u"Connection failed (check device connection then try again)",
                                                     u"فشل الاتصال برجاء التأكد من إتصال جهازك ثم أعد المحاولة"};
inline constexpr BilingualText kConnected{u"Connected", u"تم الإتصال"};
// Begins with a colon because the program's name goes in front: "Atlas" gives "Atlas: Copying
// Files...".
inline constexpr BilingualText kCopyingFiles{u": Copying Files...", u": نسخ ملفات..."};
inline constexpr BilingualText kInstalling{u": Installing...", u": تحميل..."};
// Shown while a worker stops after the wizard's Cancel.
inline constexpr BilingualText kCancelling{u"Cancelling...", u"جاري الإلغاء..."};

// Desktop installation.
inline constexpr BilingualText kDesktopFinished{u"Finished", u"تم التثبيت بنجاح!"};
inline constexpr BilingualText kNoDiskSpaceCaption{u"Error: No disk space", u"خطأ: المساحة غير كافية"};
// Both languages name the required amount first and the available one second, so a single argument
// order serves either; a translation that swaps them would show the wrong figures.
inline constexpr BilingualText kNoDiskSpaceText{
    u"Not enough free disk space to complete installation\r\nThe required disk space = %d KB\r\nThe available "
    u"disk space = %d KB",
    u"لاتوجد مساحة كافية لتثبيت المكونات المختارة\r\nالمساحة المطلوبة = %d كيلوبايت\r\nالمساحة المتوفرة علي "
    u"القرص = %d كيلوبايت"};

}  // namespace texts
}  // namespace sirwand::installer
