// The panel's callback as an input method uses it: what reaches the text
// field, and what is refused.

#include "device/panel_callback.h"

#include <gtest/gtest.h>

namespace sirwand::device {
namespace {

using namespace platform;

TEST(PanelCallbackTest, TypesStringsKeysAndCharacterEventsIntoTheField) {
  TextField field;  // never shown: the model alone
  PanelCallback callback(field);
  const std::u16string word = u"\u0643\u062A\u0628";
  EXPECT_EQ(callback.SendString(word.data(), 3), S_OK);
  EXPECT_EQ(callback.SendString(word.data(), 0), S_OK);
  // Only the key going down acts.
  EXPECT_EQ(callback.SendVirtualKey(VK_BACK, 0), S_OK);
  EXPECT_EQ(callback.SendVirtualKey(VK_BACK, KEYEVENTF_KEYUP), S_OK);
  EXPECT_EQ(field.model().text(), u"\u0643\u062A");
  EXPECT_EQ(callback.SendVirtualKey(VK_RIGHT, 0), S_OK);
  // Enter as the handwriting input method sends it: one line, ignored.
  const uint32_t shift[] = {KeyStateDownFlag, KeyStateDownFlag};
  const uint32_t enter[] = {13};
  EXPECT_EQ(callback.SendCharEvents(13, KeyStateDownFlag, 1, shift, enter), S_OK);
  const uint32_t typed[] = {0x0628, 0x1F600};  // beh; a unit beyond 16 bits is left out
  EXPECT_EQ(callback.SendCharEvents(0, KeyStateDownFlag, 2, shift, typed), S_OK);
  EXPECT_EQ(callback.SendCharEvents(0, KEYEVENTF_KEYUP, 2, shift, typed), S_OK);
  EXPECT_EQ(field.model().text(), u"\u0643\u0628\u062A");
  EXPECT_EQ(field.model().caret(), 2u);

  // Null buffers are refused and change nothing.
  EXPECT_EQ(callback.SendString(nullptr, 4), E_POINTER);
  EXPECT_EQ(callback.SendCharEvents(0, 0, 1, nullptr, typed), E_POINTER);
  EXPECT_EQ(callback.SendCharEvents(0, 0, 1, shift, nullptr), E_POINTER);
  EXPECT_EQ(callback.SetImInfo(nullptr), E_POINTER);
  EXPECT_EQ(field.model().text(), u"\u0643\u0628\u062A");

  IMINFO info;
  info.rcSipRect = RECT{0, 0, 240, 16};
  EXPECT_EQ(callback.SetImInfo(&info), S_OK);
  EXPECT_EQ(callback.info().rcSipRect, info.rcSipRect);
  void* object = nullptr;
  EXPECT_EQ(callback.QueryInterface(IID_IIMCallback, &object), S_OK);
  EXPECT_EQ(object, static_cast<IIMCallback*>(&callback));
  EXPECT_EQ(callback.QueryInterface(IID_IInputMethod, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace sirwand::device
