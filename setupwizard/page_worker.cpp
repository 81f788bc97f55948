/*
 * Runs a progress page's work on a thread of its own and carries its reports back as posted
 * messages, with the status text in a locked slot.
 */
#include "setupwizard/page_worker.h"

#include "platform/messages.h"
#include "setupwizard/setup_wizard.h"

namespace sirwand::setupwizard {

void StatusHandover::Put(std::u16string text) {
  std::lock_guard guard(mutex_);
  text_ = std::move(text);
}

// Copies, so a later refresh finds the newest text again.
std::u16string StatusHandover::Take() const {
  std::lock_guard guard(mutex_);
  return text_;
}

PageWorker::~PageWorker() {
  RequestCancel();
  Join();
}

bool PageWorker::Start(std::function<void(const std::atomic<bool>* cancel)> work) {
  if (thread_.joinable() || !work) return false;
  // Cleared before the thread exists, or an earlier cancel would stop this run too.
  cancel_ = false;
  thread_ = std::thread([this, work = std::move(work)] { work(&cancel_); });
  return true;
}

void PageWorker::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// A post that fails (the page's window has gone) loses only a report that
// nobody could show any more.
void PostedProgress::Status(std::u16string text) {
  // Stored before the post, so the refresh finds this text or a newer one.
  status_.Put(std::move(text));
  platform::PostMessage(page_, WM_PAGE_REFRESH, 0, 0);
}

void PostedProgress::SetBar(int position) {
  platform::PostMessage(page_, WM_PAGE_BAR, kBarSet, static_cast<platform::LPARAM>(position));
}

void PostedProgress::StepBar() { platform::PostMessage(page_, WM_PAGE_BAR, kBarStep, 0); }

}  // namespace sirwand::setupwizard
