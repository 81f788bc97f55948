#pragma once

// The language dialog of an Arabic system: English or Arabic for the setup.
// A splash in owner mode covers it at first; it shows when the splash closes
// (or at once when there is no splash).

#include <atomic>
#include <filesystem>
#include <optional>

namespace sirwand::setupwizard {

inline constexpr int kEnglishChoice = 1002;
inline constexpr int kArabicChoice = 1003;

struct LanguageDialogOptions {
  bool arabic_allowed = false;
  std::filesystem::path splash_bitmap;  // empty: no splash
  bool splash_suppressed = false;
};

// Runs the dialog modally: the Arabic flag chosen, nullopt when it was not
// ended with OK.
std::optional<bool> RunLanguageDialog(const LanguageDialogOptions& options);

}  // namespace sirwand::setupwizard
