// Device packages installed, installed again and removed on a test device,
// and damaged or hostile packages refused before anything is written.

#include "devicesetup/installer/package_installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devicesetup/packages/cabinet.h"
#include "devicesetup/packages/manifest.h"
#include "devicesetup/setup_library/setup_names.h"
#include "tests/devicesetup/peer/test_names.h"
#include "tests/devicesetup/setup_device.h"

namespace sirwand::testing::setup {
namespace {

namespace ds = devicesetup;
using pf::RegRoot;

// Reads in binary, so bytes compare exactly. A file that cannot be opened gives an empty string,
// so a missing file shows up as a mismatch against any non-empty text.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ds::CabinetFile Packed(const std::string& name, const std::string& bytes) { return {name, bytes}; }

// Size and checksum stay unset here; WritePackage fills them from the packed file of the same
// name.
ds::ManifestFile Listed(const std::string& name, const std::string& folder) {
  ds::ManifestFile file;
  file.name = name;
  file.folder = folder;
  return file;
}

class PackageInstallerTest : public ::testing::Test {
 protected:
  // The error_code overload keeps a failed removal from throwing. ExpectUntouched later takes any
  // AppMgr folder for a trace of an installation, so none may be left from before.
  void SetUp() override {
    std::error_code ignored;
    fs::remove_all(device_.root() / "Windows" / "AppMgr", ignored);
    fs::remove_all(device_.root() / "Program Files" / "Sirwand", ignored);
  }

  // The product's package in small: the setup library, the stand-in input
  // method, the restart program, a document in a folder of its own.
  ds::Manifest ProductManifest() {
    ds::Manifest manifest;
    manifest.name = "Sirwand";
    manifest.install_folder = "\\Program Files\\Sirwand";
    // The setup library has a field of its own and is not in `files`, so code that fills in
    // checksums has to visit both.
    manifest.setup_library.name = "CeSetupVLMR.dll";
    // vrreset.exe is listed for the install folder although the install test expects it in
    // \Windows: it is moved there during the installation.
    manifest.files = {Listed("VlmrRcgn.dll", "\\Windows"), Listed("vrreset.exe", "\\Program Files\\Sirwand"),
                      Listed("Guide.txt", "\\Program Files\\Sirwand\\Docs")};
    manifest.registered = {"VlmrRcgn.dll"};
    manifest.values = {{"HKLM", "SOFTWARE\\Vorelith\\Velmora", "MajorVersion", "dword", "1"},
                       {"HKLM", "SOFTWARE\\Vorelith\\Velmora", "MinorVersion", "dword", "0"}};
    manifest.shortcuts = {{"Sirwand.lnk", "\\Windows\\Start Menu\\Programs\\Vorelith\\Help",
                           "\\Program Files\\Sirwand\\Docs\\Guide.txt"}};
    return manifest;
  }
  std::vector<ds::CabinetFile> ProductFiles() {
    // The order matters: the damaged-package test changes vrreset.exe by its position, index 2.
    return {Packed("CeSetupVLMR.dll", Content(SETUP_LIBRARY)), Packed("VlmrRcgn.dll", Content(TEST_INPUT_METHOD)),
            Packed("vrreset.exe", "restart"), Packed("Guide.txt", "guide")};
  }

  // Writes "\Temp\package.cab" with the files and the packed manifest (sizes
  // and checksums of the files of the same name, or as the manifest has them).
  void WritePackage(ds::Manifest manifest, std::vector<ds::CabinetFile> files, bool fill_checksums = true) {
    // The pointers lead into this function's own copy of the manifest, so the caller's stays as it
    // was. `manifest.files` must not grow while they are in use, or they would dangle.
    std::vector<ds::ManifestFile*> all{&manifest.setup_library};
    for (ds::ManifestFile& listed : manifest.files) all.push_back(&listed);
    for (ds::ManifestFile* listed_file : all) {
      ds::ManifestFile& listed = *listed_file;
      for (const ds::CabinetFile& file : files) {
        // Files are paired by name alone. A listed file with no packed partner keeps the size and
        // checksum it came with, as every file does when `fill_checksums` is false.
        if (fill_checksums && file.name == listed.name) {
          listed.size = file.bytes.size();
          listed.sha256 = ds::Sha256Hex(file.bytes);
        }
      }
    }
    // The manifest is formatted only after the loop, because its text carries the sizes and
    // checksums just filled in.
    files.push_back(Packed(ds::kPackedManifestName, ds::FormatPackedManifest(manifest)));
    std::string why;
    ASSERT_TRUE(ds::WriteCabinet(device_.root() / "Temp" / "package.cab", files, &why)) << why;
  }

