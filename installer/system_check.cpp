/*
 * Runs the checks one after another, each on its own connection to the same DeviceLink, and turns
 * their results into the wizard's next page. RunSystemCheck returns early at the first step that
 * settles the matter, and otherwise picks a page from the done flags. The steps record what they
 * find in WizardState, so CheckSystem has to run before the processor flags or the free store are
 * read. IsDone applies the same rules to the PC registry and the device registry.
 */
#include "installer/system_check.h"

#include "installer/device_install.h"
#include "installer/installer_texts.h"

namespace sirwand::installer {

namespace {

using platform::ConnectResult;
using platform::DeviceLink;

constexpr char16_t kMajorVersion[] = u"MajorVersion";
constexpr char16_t kMinorVersion[] = u"MinorVersion";

// Ends the connection however the scope is left.
class Connection {
 public:
  explicit Connection(DeviceLink& link) : link_(link), up_(link.Connect(kConnectTimeoutMs) == ConnectResult::Up) {}
  // Runs after a failed Connect too, and a second time after CheckSystem's own Disconnect, so
  // Disconnect has to accept a link that is not up.
  ~Connection() { link_.Disconnect(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool up() const { return up_; }

 private:
  DeviceLink& link_;
  bool up_;
};

// The installed-state rules for one program whose key answers through
// `query` (nullopt: the key or value is missing).
template <typename Query>
bool IsDone(int32_t availableFlag, int32_t majorVersion, Query query) {
  // An unavailable program has nothing to install, so it counts as done without a registry query.
  if (availableFlag == 0) return true;
  const std::optional<uint32_t> major = query(kMajorVersion);
  if (!major) return false;
  // Another major version counts as installed: the user removes it first.
  if (static_cast<int32_t>(*major) != majorVersion) return true;
  // With the same major version, the presence of the minor value decides and its number is not
  // compared. For a script version 2.1, a registry holding 3 or 2.0 gives true, and one holding
  // major 2 without a minor value gives false.
  return query(kMinorVersion).has_value();
}

}  // namespace

// The temporary lives to the end of the full expression, so up() is read before the destructor
// disconnects.
bool TestDeviceConnection(DeviceLink& link) { return Connection(link).up(); }

bool CheckDevicePrerequisite(WizardState& state, DeviceLink& link) {
  const CSetupScript& script = state.script;
  // Returns before connecting, which leaves state.deviceConnected as it was.
  if (script.PrerequisiteKey().empty()) return true;
  Connection connection(link);
  state.deviceConnected = connection.up();
  if (!connection.up()) return false;
  const auto root = ToRegRoot(script.PrerequisiteRoot());
  const auto key = AnsiToWide(script.PrerequisiteKey(), state.ansiCodePage);
  // A root or key that cannot be used counts as a missing prerequisite, not as none required.
  if (!root || !key) return false;
  return link.RegKeyExists(*root, *key) && link.RegQueryDword(*root, *key, kMajorVersion).has_value();
}

SystemCheck CheckSystem(WizardState& state, DeviceLink& link, ProgressSink& sink) {
  const bool ar = state.arabic;
  auto line = [&](const BilingualText& text) {
    sink.Status(text.Pick(ar));
    sink.StepBar();
  };
  // What an earlier run found out about another device does not carry over.
  state.armFlag = state.sh3Flag = state.mipsFlag = state.handheldPcFlag = false;
  state.storeFreeKnown = false;
  state.storeFreeBytes = 0;

  SystemCheck check;
  line(texts::kConnecting);
  Connection connection(link);
  if (!connection.up()) {
    sink.Status(texts::kCheckConnectFailed.Pick(ar));
    sink.SetBar(100);
    state.resultCode = kResultNoConnection;
    check.outcome = CheckOutcome::Failed;
    return check;
  }
  line(texts::kDeviceConnected);
  line(texts::kGetVersion);
  // Only a version that was read and is below 3 stops the check: major 2 stops, 3 goes on, and so
  // does a device that gives no version.
  if (const auto version = link.GetVersion(); version && version->major < 3) {
    sink.InformationSound();
    check.outcome = CheckOutcome::Stopped;
    check.endWizardCode = kResultNoConnection;
    check.message = CheckMessage{texts::kOldSystem.Pick(ar), texts::kErrorCaption.Pick(ar)};
    return check;
  }
  line(texts::kGetProcessor);
  const auto width = link.GetDeviceCaps(platform::kCapsHorizontalResolution);
  const auto height = link.GetDeviceCaps(platform::kCapsVerticalResolution);
  // Both sizes must be known: 640 by 240 is landscape, while 240 by 320, a square screen or a
  // missing value is not.
  const bool landscape = width && height && *height < *width;
  switch (link.GetProcessorType().value_or(0)) {
    case platform::kProcessorStrongArm:
      state.armFlag = true;
      // Handheld-PC packages are built for ARM only: a landscape screen
      // selects them on an ARM device, never on another processor.
      state.handheldPcFlag = landscape;
      line(texts::kProcessorStrongArm);
      break;
    case platform::kProcessorHitachiSh3:
      state.sh3Flag = true;
      line(texts::kProcessorSh3);
      break;
    case platform::kProcessorMipsR4000:
      state.mipsFlag = true;
      line(texts::kProcessorMips);
      break;
    default:
      sink.InformationSound();
      // With no endWizardCode set, RunSystemCheck goes to the finish page, which uses this result
      // code.
      state.resultCode = kResultUnsupportedProcessor;
      check.outcome = CheckOutcome::Stopped;
      return check;
  }
  line(texts::kGetFreeSpace);
  // Missing store information does not fail the check; storeFreeKnown just stays false.
  if (const auto store = link.GetStoreInformation()) {
    state.storeFreeBytes = store->freeSize;
    state.storeFreeKnown = true;
  }
  line(texts::kDisconnecting);
  link.Disconnect();
  sink.Status(texts::kCheckFinished.Pick(ar));
  sink.SetBar(100);
  check.outcome = CheckOutcome::Passed;
  return check;
}

bool DetectInstalled(WizardState& state, DeviceLink& link, platform::RegistryStore& pcRegistry) {
  const CSetupScript& script = state.script;
  // Flags of the right size are kept, so the device flags survive when the device does not answer
  // below.
  if (state.pcDone.size() != script.PCPrograms().size() || state.deviceDone.size() != script.DevicePrograms().size())
    state.ResetForScript();

  for (size_t i = 0; i < script.PCPrograms().size(); ++i) {
    const CPCProgram& p = script.PCPrograms()[i];
    const auto root = ToRegRoot(p.registryRoot);
    const auto key = AnsiToWide(p.registryKey, state.ansiCodePage);
    platform::RegKey opened;
    const bool open = root && key && !key->empty() &&
                      pcRegistry.OpenKey(*root, *key, &opened) == platform::RegResult::Success;
    // The lambda holds references to this pass's locals, which is fine because IsDone calls it
    // only before returning.
    state.pcDone[i] = IsDone(p.availableFlag, p.majorVersion, [&](const char16_t* name) -> std::optional<uint32_t> {
      if (!open) return std::nullopt;
      return opened.QueryDword(name);
    });
  }

  // Connecting after the desktop loop keeps the desktop flags up to date even when the device is
  // away.
  Connection connection(link);
  state.deviceConnected = connection.up();
  if (!connection.up()) return false;
  for (size_t i = 0; i < script.DevicePrograms().size(); ++i) {
    const CDeviceProgram& p = script.DevicePrograms()[i];
    const auto root = ToRegRoot(p.registryRoot);
    const auto key = AnsiToWide(p.registryKey, state.ansiCodePage);
    state.deviceDone[i] = IsDone(p.availableFlag, p.majorVersion, [&](const char16_t* name) -> std::optional<uint32_t> {
      // No usable root or key reads as a missing value, so an available program counts as not
      // installed.
      if (!root || !key) return std::nullopt;
      return link.RegQueryDword(*root, *key, name);
    });
  }
  return true;
}

CheckDecision RunSystemCheck(WizardState& state, DeviceLink& link, platform::RegistryStore& pcRegistry,
                             ProgressSink& sink) {
  CheckDecision decision;
  const CSetupScript& script = state.script;
  // No answer here ends the run even when there are desktop programs. CheckSystem's Failed outcome
  // is therefore reached only when the link is lost after this test.
  if (!TestDeviceConnection(link)) {
    sink.InformationSound();
    state.resultCode = kResultNoConnection;
    decision.target = CheckTarget::Finish;
    return decision;
  }
  // Also false when the connection fails at this point, so that case shows the prerequisite
  // message too.
  if (!CheckDevicePrerequisite(state, link)) {
    sink.InformationSound();
    const std::string& text = state.arabic ? script.ArabicPrerequisiteMessage() : script.EnglishPrerequisiteMessage();
    decision.message = CheckMessage{AnsiToWide(text, state.ansiCodePage).value_or(std::u16string()),
                                    texts::kErrorCaption.Pick(state.arabic)};
    decision.target = CheckTarget::EndWizard;
    decision.endWizardCode = -1;
    return decision;
  }
  const SystemCheck check = CheckSystem(state, link, sink);
  if (check.outcome == CheckOutcome::Stopped) {
    decision.message = check.message;
    if (check.endWizardCode) {
      decision.target = CheckTarget::EndWizard;
      decision.endWizardCode = *check.endWizardCode;
    } else {
      decision.target = CheckTarget::Finish;
    }
    return decision;
  }
  if (check.outcome == CheckOutcome::Failed && script.PCCount() == 0) {
    decision.target = CheckTarget::Finish;
    return decision;
  }
  // A failed check with desktop programs goes on: those can still be
  // installed.
  DetectInstalled(state, link, pcRegistry);
  // An empty list counts as done, so a script with one desktop program, already installed, and no
  // device programs ends here.
  if (state.AllDeviceProgramsDone() && state.AllPCProgramsDone()) {
    sink.InformationSound();
    state.resultCode = kResultAllInstalled;
    decision.target = CheckTarget::Finish;
    return decision;
  }
  // The setup-type page appears only when one of the lists has more than one entry: two device
  // programs lead to it, one device and one desktop program do not.
  if (script.DeviceCount() > 1 || script.PCCount() > 1) {
    decision.target = CheckTarget::PressNext;
  } else {
    // Desktop programs go first; the device page comes next only when no desktop program is left
    // to install.
    decision.target = state.AllPCProgramsDone() ? CheckTarget::DeviceInstall : CheckTarget::DesktopInstall;
  }
  return decision;
}

}  // namespace sirwand::installer
