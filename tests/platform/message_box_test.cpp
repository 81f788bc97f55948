#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace sirwand::platform {
namespace {

TEST(MessageBox, WritesItsTextToStandardErrorAndReturnsAtOnce) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(u"Can't open file \\Windows\\VlmrRcgnEnd.arc"), kIdOk);
  EXPECT_EQ(MessageBox(u"\u0645\u0631\u062D\u0628\u0627", u"Attention"), kIdOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Can't open file \\Windows\\VlmrRcgnEnd.arc\nAttention: \u0645\u0631\u062D\u0628\u0627\n");
}

}  // namespace
}  // namespace sirwand::platform