  ds::InstallerResult Install(std::string* message = nullptr) {
    std::string ignored;
    // The device path names the same file that WritePackage writes under the device root's Temp
    // folder.
    return ds::InstallPackage(u"\\Temp\\package.cab", message != nullptr ? message : &ignored);
  }

  // Nothing of the package was written.
  void ExpectUntouched() {
    // Callers must first set the touch driver's name to touch.dll, since the last check compares
    // against it. EXPECT rather than ASSERT lets one run report every trace that was left.
    EXPECT_FALSE(fs::exists(device_.root() / "Windows" / "AppMgr"));
    EXPECT_FALSE(fs::exists(device_.root() / "Windows" / "VlmrRcgn.dll"));
    EXPECT_FALSE(fs::exists(device_.root() / "Program Files" / "Sirwand" / "Docs"));
    EXPECT_FALSE(device_.KeyExists(RegRoot::LocalMachine, ds::kProductKey));
    EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), u"touch.dll");
  }

  SetupDevice device_;
};

TEST_F(PackageInstallerTest, InstallInstallAgainCancelledRemovalAndRemoval) {
  // The installation replaces this name with Tavrel.dll and saves it under kSavedDriverValue, so
  // it has to be there beforehand for the removal to have something to restore.
  device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue, u"touch.dll");
  WritePackage(ProductManifest(), ProductFiles());
  const fs::path& root = device_.root();
  const fs::path arabic_shortcut = device_.HelpFolder() / (fs::path(std::u16string(ds::kProductName)).string() + ".lnk");

  // The second round installs over the first and must end in the same state, so both rounds share
  // all the checks.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "installed" : "installed again");
    std::string message;
    ASSERT_EQ(Install(&message), ds::InstallerResult::kDone) << message;
    EXPECT_EQ(Content(root / "Windows" / "VlmrRcgn.dll"), Content(TEST_INPUT_METHOD));
    EXPECT_EQ(Content(root / "Program Files" / "Sirwand" / "Docs" / "Guide.txt"), "guide");
    // The restart program moved into the Windows folder.
    EXPECT_EQ(Content(root / "Windows" / "vrreset.exe"), "restart");
    // A program is laid out runnable, a document is not made so.
    EXPECT_NE(fs::status(root / "Windows" / "vrreset.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(root / "Program Files" / "Sirwand" / "Docs" / "Guide.txt").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_FALSE(fs::exists(root / "Program Files" / "Sirwand" / "vrreset.exe"));
    // Registered before Install_Exit, which named the class.
    EXPECT_EQ(device_.String(RegRoot::ClassesRoot, kClassKey, u""), ds::kProductName);
    // The number before the # is the length of the quoted target: 37 characters of path and 2
    // quotes make 39.
    EXPECT_EQ(Content(arabic_shortcut), "39#\"\\Program Files\\Sirwand\\Docs\\Guide.txt\"");
    EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), u"Tavrel.dll");
    // In the second round the driver in place is already Tavrel.dll. The saved name must still be
    // touch.dll, or a removal would restore the product's own driver.
    EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kSavedDriverValue), u"touch.dll");
    EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, u"MajorVersion"), 1u);
    EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, ds::kSetupStatusValue), 1u);
  }

  // The touch driver has to come back: the removal is cancelled, and of the
  // package only what the setup library undid itself is gone.
  std::string message;
  ::testing::internal::CaptureStderr();
  // No step of the test restarts anything between this call and the next removal. What differs by
  // then is the state this call leaves behind: touch.dll is named as the driver again and the
  // class key is gone.
  EXPECT_EQ(ds::RemovePackage("Sirwand", &message), ds::InstallerResult::kCancelled);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), u"touch.dll");
  EXPECT_FALSE(device_.KeyExists(RegRoot::ClassesRoot, kClassKey));
  // The installer's own files, shortcut and values must outlive a cancelled removal, so that the
  // next one still finds a whole package to remove.
  EXPECT_TRUE(fs::exists(root / "Windows" / "VlmrRcgn.dll"));
  EXPECT_TRUE(fs::exists(root / "Program Files" / "Sirwand" / "Docs" / "Guide.txt"));
  EXPECT_TRUE(fs::exists(device_.HelpFolder() / "Sirwand.lnk"));
  EXPECT_EQ(device_.Dword(RegRoot::LocalMachine, ds::kProductKey, u"MajorVersion"), 1u);

  // After the restart the removal goes through.
  ASSERT_EQ(ds::RemovePackage("Sirwand", &message), ds::InstallerResult::kDone) << message;
  EXPECT_FALSE(fs::exists(root / "Windows" / "VlmrRcgn.dll"));
  EXPECT_FALSE(fs::exists(root / "Program Files" / "Sirwand" / "Docs"));
  EXPECT_FALSE(fs::exists(device_.HelpFolder() / "Sirwand.lnk"));
  EXPECT_FALSE(fs::exists(root / "Windows" / "AppMgr" / "Sirwand"));
  EXPECT_FALSE(device_.KeyExists(RegRoot::LocalMachine, ds::kProductKey));
  EXPECT_EQ(device_.String(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue), u"touch.dll");
  // Kept on purpose: the restart program in place and the first-use guide's flag.
  EXPECT_TRUE(fs::exists(root / "Windows" / "vrreset.exe"));
  pf::RegKey guide;
  // The flag lies under the same key path as the product key just found gone, but in the current
  // user's root, which the removal leaves alone.
  ASSERT_EQ(device_.store().OpenKey(RegRoot::CurrentUser, ds::kProductKey, &guide), pf::RegResult::Success);
  EXPECT_EQ(guide.QueryBinary(ds::kGuideValue), std::vector<uint8_t>{1});

  // With its AppMgr folder gone the package is no longer known, so removing it again is refused
  // instead of reported as done. A name that is really a path step is refused as well.
  EXPECT_EQ(ds::RemovePackage("Sirwand", &message), ds::InstallerResult::kRefused);
  EXPECT_EQ(ds::RemovePackage("..", &message), ds::InstallerResult::kRefused);
}

