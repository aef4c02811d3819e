/*
 * Follows the progress control of a two-pane status bar as it is hidden, laid over its pane and
 * hidden again.
 */
#include "app/win/ProgressStatusBar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "UiTest.h"

TEST(ProgressStatusBar, ProgressSitsOverItsPaneAndPaneZeroTakesThreeQuarters) {
  RecordingWindow owner;
  ASSERT_TRUE(owner.Create());
  MoveWindow(owner.hwnd(), 0, 0, 808, 300, FALSE);
  CProgressStatusBar bar;
  ASSERT_TRUE(bar.Create(owner.hwnd(), 59393, 2));
  EXPECT_FALSE(IsWindowVisible(bar.Progress()));
  EXPECT_EQ(GetDlgCtrlID(bar.Progress()), 1);
  // The answer is the pane set before, -1 for none, so the later call with -1 gets 1 back.
  EXPECT_EQ(bar.SetProgressPane(1), -1);
  ShowWindow(owner.hwnd(), SW_SHOWNA);
  SendMessageW(bar.hwnd(), WM_SIZE, 0, 0);
  EXPECT_TRUE(IsWindowVisible(bar.Progress()));

  RECT client, pane0, pane1, progress;
  GetClientRect(bar.hwnd(), &client);
  SendMessageW(bar.hwnd(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane0));
  SendMessageW(bar.hwnd(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&pane1));
  // The division comes first and drops the remainder: a width of 803 gives 200 * 3 = 600, not 602.
  EXPECT_EQ(pane0.right, client.right / 4 * 3);
  GetWindowRect(bar.Progress(), &progress);
  MapWindowPoints(nullptr, bar.hwnd(), reinterpret_cast<POINT*>(&progress), 2);
  EXPECT_EQ(progress.left, pane1.left);
  EXPECT_EQ(progress.top, pane1.top);

  bar.SetText(0, L"ﾚﾃﾞｨ");
  EXPECT_EQ(bar.Text(0), L"ﾚﾃﾞｨ");
  EXPECT_EQ(bar.SetProgressPane(-1), 1);
  EXPECT_FALSE(IsWindowVisible(bar.Progress()));
}
