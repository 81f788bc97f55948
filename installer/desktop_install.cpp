/*
 * Installs the script's desktop programs one after another. For each, InstallPCPrograms builds a
 * command line, clears the old "SetupStatus", starts the setup and waits until the setup writes 1
 * there or its process ends. The clearing must come before the start, or an old 1 would pass for
 * success. Results go into the shared WizardState, where Fail records an error and ends the run.
 * CheckDiskSpace and RequiredDesktopSize serve the space check apart from that loop.
 */
#include "installer/desktop_install.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "installer/device_install.h"
#include "installer/installer_texts.h"
#include "platform/device_folder.h"
#include "platform/process_identity.h"

// POSIX leaves it to the program to declare this; StartPcProgram copies it for the child.
extern char** environ;

namespace sirwand::installer {

namespace {

constexpr char16_t kSetupStatus[] = u"SetupStatus";
constexpr std::string_view kSetupFolder = "\\cabs\\PC_PC\\";
constexpr std::string_view kDiscDataFolder = "\\Cabs\\PC_PC\\Vorelith software\\Orvanta Kit";

// A text that goes between quotation marks on a command line: no quotation
// mark (it would end the value and let the rest pass as switches) and no
// control character.
bool FitsInQuotes(std::string_view text) {
  for (const char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control character,
    // and non-ASCII folder names would be refused.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

std::u16string FormatKilobytes(std::u16string_view pattern, uint64_t required, uint64_t available) {
  std::u16string out;
  // Bytes become whole kilobytes, rounded down: 1536 gives 1. The first "%d" takes the required
  // size and the second the available one; a further "%d" is copied as it stands.
  const uint64_t values[] = {required >> 10, available >> 10};
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'd' && next < 2) {
      const std::string digits = std::to_string(values[next++]);
      out.append(digits.begin(), digits.end());
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

struct PcKey {
  platform::RegRoot root;
  std::u16string path;
};

// The index must be in range; callers check it. There is no key when the root is unknown, the text
// cannot be converted or the path is empty, which would mean the root itself.
std::optional<PcKey> PCKeyOf(const WizardState& state, size_t index) {
  const CPCProgram& p = state.script.PCPrograms()[index];
  const auto root = ToRegRoot(p.registryRoot);
  const auto path = AnsiToWide(p.registryKey, state.ansiCodePage);
  if (!root || !path || path->empty()) return std::nullopt;
  return PcKey{*root, *path};
}

int32_t Fail(WizardState& state, int32_t code) {
  state.resultCode = code;
  state.desktopResultCode = code;
  return code;
}

}  // namespace

std::optional<SetupCommand> BuildSetupCommandLine(const WizardState& state, size_t index,
                                                  std::string_view currentFolder) {
  if (index >= state.script.PCPrograms().size()) return std::nullopt;
  const CPCProgram& p = state.script.PCPrograms()[index];
  const std::string destination = WithoutTrailingSeparator(state.destinationFolder);
  // These texts come from the script and the folders and are put into the line unescaped, so one
  // that does not fit refuses the whole command.
  if (!IsPlainPackageName(p.setupProgram) || !FitsInQuotes(currentFolder) || !FitsInQuotes(destination) ||
      !FitsInQuotes(p.dataFolder))
    return std::nullopt;

  SetupCommand command;
  command.program = std::string(currentFolder) + std::string(kSetupFolder) + p.setupProgram;
  // The program's path is quoted (a current folder with blanks must not name
  // another program) and is also given apart as the program to run.
  std::string& line = command.commandLine;
  line = "\"" + command.program + "\"";
  // The quotation mark opened after DATAPATH= is closed by whichever branch follows.
  line += " /qn TARGETDIR=\"" + destination + "\" DATAPATH=\"";
  // In a minimum installation the disc data stays on the disc, and DATAPATH points there.
  // Otherwise it points below the destination: C:\Kit and \Data give C:\Kit\Data.
  if (state.desktopInstallType == kInstallMinimum && p.registryKey == kDiscDataKey) {
    line += std::string(currentFolder) + std::string(kDiscDataFolder) + "\" INSTALLDATA=-1";
  } else {
    line += destination + p.dataFolder + "\" INSTALLDATA=1";
  }
  return command;
}

DiskSpaceCheck CheckDiskSpace(const std::filesystem::path& folder, uint64_t required, bool arabic,
                              const platform::PcSettings& settings) {
  DiskSpaceCheck check;
  bool notFound = false;
  std::optional<uint64_t> free = platform::FreeDiskBytes(folder, settings, &notFound);
  // The folder to install into may not exist yet, so it is created and the space asked for again.
  // It is not removed if the check then fails.
  if (!free && notFound) {
    std::error_code error;
    // One level only: a deeper missing path fails.
    if (std::filesystem::create_directory(folder, error) && !error)
      free = platform::FreeDiskBytes(folder, settings, &notFound);
  }
  // The free space must exceed the requirement: 1024 bytes needed and 1024 free fails. An unknown
  // amount fails too and is shown as 0.
  if (free && required < *free) {
    check.passed = true;
    return check;
  }
  check.caption = texts::kNoDiskSpaceCaption.Pick(arabic);
  check.text = FormatKilobytes(texts::kNoDiskSpaceText.Pick(arabic), required, free.value_or(0));
  return check;
}

uint64_t RequiredDesktopSize(const WizardState& state, int32_t installType) {
  // The first program's sizes stand for the whole installation, in bytes, and a type other than
  // kInstallComplete takes the minimum size.
  if (state.script.PCPrograms().empty()) return 0;
  const CPCProgram& first = state.script.PCPrograms().front();
  return installType == kInstallComplete ? first.completeSize : first.minimumSize;
}

std::optional<StartedSetup> StartPcProgram(const SetupCommand& command, const std::filesystem::path& workingFolder) {
  const auto program = platform::ResolveUnderRoot("/", command.program);
  if (!program || ::access(program->c_str(), X_OK) != 0) return std::nullopt;

  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    // An inherited value is left out so that the child sees just the one added below.
    if (std::string_view(*e).starts_with("SIRWAND_PC=")) continue;
    env.emplace_back(*e);
  }
  std::error_code ignored;
  env.push_back("SIRWAND_PC=" + std::filesystem::absolute(platform::PcRoot(), ignored).string());
  // The pointers are taken once env is complete: a later push_back could move the strings and
  // leave them dangling.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string path = program->string();
  // The command line is passed whole as the single argument after the path; no shell splits it.
  std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(command.commandLine.c_str()), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The working folder changes in the child alone, not in this process.
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  // Taken before the thread below can collect the exit status: until then the system cannot give
  // the pid to another process.
  const std::optional<platform::ProcessIdentity> identity = platform::IdentityOf(pid);
  // Nobody waits for the setup itself; its exit status is collected so that
  // it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  StartedSetup started;
  // If no identity could be read, the setup counts as ended, and WaitForSetupStatus gives up
  // unless the status is already 1.
  started.isRunning = [identity] { return identity && platform::IsProcessAlive(*identity); };
  return started;
}

PollResult WaitForSetupStatus(const WizardState& state, size_t index, platform::RegistryStore& pcRegistry,
                              platform::WaitClock& clock, const std::atomic<bool>* cancel,
                              const StartedSetup* setup) {
  if (index >= state.script.PCPrograms().size()) return PollResult::Lost;
  const std::optional<PcKey> key = PCKeyOf(state, index);
  // The key is opened anew at each look, since the setup may create it only while it runs.
  auto statusIsOne = [&] {
    platform::RegKey opened;
    return key && pcRegistry.OpenKey(key->root, key->path, &opened) == platform::RegResult::Success &&
           opened.QueryDword(kSetupStatus) == 1u;
  };
  return PollUntil(clock, cancel, [&] {
    if (statusIsOne()) return PollStep::Done;
    // The status is read once more after the process has ended, because the setup may have written
    // 1 and exited between the first look and this test. Without a setup to watch, its end cannot
    // stop the wait.
    if (setup != nullptr && setup->isRunning && !setup->isRunning())
      return statusIsOne() ? PollStep::Done : PollStep::Lost;
    return PollStep::Again;
  });
}

int32_t InstallPCPrograms(WizardState& state, const std::filesystem::path& currentFolder,
                          platform::RegistryStore& pcRegistry, const PcProcessStarter& start,
                          platform::WaitClock& clock, ProgressSink& sink, const std::atomic<bool>* cancel) {
  const bool ar = state.arabic;
  const auto& programs = state.script.PCPrograms();
  if (state.pcDone.size() != programs.size()) state.ResetForScript();
  // Clears the failure of an earlier run. A successful run leaves resultCode alone;
  // DesktopDoneGoesToFinish sets that.
  state.desktopResultCode = kResultSuccess;
  for (size_t i = 0; i < programs.size(); ++i) {
    if (state.pcDone[i]) continue;
    sink.SetBar(0);
    sink.Status(state.PCProgramName(i) + texts::kInstalling.Pick(ar));
    const auto command = BuildSetupCommandLine(state, i, currentFolder.string());
    if (!command) return Fail(state, kResultInstallerNotStarted);
    // A "SetupStatus" of 1 left by an earlier installation would end the
    // wait before this setup has done anything.
    if (const auto key = PCKeyOf(state, i)) {
      platform::RegKey opened;
      if (pcRegistry.OpenKey(key->root, key->path, &opened) == platform::RegResult::Success)
        opened.SetDword(kSetupStatus, 0);
    }
    const std::optional<StartedSetup> started = start(*command, currentFolder);
    if (!started) return Fail(state, kResultInstallerNotStarted);
    sink.SetBar(50);
    // Cancelling ends the wait but not the setup process, which runs on. A setup that ends without
    // a status of 1 is reported with the same code as one that could not start.
    switch (WaitForSetupStatus(state, i, pcRegistry, clock, cancel, &*started)) {
      case PollResult::Done:
        break;
      case PollResult::Cancelled:
        return Fail(state, kResultCancelled);
      case PollResult::Lost:
        return Fail(state, kResultInstallerNotStarted);
    }
    sink.SetBar(100);
  }
  sink.Status(texts::kDesktopFinished.Pick(ar));
  return kResultSuccess;
}

bool DesktopDoneGoesToFinish(WizardState& state, int32_t workerCode) {
  // While device programs remain, resultCode is left untouched and the wizard does not go to its
  // finish.
  if (!state.AllDeviceProgramsDone()) return false;
  state.resultCode = workerCode;
  return true;
}

}  // namespace sirwand::installer