TEST_F(PackageInstallerTest, DamagedPackagesAreRefusedBeforeAnythingIsWritten) {
  device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue, u"touch.dll");
  WritePackage(ProductManifest(), ProductFiles());
  const fs::path cab = device_.root() / "Temp" / "package.cab";
  // Kept in memory because each case below overwrites the file on the device.
  const std::string whole = Content(cab);
  // The cuts and offsets below rely on this length. At 201 bytes the changed positions would be
  // 67, 100 and 101, all distinct and in range, whereas under 100 bytes `size() - 100` would wrap
  // around.
  ASSERT_GT(whole.size(), 200u);

  std::vector<std::pair<std::string, std::string>> damaged = {
      {"empty", ""},
      {"no cabinet", "not a cabinet at all"},
      {"header only", whole.substr(0, 40)},
      {"half", whole.substr(0, whole.size() / 2)},
      {"last bytes missing", whole.substr(0, whole.size() - 10)},
  };
  for (size_t at : {whole.size() / 3, whole.size() / 2, whole.size() - 100}) {
    std::string flipped = whole;
    // XOR with a value other than zero changes the byte whatever it was, so no case can repeat the
    // whole package by chance.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    damaged.push_back({"byte " + std::to_string(at) + " changed", flipped});
  }
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before Install reads it.
    std::ofstream(cab, std::ios::binary | std::ios::trunc) << bytes;
    std::string message;
    EXPECT_EQ(Install(&message), ds::InstallerResult::kRefused);
    EXPECT_FALSE(message.empty());
    // Checked after each case, so a trace is reported under the name of the first package that
    // left it.
    ExpectUntouched();
  }

  // Files that differ from what the manifest says, or a manifest missing.
  std::vector<ds::CabinetFile> changed = ProductFiles();
  WritePackage(ProductManifest(), changed);
  // Only the case of the last letter changes, so the length stays 7 bytes. The size still agrees
  // with the manifest, and only the checksum can give the change away.
  changed[2].bytes = "restarT";
  {
    ds::Manifest manifest = ProductManifest();
    std::vector<ds::ManifestFile*> all{&manifest.setup_library};
    for (ds::ManifestFile& listed : manifest.files) all.push_back(&listed);
    for (ds::ManifestFile* listed_file : all) {
      ds::ManifestFile& listed = *listed_file;
      // Sizes and checksums come from a fresh, unchanged set of files and not from `changed`, so
      // the manifest describes the original vrreset.exe.
      for (const auto& file : ProductFiles()) {
        if (file.name == listed.name) {
          listed.size = file.bytes.size();
          listed.sha256 = ds::Sha256Hex(file.bytes);
        }
      }
    }
    // With `false` the manifest keeps those values. Filling them in again would take the checksum
    // of the changed bytes, and the package would agree with itself.
    WritePackage(manifest, changed, false);
  }
  std::string message;
  EXPECT_EQ(Install(&message), ds::InstallerResult::kRefused);
  EXPECT_NE(message.find("vrreset.exe"), std::string::npos) << message;
  ExpectUntouched();
  std::string why;
  // Written directly, since WritePackage always adds a manifest.
  ASSERT_TRUE(ds::WriteCabinet(cab, ProductFiles(), &why));
  EXPECT_EQ(Install(&message), ds::InstallerResult::kRefused);
  EXPECT_EQ(message, "the package has no manifest");
  ExpectUntouched();
}

