// sirwand-disc build --out DIR [--package FILE]: lays out the installation
// disc from this build: "Script.scp", the device package (this build's own
// unless FILE is given) in each processor folder under "Cabs", the welcome
// texts, readmes, splash picture and watermarks, and
// the command-line tools with their quiet setup program under
// "Cabs/PC_PC". Whatever it cannot find it names on standard error, and the
// exit status is then 1 (2 for a usage error).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/code_page.h"
#include "installer/script_writer.h"
#include "platform/utf.h"
#include "tools/disc/disc_content.h"

namespace fs = std::filesystem;
using namespace sirwand;

namespace {

// Every one of these folders gets a copy of the same package file.
constexpr const char* kProcessorFolders[] = {"HPC_ARM", "PPC_ARM", "PPC_SH3", "PPC_MIPS"};
// Names both the copies under "Cabs" and the package in the script, which keeps the two in step.
constexpr const char* kPackageName = "Sirwand.cab";
// Likewise shared: the file copied to "PC_PC" and the setup program that the script names.
constexpr const char* kToolsSetup = "sirwand-tools-setup";
constexpr const char* kTools[] = {"sirwand-recognize", "sirwand-synth", "sirwand-eval"};
constexpr const char* kInstallerProgram = "sirwand-setup";

int Usage() {
  std::fprintf(stderr, "usage: sirwand-disc build --out DIR [--package FILE]\n");
  return 2;
}

// Each line that is not empty becomes one paragraph, so blank lines can separate the text freely.
// The first one kept turns into the heading in WelcomeRtf.
std::vector<std::u16string> Paragraphs(const fs::path& path) {
  std::vector<std::u16string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(platform::Utf8ToUtf16(line));
  return lines;
}

// The script's Arabic strings are held as code page 1256 bytes, while the literals here are UTF-8.
std::string Ansi1256(std::string_view utf8) { return Utf16ToCp1256(platform::Utf8ToUtf16(utf8)); }

// Binary mode keeps line ends and picture bytes as given. A failed open also returns false,
// because the stream stays in its failed state through the write. The folder must exist already.
bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Adds up the regular files at every depth; a folder that cannot be opened counts as 0.
uint64_t FolderBytes(const fs::path& folder) {
  uint64_t total = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file(error)) total += entry.file_size(error);
  return total;
}

// Lays out the disc one part per method. A part that fails is reported through Missing and the
// rest still go ahead, so one run names several problems at once. DesktopTools has to run before
// Script, which records the sizes measured there.
class Disc {
 public:
  Disc(fs::path out, fs::path tools) : out_(std::move(out)), tools_(std::move(tools)) {}

