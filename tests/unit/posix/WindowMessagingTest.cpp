#include "platform/WindowMessaging.h"

#include <gtest/gtest.h>

namespace {

// No other program's windows exist here: a timed send never reaches one.
TEST(PosixWindowMessaging, ATimedSendFindsNoWindow) {
  platform::IWindowMessaging& messaging = platform::WindowMessaging();
  EXPECT_EQ(messaging.FindByClass("Winamp v1.x"), 0u);
  std::intptr_t answer = 77;
  EXPECT_FALSE(messaging.SendWithTimeout(0x1234, 0x400, 0, 124, 300, &answer));
  EXPECT_EQ(answer, 77);
}

}  // namespace
