// The setup library's four exports on a test device, called as the package
// installer calls them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devicesetup/setup_library/setup_names.h"
#include "platform/device_files.h"
#include "platform/input_panel.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/window.h"
#include "tests/devicesetup/peer/test_names.h"
#include "tests/devicesetup/setup_device.h"
#include "tests/platform/window_thread.h"
#include "tests/support/child_process.h"

namespace sirwand::testing::setup {
namespace {

using pf::RegRoot;
namespace ds = devicesetup;

// The name an installation gives to the class key's default value and to the shortcut in the help
// folder.
constexpr char16_t kArabicName[] = u"سيرواند";

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison of contents.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a file with a creation time (100-ns steps since 1601).
void PutFile(const std::u16string& device_path, const std::string& content, pf::FILETIME time) {
  // CREATE_ALWAYS empties an existing file, so the content is exactly what is passed in.
  pf::HANDLE file = pf::CreateFile(device_path, pf::GENERIC_WRITE, 0, pf::CREATE_ALWAYS);
  ASSERT_NE(file, pf::INVALID_HANDLE_VALUE);
  uint32_t done = 0;
  ASSERT_TRUE(pf::WriteFile(file, content.data(), static_cast<uint32_t>(content.size()), &done));
  // Closed before the time is set, because the file was opened with share mode 0 and the next call
  // reaches it by path.
  ASSERT_TRUE(pf::CloseHandle(file));
  ASSERT_TRUE(pf::SetFileCreationTime(device_path, time));
}

// GoogleTest makes a new fixture object for each test, so every test starts from a newly emptied
// device.
class SetupLibraryTest : public ::testing::Test {
 protected:
  SetupDevice device_;
};

// The status value is 0 between the two calls and 1 after the second. InstallExit also records the
// build, renames the class and moves the shortcut to the Arabic name with its content unchanged.
TEST_F(SetupLibraryTest, AnInstallationMarksItsStartAndEnd) {
  device_.SetString(RegRoot::ClassesRoot, kClassKey, u"", u"old name");
  std::ofstream(device_.HelpFolder() / "Sirwand.lnk") << "shortcut";
  LoadedSetupLibrary library;
  EXPECT_EQ(library.InstallInit(), ds::kSetupContinue);
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, ds::kSetupStatusValue), 0u);
  EXPECT_EQ(library.InstallExit(), ds::kSetupContinue);
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, ds::kSetupStatusValue), 1u);
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, ds::kBuildValue), 254u);
  EXPECT_EQ(device_.String(RegRoot::ClassesRoot, kClassKey, u""), kArabicName);
  EXPECT_FALSE(fs::exists(device_.HelpFolder() / "Sirwand.lnk"));
  EXPECT_EQ(Content(device_.HelpFolder() / (fs::path(std::u16string(kArabicName)).string() + ".lnk")), "shortcut");
}

// The device starts without either key, and InstallExit changes values only in keys that already
// exist.
TEST_F(SetupLibraryTest, AMissingClassKeyIsNotMade) {
  LoadedSetupLibrary library;
  library.InstallExit();
  EXPECT_FALSE(device_.KeyExists(RegRoot::ClassesRoot, kClassKey));
  EXPECT_FALSE(device_.KeyExists(RegRoot::LocalMachine, ds::kTouchKey));
}

// With a readable driver name, "DriverName" ends up as "Tavrel.dll" and the former name goes to
// the saved value. The exception is a reinstallation: if the current name is already the stub's,
// ignoring case, and a saved name exists, the saved one stays. Otherwise the second installation
// would overwrite "touch.dll" with the stub's own name.
TEST_F(SetupLibraryTest, TheStubBecomesTheTouchDriverKeepingTheOneItReplaces) {
  struct Case {
    const char* name;
    std::optional<std::u16string> driver;  // nullopt: no value
    std::optional<std::u16string> saved;   // IMDN before
    std::optional<std::u16string> driver_after;
    std::optional<std::u16string> saved_after;
  };
  const std::u16string longest(258, u'd');  // 518 bytes with its zero: reads in 519
  // With its zero this takes (259 + 1) * 2 = 520 bytes, one more than the 519 that can be read, so
  // neither value changes.
  const std::u16string too_long(259, u'd');
  const Case cases[] = {
      {"no value", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"another driver", u"touch.dll", std::nullopt, u"Tavrel.dll", u"touch.dll"},
      {"the stub, first time", u"Tavrel.dll", std::nullopt, u"Tavrel.dll", u"Tavrel.dll"},
      {"the stub over itself", u"tavrel.DLL", u"touch.dll", u"Tavrel.dll", u"touch.dll"},
      {"longest name", longest, std::nullopt, u"Tavrel.dll", longest},
      {"too long to read", too_long, std::nullopt, too_long, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the values of the previous case; otherwise its saved driver would be seen in a case
    // that expects none.
    device_.store().DeleteKey(RegRoot::LocalMachine, ds::kTouchKey);
    pf::RegKey key;
    ASSERT_EQ(device_.store().CreateKey(RegRoot::LocalMachine, ds::kTouchKey, &key), pf::RegResult::Success);
    if (c.driver) key.SetString(ds::kDriverNameValue, *c.driver);
    if (c.saved) key.SetString(ds::kSavedDriverValue, *c.saved);
    LoadedSetupLibrary library;
    library.InstallExit();
    EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), c.driver_after);
    EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue), c.saved_after);
  }
}

