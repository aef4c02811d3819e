// The about box from the help menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "res/Resource.h"

using namespace e2e;

TEST(AboutBox, AboutBoxFromTheHelpMenuWithItsTextsAndScreenshot) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  // Posted, not sent, so the test runs on while the program shows the box. The high word and
  // lParam are 0, as for a menu choice.
  PostMessageW(frame, WM_COMMAND, 57664, 0);
  HWND about = WaitForDialog(program.Pid());
  ASSERT_NE(about, nullptr);
  // Leaves the box time to draw before the screenshot below.
  Sleep(500);
  wchar_t caption[64] = {};
  GetWindowTextW(about, caption, 64);
  EXPECT_EQ(Narrow(caption), "Velmorandine のﾊﾞｰｼﾞｮﾝ情報");
  const std::vector<std::string> texts = ChildTexts(about);
  EXPECT_TRUE(Contains(texts, "Velmorandine Ver2.012.02 (beta)"));
  EXPECT_TRUE(Contains(texts, "(Release 2004/02/15)"));
  EXPECT_TRUE(Contains(texts, "対応OS"));
  EXPECT_TRUE(Contains(texts, "更新履歴, 障害情報は、HELPをご覧ください。"));
  RECT area;
  GetWindowRect(about, &area);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(L"e2e-about-box.bmp"), area));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  // Waits up to 200 times 50 ms, 10 seconds in all, and stops as soon as the box is gone.
  for (int i = 0; i < 200 && IsWindow(about); ++i) Sleep(50);
  EXPECT_FALSE(IsWindow(about));
  CloseAndWait(program, frame);
}
