#include "app/win/SingleInstanceGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(SingleInstanceGuard, AnOccupiedRectangleStepsWithinTheWorkArea) {
  const RECT work = {0, 0, 1000, 800};
  const RECT start = {100, 100, 600, 500};
  struct Case {
    const char* what;
    RECT rect;
    std::vector<RECT> taken;
    RECT expected;
  };
  const Case cases[] = {
      {"free", start, {{0, 0, 500, 400}}, start},
      {"taken once", start, {start}, {120, 120, 620, 520}},
      {"the first step taken too", start, {start, {120, 120, 620, 520}}, {140, 140, 640, 540}},
      {"a step would leave the work area: back to its corner",
       {490, 390, 990, 790},
       {{490, 390, 990, 790}},
       {0, 0, 500, 400}},
      {"larger than the work area", {0, 0, 1200, 900}, {{0, 0, 1200, 900}}, {0, 0, 1200, 900}},
  };
  for (const Case& c : cases) {
    const RECT got = CSingleInstanceGuard::OffsetFromTaken(c.rect, c.taken, work, 20);
    EXPECT_EQ(got.left, c.expected.left) << c.what;
    EXPECT_EQ(got.top, c.expected.top) << c.what;
    EXPECT_EQ(got.right - got.left, c.rect.right - c.rect.left) << c.what;
    EXPECT_EQ(got.bottom - got.top, c.rect.bottom - c.rect.top) << c.what;
  }
}

TEST(SingleInstanceGuard, ASecondWindowMovesOffTheMarkedOneAtItsRectangle) {
  const std::string name = UniqueName("VelmodexOffsetTest");
  CSingleInstanceGuard earlier, later;
  RecordingWindow first, second;
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  ASSERT_TRUE(earlier.Create(name));
  ASSERT_TRUE(later.Create(name));
  for (HWND window : {first.hwnd(), second.hwnd()}) MoveWindow(window, 50, 60, 400, 300, FALSE);
  EXPECT_FALSE(later.MoveOffEarlier(second.hwnd())) << "no copy marked yet";
  ASSERT_TRUE(earlier.Register(first.hwnd()));
  ASSERT_TRUE(later.MoveOffEarlier(second.hwnd()));
  RECT a, b;
  GetWindowRect(first.hwnd(), &a);
  GetWindowRect(second.hwnd(), &b);
  const int step = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(b.left, a.left + step);
  EXPECT_EQ(b.top, a.top + step);
  EXPECT_EQ(b.right - b.left, a.right - a.left);
  // Its own mark does not count: once moved, nothing is in the way.
  ASSERT_TRUE(later.Register(second.hwnd()));
  EXPECT_FALSE(later.MoveOffEarlier(second.hwnd()));
}