TEST_F(PackageInstallerTest, NamesAndFoldersThatLeaveTheirPlaceAreRefused) {
  device_.SetString(RegRoot::LocalMachine, ds::kTouchKey, ds::kDriverNameValue, u"touch.dll");
  struct Case {
    const char* line;
    const char* error;
  };
  // Each line is paired with a piece of the error it must cause, so a refusal for some other
  // reason does not pass.
  const Case cases[] = {
      {"file|..\\evil.dll|\\Windows", "plain name"},
      {"file|C:evil.dll|\\Windows", "plain name"},
      {"file|\\Windows\\evil.dll|\\Windows", "plain name"},
      {"file|sub/evil.dll|\\Windows", "plain name"},
      {"file|evil.dll|\\Windows\\..\\..\\out", "device folder"},
      {"file|evil.dll|C:\\Windows", "device folder"},
      {"file|evil.dll|/etc", "device folder"},
      {"file|evil.dll|Windows", "device folder"},
      {"shortcut|..\\x.lnk|\\Windows|\\Windows\\x.exe", "plain file name"},
      {"install-folder|\\..\\out", "no device folder"},
      {"setup-library|\\Windows\\CeSetupVLMR.dll|x", "plain file name"},
      {"name|../Sirwand", "package name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("name|Sirwand\ninstall-folder|\\Program Files\\Sirwand\n") + c.line + "\n";
    std::string error;
    // A file line in the source form gets one more field, put in before the line's end:
    // "file|evil.dll|/etc" becomes "file|evil.dll|/etc|x". The other kinds of line are used as
    // they stand.
    const std::string with_source = std::string(c.line).rfind("file|", 0) == 0 ? text.substr(0, text.size() - 1) + "|x\n" : text;
    EXPECT_FALSE(ds::ParseManifest(with_source, ds::ManifestForm::kSource, &error).has_value());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  }

  // The same names inside a package: the installer refuses it whole.
  ds::Manifest hostile = ProductManifest();
  hostile.files.push_back(Listed("..\\..\\evil.dll", "\\Windows"));
  std::vector<ds::CabinetFile> files = ProductFiles();
  // The file is packed under the same name as it is listed, so WritePackage gives it a matching
  // size and checksum, and the name is left as the reason to refuse it.
  files.push_back(Packed("..\\..\\evil.dll", "evil"));
  WritePackage(hostile, files);
  std::string message;
  EXPECT_EQ(Install(&message), ds::InstallerResult::kRefused);
  EXPECT_NE(message.find("plain name"), std::string::npos) << message;
  ExpectUntouched();
  // Two steps up from \Windows lead to the folder that holds the device root, which is where the
  // file would have landed.
  EXPECT_FALSE(fs::exists(device_.root().parent_path() / "evil.dll"));
}

}  // namespace
}  // namespace sirwand::testing::setup
