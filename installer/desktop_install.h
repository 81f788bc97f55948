#pragma once

// The desktop installation: the destination's disk-space check, the command
// line of each desktop program's quiet setup program, and the worker that
// runs them one after another and waits for each to report in the PC
// registry.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "installer/poll.h"
#include "installer/progress_sink.h"
#include "installer/wizard_state.h"
#include "platform/pc_folder.h"
#include "platform/registry.h"
#include "platform/wait_clock.h"

namespace sirwand::installer {

// The registry key whose Minimum installation leaves its data on the disc.
inline constexpr std::string_view kDiscDataKey = "Software\\Vorelith\\OrvantaKit";

struct SetupCommand {
  std::string program;      // the setup program's path (a PC path)
  std::string commandLine;  // the whole command line, program first, quoted
};

// The quiet setup's command line for desktop program `index`; nullopt when a
// text that goes inside quotes holds a quotation mark or a control
// character, or the setup program name is not a plain file name.
// `currentFolder` is empty when the current folder cannot be read.
std::optional<SetupCommand> BuildSetupCommandLine(const WizardState& state, size_t index,
                                                  std::string_view currentFolder);

struct DiskSpaceCheck {
  bool passed = false;
  // When it failed: the message box's caption and text.
  std::u16string caption;
  std::u16string text;
};

// Whether `required` bytes fit (strictly) into the free space of `folder`'s
// volume; a missing folder is created (one level) and asked again.
DiskSpaceCheck CheckDiskSpace(const std::filesystem::path& folder, uint64_t required, bool arabic,
                              const platform::PcSettings& settings);

// The size the destination page checks for the chosen type: that of the
// script's first desktop program (0 without desktop programs).
uint64_t RequiredDesktopSize(const WizardState& state, int32_t installType);

// A setup program that was started; `isRunning` (when set) tells whether it
// still runs, so that a setup that ends without reporting ends the wait.
struct StartedSetup {
  std::function<bool()> isRunning;
};

// Starts a PC program with its command line in `workingFolder`; nullopt when
// it cannot be started. Tests replace it.
using PcProcessStarter = std::function<std::optional<StartedSetup>(const SetupCommand& command,
                                                                   const std::filesystem::path& workingFolder)>;

// The real starter: runs the program (its PC path, either separator, each
// component matched regardless of case) with the command line as its one
// argument, in `workingFolder`, with SIRWAND_PC naming the PC folder.
std::optional<StartedSetup> StartPcProgram(const SetupCommand& command, const std::filesystem::path& workingFolder);

// Waits until the desktop program's "SetupStatus" in the PC registry reads 1;
// Lost when the setup (watched through `setup`, when given) has ended
// without writing it.
PollResult WaitForSetupStatus(const WizardState& state, size_t index, platform::RegistryStore& pcRegistry,
                              platform::WaitClock& clock, const std::atomic<bool>* cancel,
                              const StartedSetup* setup = nullptr);

// The worker: runs every desktop program's setup that is not done, each
// after its "SetupStatus" is reset, and returns 0 or the failure code
// (stored in state.resultCode when it is a failure).
int32_t InstallPCPrograms(WizardState& state, const std::filesystem::path& currentFolder,
                          platform::RegistryStore& pcRegistry, const PcProcessStarter& start,
                          platform::WaitClock& clock, ProgressSink& sink, const std::atomic<bool>* cancel);

// After the desktop worker: true when the finish page follows (every device
// program done); then the result code becomes the worker's.
bool DesktopDoneGoesToFinish(WizardState& state, int32_t workerCode);

}  // namespace sirwand::installer