// The registry can hold a string without a closing zero. Here 6 bytes are stored, and the saved
// name has to come out as exactly three characters.
TEST_F(SetupLibraryTest, ATextWithoutItsZeroEndsWhereItsBytesEnd) {
  pf::RegKey key;
  ASSERT_EQ(device_.store().CreateKey(RegRoot::LocalMachine, ds::kTouchKey, &key), pf::RegResult::Success);
  const char16_t unterminated[] = {u'a', u'b', u'c'};
  ASSERT_EQ(key.SetValue(ds::kDriverNameValue, pf::RegType::String, reinterpret_cast<const uint8_t*>(unterminated),
                         sizeof unterminated),
            pf::RegResult::Success);
  LoadedSetupLibrary library;
  library.InstallExit();
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue), u"abc");
}

// The package's program replaces the placed one if there is none or if its creation time is
// strictly later; equal times keep the placed one. The contents "placed" and "package" tell which
// file survived.
TEST_F(SetupLibraryTest, TheRestartProgramMovesIntoPlaceWhenItIsNewer) {
  // The two times are 10^15 steps of 100 ns apart, about 1157 days, so rounding of file times
  // cannot change their order.
  constexpr pf::FILETIME kEarly = 130000000000000000ull, kLate = 131000000000000000ull;
  struct Case {
    const char* name;
    std::optional<pf::FILETIME> target;  // the one in "\windows"
    std::optional<pf::FILETIME> source;  // the package's
    const char* content_after;           // of "\windows\vrreset.exe" (nullptr: none)
  };
  const Case cases[] = {
      {"no target", std::nullopt, kEarly, "package"},
      {"older target", kEarly, kLate, "package"},
      {"equal times", kLate, kLate, "placed"},
      {"newer target", kLate, kEarly, "placed"},
      {"no source", kEarly, std::nullopt, "placed"},
      {"neither", std::nullopt, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(device_.root() / "Windows" / "vrreset.exe", ignored);
    fs::remove(device_.root() / "Program Files" / "Sirwand" / "vrreset.exe", ignored);
    if (c.target) PutFile(u"\\Windows\\vrreset.exe", "placed", *c.target);
    if (c.source) PutFile(u"\\Program Files\\Sirwand\\vrreset.exe", "package", *c.source);
    LoadedSetupLibrary library;
    library.InstallExit();
    if (c.content_after == nullptr) {
      EXPECT_FALSE(fs::exists(device_.root() / "Windows" / "vrreset.exe"));
    } else {
      EXPECT_EQ(Content(device_.root() / "Windows" / "vrreset.exe"), c.content_after);
    }
    // The package's copy is gone in every case.
    EXPECT_FALSE(fs::exists(device_.root() / "Program Files" / "Sirwand" / "vrreset.exe"));
  }
}

// A newer package would normally win, so the held file is the one reason why "placed" survives
// here.
TEST_F(SetupLibraryTest, AFailedCopyLeavesThePlacedProgramAsItWas) {
  PutFile(u"\\Windows\\vrreset.exe", "placed", 130000000000000000ull);
  PutFile(u"\\Program Files\\Sirwand\\vrreset.exe", "package", 131000000000000000ull);
  // Share mode 0 keeps others from opening the file while this handle is open, which makes the
  // copy over it fail.
  pf::HANDLE running = pf::CreateFile(u"\\Windows\\vrreset.exe", pf::GENERIC_READ, 0, pf::OPEN_EXISTING);
  ASSERT_NE(running, pf::INVALID_HANDLE_VALUE);
  {
    LoadedSetupLibrary library;
    library.InstallExit();
  }
  EXPECT_TRUE(pf::CloseHandle(running));
  EXPECT_EQ(Content(device_.root() / "Windows" / "vrreset.exe"), "placed");
  // The failed copy does not stop the installation from being marked as finished.
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, ds::kSetupStatusValue), 1u);
}

