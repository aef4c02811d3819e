// Start-up, the settings file and the single-instance option.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "res/Resource.h"

using namespace e2e;

// Runs the real program in a new folder for each test and checks it from outside, through its
// windows, its exit code and the settings file. A test starts one or two processes, waits for
// their dialogs or main windows, acts on them with window calls and ends with CloseAndWait. Tests
// with two processes start both in one folder, so both work with the same Velmodex.ini. That file
// is read back through CSystemData only after the last process has closed, because closing is what
// writes it.
TEST(Startup, FirstStartWithoutSettingsShowsTheFileErrorOnceAndWritesTheFileAtExit) {
  const std::wstring folder = NewFolder();
  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND box = WaitForDialog(program.Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageText(box), "ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。");
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  EXPECT_STREQ(caption, L"Velmorandine Ver2.006 (beta)");
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  // Then the tree's placement file, which a first start does not have yet.
  box = WaitForDialog(program.Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_NE(MessageText(box).find("Tree.DAT"), std::string::npos) << MessageText(box);
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));

  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  // Gives a repeated box time to appear; without the pause the check below could pass too early.
  Sleep(300);
  EXPECT_TRUE(Dialogs(program.Pid()).empty());  // each shown once only
  // Not the record's 200 by 200 at the corner: centred in the work area, at
  // least 1000 by 700 where that fits.
  RECT area = {}, window = {};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  GetWindowRect(frame, &window);
  // The smaller value counts, so a work area 600 high asks for a height of 600, not 700.
  EXPECT_GE(window.right - window.left, std::min<LONG>(1000, area.right - area.left));
  EXPECT_GE(window.bottom - window.top, std::min<LONG>(700, area.bottom - area.top));
  // An odd remainder cannot be halved: 1365 less 1000 leaves gaps of 182 and 183, hence the
  // tolerance of 1.
  EXPECT_LE(std::abs((window.left - area.left) - (area.right - window.right)), 1);
  EXPECT_LE(std::abs((window.top - area.top) - (area.bottom - window.bottom)), 1);
  Screenshot(frame, L"e2e-first-start.bmp");
  // Still absent here, so the successful load after closing shows that the exit wrote it.
  EXPECT_EQ(GetFileAttributesW((folder + L"\\Velmodex.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  CloseAndWait(program, frame);

  CSystemData written;
  EXPECT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
}

TEST(Startup, SecondStartWithTheOptionBringsTheFirstForwardAndEndsWithoutAWindow) {
  const std::wstring folder = NewFolder();
  Program first, second;
  HWND frame = StartWithSettings(folder, OptionFlag::kSingleInstance, &first);
  ASSERT_NE(frame, nullptr);
  // Minimised first, so that being brought forward shows as a change of state.
  ShowWindow(frame, SW_MINIMIZE);
  for (int i = 0; i < 40 && !IsIconic(frame); ++i) Sleep(50);
  ASSERT_TRUE(IsIconic(frame));

  ASSERT_TRUE(second.Start(folder));
  EXPECT_TRUE(second.Ended(15000));
  // Starts at 1 so that a failed query cannot pass for exit code 0.
  DWORD code = 1;
  GetExitCodeProcess(second.info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(MainWindows(second.Pid()).empty());
  // The first process restores its window in its own time, so this polls for up to 3 seconds.
  for (int i = 0; i < 60 && IsIconic(frame); ++i) Sleep(50);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(frame));
  CloseAndWait(first, frame);
}

TEST(Startup, WithTheOptionOffTwoCopiesRunSideBySide) {
  const std::wstring folder = NewFolder();
  Program first, second;
  HWND one = StartWithSettings(folder, 0, &first);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(second.Start(folder));
  HWND two = WaitForMainWindow(second.Pid());
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_FALSE(second.Ended(0));
  CloseAndWait(second, two);
  CloseAndWait(first, one);
}

TEST(Startup, TwoCopiesOpenApartAndTheLastClosedKeepsTheOthersSettings) {
  const std::wstring folder = NewFolder();
  Program first, second;
  HWND one = StartWithSettings(folder, 0, &first);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(second.Start(folder));
  HWND two = WaitForMainWindow(second.Pid());
  ASSERT_NE(two, nullptr);
  RECT a, b;
  GetWindowRect(one, &a);
  GetWindowRect(two, &b);
  EXPECT_FALSE(EqualRect(&a, &b)) << "the second opens off the first";
  EXPECT_EQ(b.right - b.left, a.right - a.left);

  // The second moves its window and closes; the first searches and closes
  // last: both changes are in the file.
  SetWindowPos(two, nullptr, 70, 55, 880, 620, SWP_NOZORDER | SWP_NOACTIVATE);
  // The first still runs with the position it opened at, so its later save must not put that over
  // this one.
  CloseAndWait(second, two);
  HWND edit = FindWindowExW(GetDlgItem(GetDlgItem(one, 59392), 32799), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  // Windows copies WM_SETTEXT's string across processes, so a local pointer works here.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"jazz"));
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  Sleep(300);
  CloseAndWait(first, one);

  CSystemData written;
  ASSERT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
  const SystemDataRecord& r = written.record;
  EXPECT_EQ(r.mainWindow.left, 70);
  EXPECT_EQ(r.mainWindow.top, 55);
  // The record holds edges, not sizes: 70 + 880 = 950 and 55 + 620 = 675.
  EXPECT_EQ(r.mainWindow.right, 950);
  EXPECT_EQ(r.mainWindow.bottom, 675);
  EXPECT_EQ(r.searchHistoryCount, 1);
  EXPECT_STREQ(r.searchHistory[0], "jazz");
}
