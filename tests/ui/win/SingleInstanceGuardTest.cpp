/*
 * Two guards in one process play an earlier and a later start of the program, so the order of
 * their Create calls decides which one finds the other. Create gives a guard its name; Register
 * then needs that name and marks a window with a property of the same name. FindMarked and
 * ActivateEarlier are checked against that mark, so the window must be registered before either
 * can have an effect on it.
 */
#include "app/win/SingleInstanceGuard.h"

#include <gtest/gtest.h>

#include "UiTest.h"

namespace {

// The process id keeps two test runs at the same time from sharing a name, which would make the
// first guard of one run see the other run's.
std::string UniqueName(const char* base) { return std::string(base) + std::to_string(GetCurrentProcessId()); }

}  // namespace

TEST(SingleInstanceGuard, SecondGuardOfANameSeesTheFirstAndANameIsGivenOnce) {
  const std::string name = UniqueName("VelmodexGuardTest");
  CSingleInstanceGuard first, second;
  EXPECT_TRUE(first.Create(name));
  EXPECT_FALSE(first.IsAlreadyRunning());
  EXPECT_FALSE(first.Create("Other"));
  EXPECT_EQ(first.Name(), name);
  EXPECT_TRUE(second.Create(name));
  EXPECT_TRUE(second.IsAlreadyRunning());
}

TEST(SingleInstanceGuard, RegisterNeedsANameAndAWindow) {
  CSingleInstanceGuard guard;
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(guard.Register(window.hwnd()));
  EXPECT_FALSE(guard.Unregister());
  const std::string name = UniqueName("VelmodexMarkTest");
  ASSERT_TRUE(guard.Create(name));
  EXPECT_FALSE(guard.Register(nullptr));
  EXPECT_TRUE(guard.Register(window.hwnd()));
  EXPECT_EQ(GetPropW(window.hwnd(), WideOf(name).c_str()), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(CSingleInstanceGuard::FindMarked(WideOf(name)), window.hwnd());
  EXPECT_TRUE(guard.Unregister());
  EXPECT_EQ(GetPropW(window.hwnd(), WideOf(name).c_str()), nullptr);
  EXPECT_EQ(CSingleInstanceGuard::FindMarked(WideOf(name)), nullptr);
}

TEST(SingleInstanceGuard, BringingForwardShowsAndRestoresTheMarkedWindow) {
  const std::string name = UniqueName("VelmodexFrontTest");
  CSingleInstanceGuard earlier, later;
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  ASSERT_TRUE(earlier.Create(name));
  ASSERT_TRUE(earlier.Register(window.hwnd()));
  // Minimized first and hidden second, so bringing it forward has to undo both states.
  ShowWindow(window.hwnd(), SW_SHOWMINNOACTIVE);
  ShowWindow(window.hwnd(), SW_HIDE);
  ASSERT_FALSE(IsWindowVisible(window.hwnd()));

  ASSERT_TRUE(later.Create(name));
  EXPECT_FALSE(later.ActivateEarlier(0));
  EXPECT_FALSE(IsWindowVisible(window.hwnd()));
  EXPECT_TRUE(later.ActivateEarlier(CSingleInstanceGuard::kBringToFront));
  Pump();
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_FALSE(IsIconic(window.hwnd()));
}

TEST(SingleInstanceGuard, NoMarkedWindowStillAnswersTrue) {
  CSingleInstanceGuard guard;
  ASSERT_TRUE(guard.Create(UniqueName("VelmodexNobodyTest")));
  // True here does not mean that a window was brought forward: no window carries this name.
  EXPECT_TRUE(guard.ActivateEarlier(CSingleInstanceGuard::kBringToFront));
}