// The stand-in panel host: answers the current input method and records
// what it is switched to.
class PanelHost {
 public:
  // The shared state is set and the class registered before the window thread is made, because
  // messages can arrive as soon as its window exists. Clearing switched_ drops what an earlier
  // host recorded.
  explicit PanelHost(const pf::CLSID& current) {
    current_ = current;
    switched_.reset();
    pf::WNDCLASS window_class;
    window_class.lpfnWndProc = &Proc;
    window_class.lpszClassName = pf::kSipHostWindow;
    pf::RegisterClass(window_class);
    thread_ = std::make_unique<WindowThread>(pf::kSipHostWindow, pf::kSipHostWindow);
  }
  std::optional<pf::CLSID> switched() const { return switched_; }

 private:
  // A class id has 16 bytes and a message value carries 8, so the id travels in two halves, lowest
  // byte first.
  static pf::LRESULT Proc(pf::HWND window, pf::UINT message, pf::WPARAM wparam, pf::LPARAM lparam) {
    const auto bytes = current_.Bytes();
    switch (message) {
      case pf::WM_SIP_HAS_CURRENT_IM:
        return 1;
      case pf::WM_SIP_GET_CURRENT_IM: {
        uint64_t half = 0;
        // The lowest bit of wparam picks bytes 0 to 7 or 8 to 15. Going from the highest index
        // down leaves the first byte lowest: bytes 01 02 up to 08 give 0x0807060504030201.
        for (int i = 7; i >= 0; --i) half = (half << 8) | bytes[8 * (wparam & 1) + i];
        return static_cast<pf::LRESULT>(half);
      }
      case pf::WM_SIP_SET_CURRENT_IM: {
        std::array<uint8_t, 16> set{};
        for (int i = 0; i < 8; ++i) {
          // The reverse of the packing above: wparam fills bytes 0 to 7 and lparam bytes 8 to 15.
          // With 0x0807060504030201, i = 0 takes 01 and i = 1 shifts by 8 and takes 02.
          set[i] = static_cast<uint8_t>(wparam >> (8 * i));
          set[8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(lparam) >> (8 * i));
        }
        switched_ = pf::GUID::FromBytes(set);
        return 1;
      }
      // Ends the message loop of the thread that owns the window.
      case WindowThread::kStop:
        pf::PostQuitMessage(0);
        return 0;
      default:
        return pf::DefWindowProc(window, message, wparam, lparam);
    }
  }
  // Static because the window procedure is a plain function without an object. All hosts share
  // this state, so only one may exist at a time.
  static inline pf::CLSID current_;
  static inline std::optional<pf::CLSID> switched_;
  std::unique_ptr<WindowThread> thread_;
};