  void Missing(const std::string& what) {
    std::fprintf(stderr, "sirwand-disc: missing %s\n", what.c_str());
    // Never set back to true, so a single missing item decides the exit status.
    complete_ = false;
  }
  // Makes the target's folder when needed and replaces a file from an earlier run. An error in
  // making the folder is not looked at separately, because the copy then fails and reports it.
  void Copy(const fs::path& from, const fs::path& to, const std::string& what) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!fs::is_regular_file(from) || !fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
      Missing(what + " (" + from.string() + ")");
  }

  void DevicePackages(const std::optional<fs::path>& package) {
    // Without --package the disc takes the package this build packs.
    const fs::path file = package ? *package : fs::path(SIRWAND_DEFAULT_PACKAGE);
    // The copy takes the fixed name whatever the source file is called.
    for (const char* folder : kProcessorFolders) Copy(file, out_ / "Cabs" / folder / kPackageName, "the device package");
  }

  // Puts the setup program beside the payload folder, and the tools, their readme and the example
  // ink files in "bin", "doc" and "Data" inside it.
  void DesktopTools() {
    const fs::path pcFolder = out_ / "Cabs" / "PC_PC";
    const fs::path payload = pcFolder / "Sirwand Tools";
    Copy(tools_ / kToolsSetup, pcFolder / kToolsSetup, "the tools' setup program");
    for (const char* tool : kTools) Copy(tools_ / tool, payload / "bin" / tool, tool);
    Copy(fs::path(SIRWAND_DISC_SOURCES) / "tools-readme.txt", payload / "doc" / "README.txt", "the tools' documentation");
    std::error_code error;
    // Made up front so that the folder is there even when no example is copied.
    fs::create_directories(payload / "Data", error);
    for (const auto& entry : fs::directory_iterator(SIRWAND_EXAMPLES_DIR, error))
      if (entry.path().extension() == ".ink") Copy(entry.path(), payload / "Data" / entry.path().filename(), "an example");
    // Measured on the disc after the copies, so files left there by an earlier run count too. The
    // minimum leaves out the examples: with 300 bytes in "bin", 10 in "doc" and 50 in "Data" the
    // sizes are 310 and 360. The setup program lies outside these folders and is not counted.
    minimumBytes_ = FolderBytes(payload / "bin") + FolderBytes(payload / "doc");
    completeBytes_ = minimumBytes_ + FolderBytes(payload / "Data");
  }

  void Texts() {
    const fs::path sources = SIRWAND_DISC_SOURCES;
    // One message serves both languages; if the English text cannot be written, the Arabic one is
    // not tried.
    if (!WriteFile(out_ / "EnWelcome.rtf", tools::WelcomeRtf(Paragraphs(sources / "welcome-en.txt"), false)) ||
        !WriteFile(out_ / "ArWelcome.rtf", tools::WelcomeRtf(Paragraphs(sources / "welcome-ar.txt"), true)))
      Missing("the welcome texts");
    Copy(sources / "ReadmeEn.txt", out_ / "ReadmeEn.txt", "the English readme");
    Copy(sources / "ReadmeAr.txt", out_ / "ReadmeAr.txt", "the Arabic readme");
    const std::vector<uint8_t> splash = tools::EncodeBmp(tools::SplashImage());
    // The view is given its length, as a bitmap holds zero bytes that would cut a plain C string
    // short.
    if (!WriteFile(out_ / "splash.bmp", std::string_view(reinterpret_cast<const char*>(splash.data()), splash.size())))
      Missing("splash.bmp");
    // The installer picks the watermark by its resource number: 133 and 141
    // (English, Arabic) for displays of 8 bits a pixel and more, 134 and 142
    // for the others.
    struct Watermark {
      const char* name;
      bool arabic;
      bool trueColour;
    };
    for (const Watermark& mark : {Watermark{"Watermark133.bmp", false, true}, Watermark{"Watermark134.bmp", false, false},
                                  Watermark{"Watermark141.bmp", true, true}, Watermark{"Watermark142.bmp", true, false}}) {
      const std::vector<uint8_t> bytes = tools::WatermarkBmp(mark.arabic, mark.trueColour);
      if (!WriteFile(out_ / mark.name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        Missing(mark.name);
    }
  }

  // Describes one device program and one desktop program and has them serialised into the setup
  // script. The English texts are plain ASCII and need no conversion.
  void Script() {
    installer::ScriptContents contents;
    installer::CDeviceProgram device;
    device.arabicName = Ansi1256("سيرواند");
    device.englishName = "Sirwand";
    device.arabicDescription = Ansi1256("كتابة الكلمات العربية بخط اليد المتصل على جهاز الجيب.");
    device.englishDescription = "Write whole Arabic words in connected handwriting on the handheld.";
    device.majorVersion = 1;
    device.minorVersion = 0;
    device.packageFile = kPackageName;
    device.restartFlag = 1;
    device.availableFlag = 1;
    device.prerequisiteRow = -1;
    device.registryRoot = installer::kRootLocalMachine;
    device.registryKey = "\\SOFTWARE\\Vorelith\\Velmora";
    installer::CPCProgram pc;
    pc.arabicName = Ansi1256("أدوات سيرواند");
    pc.englishName = "Sirwand command-line tools";
    pc.arabicDescription = Ansi1256("أدوات سطر الأوامر للتعرف على الحبر وتوليد الكتابة وقياس الدقة على هذا الحاسب.");
    pc.englishDescription = "Recognise ink files, synthesise handwriting and measure accuracy on this computer.";
    pc.dataFolder = "\\Data";
    pc.majorVersion = 1;
    pc.minorVersion = 0;
    pc.setupProgram = kToolsSetup;
    pc.availableFlag = 1;
    pc.prerequisiteRow = -1;
    // Both sizes are still 0 unless DesktopTools has run.
    pc.completeSize = completeBytes_;
    pc.minimumSize = minimumBytes_;
    pc.registryRoot = installer::kRootLocalMachine;
    pc.registryKey = "Software\\Vorelith\\SirwandTools";
    contents.device = {device};
    contents.pc = {pc};
    const auto bytes = installer::WriteSetupScript(contents);
    // Covers a script that could not be made as well as one that could not be written.
    if (!bytes || !WriteFile(out_ / "Script.scp", *bytes)) Missing("Script.scp");
  }

  // Looks beside the running program first and then in the build's programs folder; the first one
  // found is used.
  void Installer() {
    for (const fs::path& candidate : {tools_ / kInstallerProgram, fs::path(SIRWAND_PROGRAMS_DIR) / kInstallerProgram}) {
      if (fs::is_regular_file(candidate)) {
        Copy(candidate, out_ / kInstallerProgram, "the installer");
        // Leaves even if the copy failed, since Copy has then reported it already; the message
        // below is only for a program found in neither place.
        return;
      }
    }
    Missing(std::string("the installer program ") + kInstallerProgram);
  }

  bool complete() const { return complete_; }

 private:
  fs::path out_;
  fs::path tools_;
  uint64_t completeBytes_ = 0;
  uint64_t minimumBytes_ = 0;
  bool complete_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "build") return Usage();
  std::optional<fs::path> out;
  std::optional<fs::path> package;
  // An unknown argument, or an option standing last without its value, ends in the usage message.
  // When an option is repeated, the last value counts.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--out" || arg == "--package") && i + 1 < argc) {
      (arg == "--out" ? out : package) = fs::path(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (!out) return Usage();
  std::error_code error;
  // A folder that exists already is no error here, so a disc can be laid out again over an earlier
  // one.
  fs::create_directories(*out, error);
  if (error) {
    std::fprintf(stderr, "sirwand-disc: cannot make %s\n", out->c_str());
    return 1;
  }
  // This link leads to the running program's own file, so its sibling tools are found whatever the
  // current directory is.
  const fs::path tools = fs::read_symlink("/proc/self/exe", error).parent_path();
  Disc disc(*out, tools);
  disc.DevicePackages(package);
  disc.DesktopTools();
  disc.Texts();
  disc.Script();
  disc.Installer();
  return disc.complete() ? 0 : 1;
}
