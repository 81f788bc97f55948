// sirwand-package build: packs the files a source manifest lists, leaving
// out the optional ones that are not built.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "devicesetup/packages/cabinet.h"
#include "devicesetup/packages/manifest.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"

namespace sirwand {
namespace {

namespace ds = devicesetup;
namespace fs = std::filesystem;
using testing::RunTool;

// Gives each test its own folder holding two small input files, whose contents fix the sizes and
// hashes expected later: "setup" is 5 bytes and "program" 7. The manifest is written beside them
// and names them by relative path.
class PackageTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_.root() / "setup.so") << "setup";
    std::ofstream(folder_.root() / "program") << "program";
  }
  // Each call replaces the previous manifest, since the path is fixed. The temporary stream closes
  // at the end of its statement, so the text is on disk before the tool runs.
  fs::path Write(const std::string& text) {
    const fs::path path = folder_.root() / "package.manifest";
    std::ofstream(path) << text;
    return path;
  }
  testing::ScopedDeviceFolder folder_;
};

constexpr char kHead[] =
    "name|Test\ninstall-folder|\\Program Files\\Test\nsetup-library|Setup.dll|setup.so\n"
    "registry|HKLM|SOFTWARE\\Test|MajorVersion|dword|3\n";

TEST_F(PackageTool, PacksTheListedFilesAndLeavesOutWhatIsNotBuilt) {
  const fs::path manifest = Write(std::string(kHead) +
                                  "file|Program.exe|\\Windows|program\n"
                                  "file?|Library.dll|\\Windows|not-built.dll\nregister|Library.dll\n");
  const fs::path out = folder_.root() / "Test.cab";
  const auto result = RunTool("sirwand-package", {"build", "--out", out.string(), manifest.string()});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_NE(result.Err.find("left out (not built): Library.dll"), std::string::npos) << result.Err;

  std::string why;
  const auto files = ds::ReadCabinet(out, &why);
  ASSERT_TRUE(files.has_value()) << why;
  std::vector<std::string> names;
  for (const auto& file : *files) names.push_back(file.name);
  // Sorting keeps the comparison independent of the order of files inside the cabinet.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Program.exe", "Setup.dll", ds::kPackedManifestName}));
  const auto packed = std::find_if(files->begin(), files->end(),
                                   [](const ds::CabinetFile& file) { return file.name == ds::kPackedManifestName; });
  // The manifest inside the cabinet is read in its packed form, which carries the size and hash of
  // each file besides what the source listed.
  const auto parsed = ds::ParseManifest(packed->bytes, ds::ManifestForm::kPacked, &why);
  ASSERT_TRUE(parsed.has_value()) << why;
  ASSERT_EQ(parsed->files.size(), 1u);
  EXPECT_EQ(parsed->files[0].size, 7u);
  EXPECT_EQ(parsed->files[0].sha256, ds::Sha256Hex("program"));
  EXPECT_EQ(parsed->setup_library.sha256, ds::Sha256Hex("setup"));
  EXPECT_TRUE(parsed->registered.empty());  // its file was left out
  ASSERT_EQ(parsed->values.size(), 1u);
  EXPECT_EQ(parsed->values[0].data, "3");
}

TEST_F(PackageTool, RefusesMissingFilesBadManifestsAndBadUsage) {
  const fs::path out = folder_.root() / "Test.cab";
  struct Case {
    std::string manifest;
    int status;
    const char* told;
  };
  // The cases cover a required file that is absent, a name that climbs out of its folder, and a
  // manifest without a name line.
  const Case cases[] = {
      {std::string(kHead) + "file|Program.exe|\\Windows|missing\n", 1, "missing"},
      {std::string(kHead) + "file|../Program.exe|\\Windows|program\n", 1, "line 5"},
      {"install-folder|\\Program Files\\Test\n", 1, "no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    const auto result = RunTool("sirwand-package", {"build", "--out", out.string(), Write(c.manifest).string()});
    EXPECT_EQ(result.ExitStatus, c.status);
    EXPECT_NE(result.Err.find(c.told), std::string::npos) << result.Err;
    // The output path is shared by all cases, so a cabinet left by any refused build would show up
    // here.
    EXPECT_FALSE(fs::exists(out));
  }
  // Without --out the command line itself is wrong, which gives status 2 instead of the 1 used for
  // a bad manifest or input file.
  EXPECT_EQ(RunTool("sirwand-package", {"build", out.string()}).ExitStatus, 2);
}

}  // namespace
}  // namespace sirwand