// UninstallInit switches the panel only if our input method is the current one and the registry
// names a default that parses as a class id. In the other cases no switch is sent, and the removal
// still continues.
TEST_F(SetupLibraryTest, ThePanelGoesBackToTheDefaultOnlyFromOurs) {
  // The same id as in the registry texts below, so a correct parse of either spelling gives this
  // value.
  const pf::CLSID keyboard{0x5A7C3E10u, 0x2B4Du, 0x4C6Eu, {0x8F, 0x10, 0x3A, 0x5B, 0x7C, 0x9D, 0x1E, 0x2F}};
  struct Case {
    const char* name;
    pf::CLSID current;
    std::optional<std::u16string> default_im;
    std::optional<pf::CLSID> switched;
  };
  const Case cases[] = {
      {"ours current", ds::kInputMethodClsid, u"{5A7C3E10-2B4D-4C6E-8F10-3A5B7C9D1E2F}", keyboard},
      {"mixed case", ds::kInputMethodClsid, u"{5a7c3e10-2B4D-4c6e-8F10-3a5b7C9D1E2F}", keyboard},
      {"another current", keyboard, u"{5A7C3E10-2B4D-4C6E-8F10-3A5B7C9D1E2F}", std::nullopt},
      {"no default", ds::kInputMethodClsid, std::nullopt, std::nullopt},
      {"short text", ds::kInputMethodClsid, u"{5A7C", std::nullopt},
      {"no class id", ds::kInputMethodClsid, u"keyboard", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for the case without a default, which would otherwise find the text of the case
    // before it.
    device_.store().DeleteKey(RegRoot::CurrentUser, pf::kSipKey);
    if (c.default_im) device_.SetString(RegRoot::CurrentUser, pf::kSipKey, pf::kDefaultImValue, *c.default_im);
    // Has to exist before UninstallInit so that the library finds a panel window to ask. It goes
    // at the end of each pass, before the next case makes its own.
    PanelHost host(c.current);
    LoadedSetupLibrary library;
    EXPECT_EQ(library.UninstallInit(), ds::kSetupContinue);
    EXPECT_EQ(host.switched(), c.switched);
  }
}

// One state of the device before a removal, and what UninstallInit must return and leave behind.
struct RemovalCase {
  const char* name;
  // The state of the input method's file: not there, loaded by no other process, not a loadable
  // library, or loaded by a host process that either lets it go or keeps it.
  enum Library { kAbsent, kFree, kDamaged, kHostFrees, kHostBusy } library;
  std::optional<std::u16string> saved;  // IMDN; "DriverName" is "Tavrel.dll"
  uint32_t result;
  uint32_t unregistered;                 // calls of DllUnregisterServer
  bool class_key_after;
  std::u16string driver_after;
};

// Combines the device fixture with a parameter, so each row of the table below runs as its own
// test on its own device.
class RemovalTest : public SetupLibraryTest, public ::testing::WithParamInterface<RemovalCase> {};

// Sets up an installed product, puts the library file in the state of the case, runs UninstallInit
// and then UninstallExit, and checks after each call what is left.
TEST_P(RemovalTest, RemovalGoesOnOnlyWhenNothingNeedsARestart) {
  const RemovalCase& c = GetParam();
  device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue, u"Tavrel.dll");
  if (c.saved) device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue, *c.saved);
  device_.SetString(RegRoot::ClassesRoot, kClassKey, u"", kArabicName);
  // A second class key, which shows how far the removal of registrations reaches.
  device_.SetString(RegRoot::ClassesRoot, ds::kOtherClassKey, u"", u"other");
  device_.SetString(RegRoot::LocalMachine, ds::kProductKey, u"MajorVersion", u"1");
  std::ofstream(device_.HelpFolder() / (fs::path(std::u16string(kArabicName)).string() + ".lnk")) << "shortcut";
  if (c.library != RemovalCase::kAbsent) device_.PutTestInputMethod();
  // Opening the stream truncates the copy just placed, so the file exists under the right name but
  // holds only this text.
  if (c.library == RemovalCase::kDamaged) std::ofstream(device_.root() / "Windows" / "VlmrRcgn.dll") << "damaged";

  std::unique_ptr<ChildProcess> host;
  if (c.library == RemovalCase::kHostFrees || c.library == RemovalCase::kHostBusy) {
    // The event is made before the child starts and its name is passed as an argument, so the
    // child can signal it however early it gets that far.
    auto ready = pf::NamedEvent::CreateOrOpen(u"setup-host-ready");
    std::vector<std::string> arguments{"setup-host-ready"};
    if (c.library == RemovalCase::kHostBusy) arguments.push_back("busy");
    host = std::make_unique<ChildProcess>(DRIVER_HOST, arguments);
    ASSERT_TRUE(host->started());
    // Without this wait UninstallInit could run before the host has loaded the library, and the
    // host cases would turn into the free one.
    ASSERT_EQ(ready->Wait(pf::NamedEvent::kInfinite), pf::NamedEvent::WaitResult::kSignalled);
    ASSERT_TRUE(pf::IsLibraryLoadedElsewhere(u"\\Windows\\VlmrRcgn.dll"));
  }

  LoadedSetupLibrary library;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(library.UninstallInit(), c.result);
  const std::string told = ::testing::internal::GetCapturedStderr();
  // The text about restarting must appear exactly when the result is a cancel, so both a missing
  // and a needless notice fail.
  EXPECT_EQ(told.find("restart your system") != std::string::npos, c.result == ds::kSetupCancel) << told;
  if (host) {
    // After the call the host that frees the library no longer has it loaded, while the busy one
    // still does.
    EXPECT_EQ(pf::IsLibraryLoadedElsewhere(u"\\Windows\\VlmrRcgn.dll"), c.library == RemovalCase::kHostBusy);
  }

  // The count is kept in the registry; a missing value means that DllUnregisterServer was not
  // called.
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, kTestKey, kUnregisteredValue).value_or(0), c.unregistered);
  EXPECT_EQ(device_.KeyExists(RegRoot::ClassesRoot, kClassKey), c.class_key_after);
  // This key goes only in the damaged case, where the library cannot unregister itself and the
  // setup library deletes the class keys. With a working library just its own key goes, and with
  // no file both stay.
  EXPECT_EQ(device_.KeyExists(RegRoot::ClassesRoot, ds::kOtherClassKey), c.library != RemovalCase::kDamaged);
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), c.driver_after);
  // The saved name is used up in every case, even when it equals the current driver and nothing is
  // restored.
  EXPECT_FALSE(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue).has_value());
  EXPECT_TRUE(fs::exists(device_.HelpFolder() / "Sirwand.lnk"));  // renamed back either way

  // Uninstall_Exit acts only on a removal that goes on.
  EXPECT_EQ(library.UninstallExit(), ds::kSetupContinue);
  // After a cancelled UninstallInit the exit call still returns the continue code but leaves the
  // product key alone. After a removal that goes on it deletes that key and writes the one-byte
  // guide value for the current user.
  const bool removed = c.result == ds::kSetupContinue;
  EXPECT_EQ(device_.KeyExists(RegRoot::LocalMachine, ds::kProductKey), !removed);
  pf::RegKey guide;
  if (removed) {
    ASSERT_EQ(device_.store().OpenKey(RegRoot::CurrentUser, ds::kProductKey, &guide), pf::RegResult::Success);
    EXPECT_EQ(guide.QueryBinary(ds::kGuideValue), std::vector<uint8_t>{1});
  } else {
    EXPECT_FALSE(device_.KeyExists(RegRoot::CurrentUser, ds::kProductKey));
  }
}

