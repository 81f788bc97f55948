// Named manual-reset events.

#include "platform/named_event.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/clock.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

class NamedEventTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WindowTestDevice(); }
};

TEST_F(NamedEventTest, OpensByNameAndStaysSignalledUntilReset) {
  auto first = NamedEvent::CreateOrOpen(u"Evt");
  ASSERT_TRUE(first);
  // existed() tells the handle that made the event from one that joined it: false here, true for
  // the second handle below.
  EXPECT_FALSE(first->existed());
  EXPECT_FALSE(first->IsSet());
  auto second = NamedEvent::CreateOrOpen(u"Evt");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->existed());
  auto other = NamedEvent::CreateOrOpen(u"evt");  // names are exact
  EXPECT_FALSE(other->existed());

  // A timeout of 0 only asks for the state and returns at once.
  EXPECT_EQ(second->Wait(0), NamedEvent::WaitResult::kTimeout);
  first->Set();
  EXPECT_TRUE(second->IsSet());
  EXPECT_FALSE(other->IsSet());
  EXPECT_EQ(second->Wait(500), NamedEvent::WaitResult::kSignalled);
  EXPECT_EQ(second->Wait(500), NamedEvent::WaitResult::kSignalled);  // manual reset
  // Set through one handle and reset through the other: both act on the same event.
  second->Reset();
  EXPECT_EQ(first->Wait(0), NamedEvent::WaitResult::kTimeout);
}

TEST_F(NamedEventTest, DiesWithItsLastHandle) {
  auto first = NamedEvent::CreateOrOpen(u"Short");
  first->Set();
  auto second = NamedEvent::CreateOrOpen(u"Short");
  first.reset();
  EXPECT_TRUE(second->IsSet());  // still held
  second.reset();
  // With both handles gone the name starts afresh: the new event is not signalled, although the
  // old one was when it ended.
  auto again = NamedEvent::CreateOrOpen(u"Short");
  EXPECT_FALSE(again->existed());
  EXPECT_FALSE(again->IsSet());
}

TEST_F(NamedEventTest, TimedWaitEndsOnTheVirtualClock) {
  ScopedVirtualClock clock(0);
  auto event = NamedEvent::CreateOrOpen(u"Timed");
  std::promise<void> starting;
  // The future of std::async joins its thread when destroyed. It is declared after the event and
  // the clock, so both outlive the waiting thread.
  auto waited = std::async(std::launch::async, [&] {
    starting.set_value();
    return event->Wait(500);
  });
  starting.get_future().wait();
  // The wait may begin after some of these steps, never before the first.
  while (waited.wait_for(std::chrono::seconds(0)) != std::future_status::ready) clock.Advance(1);
  EXPECT_EQ(waited.get(), NamedEvent::WaitResult::kTimeout);
  // A wait that begins at virtual time 3 ends at 503, so the clock may stand above 500 but never
  // below it.
  EXPECT_GE(clock.Now(), 500u);
}

TEST_F(NamedEventTest, WaitEndsWhenAnotherThreadSignals) {
  ScopedVirtualClock clock(0);  // time stands still: only the signal ends it
  auto event = NamedEvent::CreateOrOpen(u"Signalled");
  // The wait may begin before or after Set below. The event stays signalled, so both orders give
  // the same result.
  auto waited = std::async(std::launch::async, [&] { return event->Wait(500); });
  auto opener = NamedEvent::CreateOrOpen(u"Signalled");
  opener->Set();
  EXPECT_EQ(waited.get(), NamedEvent::WaitResult::kSignalled);
}

}  // namespace
}  // namespace sirwand::platform