// Two rows end in a cancel: a saved driver that really differs was put back, or a host kept the
// library loaded. "TAVREL.dll" differs from the current name only in case, so it counts as no
// change and the spelling "Tavrel.dll" stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalTest,
    ::testing::Values(
        RemovalCase{"absent", RemovalCase::kAbsent, std::nullopt, ds::kSetupContinue, 0, true, u"Tavrel.dll"},
        RemovalCase{"free", RemovalCase::kFree, std::nullopt, ds::kSetupContinue, 1, false, u"Tavrel.dll"},
        RemovalCase{"saved equal but for case", RemovalCase::kFree, u"TAVREL.dll", ds::kSetupContinue, 1, false,
                    u"Tavrel.dll"},
        RemovalCase{"driver restored", RemovalCase::kFree, u"touch.dll", ds::kSetupCancel, 1, false, u"touch.dll"},
        RemovalCase{"damaged library", RemovalCase::kDamaged, std::nullopt, ds::kSetupContinue, 0, false,
                    u"Tavrel.dll"},
        RemovalCase{"host frees it", RemovalCase::kHostFrees, std::nullopt, ds::kSetupContinue, 1, false,
                    u"Tavrel.dll"},
        RemovalCase{"host still uses it", RemovalCase::kHostBusy, std::nullopt, ds::kSetupCancel, 1, false,
                    u"Tavrel.dll"}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) {
      std::string name;
      // GoogleTest allows only letters, digits and underscores in these names, so "host frees it"
      // becomes "host_frees_it". The cast is needed because std::isalnum is undefined for negative
      // values. Two rows must not map to the same name.
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Follows one device through two installations, a cancelled removal and a second removal that
// completes.
TEST_F(SetupLibraryTest, TwoInstallationsThenARemovalBringTheFirstDriverBack) {
  device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue, u"touch.dll");
  // The first pass saves "touch.dll" and sets the stub. The second finds the stub with a name
  // already saved and must leave that name alone. Loading inside the loop gives each installation
  // its own loaded library.
  for (int i = 0; i < 2; ++i) {
    LoadedSetupLibrary library;
    library.InstallInit();
    library.InstallExit();
  }
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue), u"touch.dll");
  {
    LoadedSetupLibrary library;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(library.UninstallInit(), ds::kSetupCancel);  // the driver changed: restart first
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(library.UninstallExit(), ds::kSetupContinue);
  }
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), u"touch.dll");
  // The cancelled removal has restored the driver but kept the product key, so the product still
  // counts as installed.
  EXPECT_TRUE(device_.KeyExists(RegRoot::LocalMachine, ds::kProductKey));
  // After the restart the next removal goes through.
  LoadedSetupLibrary library;
  // The first attempt used up the saved name and "DriverName" is "touch.dll" again, so no driver
  // changes this time and nothing asks for a restart.
  EXPECT_EQ(library.UninstallInit(), ds::kSetupContinue);
  library.UninstallExit();
  EXPECT_FALSE(device_.KeyExists(RegRoot::LocalMachine, ds::kProductKey));
}

}  // namespace
}  // namespace sirwand::testing::setup
