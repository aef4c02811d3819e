// The main window: its bars, what they show, and what it stores at exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "res/Resource.h"

using namespace e2e;

// The order matters: the menu must still be open when both the bitmap and the status text are
// taken, and it has to be closed again before the program is asked to end.
TEST(MainWindow, ScreenshotOfTheMainWindowWithAMenuOpen) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, OptionFlag::kPlayerToolbar, &program);
  ASSERT_NE(frame, nullptr);
  Sleep(500);
  // The second pop-up, opened from the keyboard: its first item is
  // selected, so the status bar shows that item's prompt.
  PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 'r');
  // An open menu runs its own message loop inside WM_SYSCOMMAND, so that message is posted: a sent
  // one would not return until the menu closed. The pause lets the pop-up and its prompt appear.
  Sleep(1000);
  RECT area;
  GetWindowRect(frame, &area);
  ASSERT_TRUE(WriteBitmap(ScreenshotPath(), area));
  const std::vector<std::string> status = StatusTexts(GetDlgItem(frame, IDW_STATUS_BAR));
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status[0], "ﾒﾃﾞｨｱﾘｽﾄを新規に作成します。");
  // Ends the menu's loop so that the frame is back in its normal loop when it is closed.
  PostMessageW(frame, WM_CANCELMODE, 0, 0);
  PostMessageW(frame, WM_KEYDOWN, VK_ESCAPE, 0);
  Sleep(300);
  CloseAndWait(program, frame);
  EXPECT_NE(GetFileAttributesW(ScreenshotPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(MainWindow, TheWindowPlaceAndTheSearchHistoryReachTheSettingsFileAtExit) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  // Position and size go in, but the record holds edges: right is 60 + 900 = 960 and bottom is 50
  // + 640 = 690.
  SetWindowPos(frame, nullptr, 60, 50, 900, 640, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND toolbar = GetDlgItem(frame, 59392);
  HWND box = GetDlgItem(toolbar, 32799);
  // A combo box takes typing in an inner Edit child, so the text and the Return key go there and
  // not to the combo box itself.
  HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  const std::wstring words[] = {Wide("ﾋﾞｰﾄﾙｽﾞ"), L"jazz"};
  for (const std::wstring& word : words) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(word.c_str()));
    // Return enters the word. Sent messages are handled before the call returns, so the first word
    // is done before the second replaces the text.
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  }
  Sleep(300);
  // The record is written on the way out, so the process has to be gone before the file is loaded.
  CloseAndWait(program, frame);

  CSystemData written;
  ASSERT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
  const SystemDataRecord& r = written.record;
  EXPECT_EQ(r.mainWindow.left, 60);
  EXPECT_EQ(r.mainWindow.top, 50);
  EXPECT_EQ(r.mainWindow.right, 960);
  EXPECT_EQ(r.mainWindow.bottom, 690);
  // The newest word comes first: "jazz" was entered second and stands at index 0.
  EXPECT_EQ(r.searchHistoryCount, 2);
  EXPECT_STREQ(r.searchHistory[0], "jazz");
  EXPECT_STREQ(r.searchHistory[1], "ﾋﾞｰﾄﾙｽﾞ");
  EXPECT_STREQ(r.searchText, "jazz");
  EXPECT_EQ(r.treeColumnWidth, 220);
  EXPECT_EQ(r.listRowHeight, 330);
}

TEST(MainWindow, StatusBarShowsTheIdleTextAndThePromptOfTheSelectedMenuItem) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  HWND statusBar = GetDlgItem(frame, IDW_STATUS_BAR);
  ASSERT_NE(statusBar, nullptr);
  // A cursor left over a toolbar button by an earlier test would show that
  // button's prompt: park it outside the window and let the bar settle.
  RECT window;
  GetWindowRect(frame, &window);
  SetCursorPos(window.right + 20, window.bottom + 20);
  std::vector<std::string> idle = StatusTexts(statusBar);
  // Polls for at most 40 * 50 ms = 2 seconds. The empty check comes first because idle[0] must not
  // be read from an empty vector.
  for (int i = 0; i < 40 && (idle.empty() || idle[0] != "ﾚﾃﾞｨ"); ++i) {
    Sleep(50);
    idle = StatusTexts(statusBar);
  }
  ASSERT_EQ(idle.size(), 2u);
  EXPECT_EQ(idle[0], "ﾚﾃﾞｨ");
  SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(ID_TREE_NEW_LIST, MF_STRING), 1);
  EXPECT_EQ(StatusTexts(statusBar)[0], "ﾒﾃﾞｨｱﾘｽﾄを新規に作成します。");
  // Flags of 0xFFFF with a null menu handle are how Windows reports a closed menu, which brings
  // the idle text back.
  SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(StatusTexts(statusBar)[0], "ﾚﾃﾞｨ");
  CloseAndWait(program, frame);
}

TEST(MainWindow, SearchBoxesShowTheFieldsAndTheSavedText) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  HWND toolbar = GetDlgItem(frame, IDW_TOOLBAR);
  HWND field = GetDlgItem(toolbar, IDC_SEARCH_FIELD);
  const std::vector<std::string> fields = {"ﾄﾗｯｸ名",  "ｱﾙﾊﾞﾑ名", "ｱｰﾃｨｽﾄ名", "ｺﾒﾝﾄ",
                                           "ﾌｫﾙﾀﾞ名", "ｼﾞｬﾝﾙ",   "ﾌｧｲﾙ名",   "全て"};
  EXPECT_EQ(ComboEntries(field), fields);
  EXPECT_EQ(ComboSelection(field), 0);
  HWND text = GetDlgItem(toolbar, IDC_SEARCH_TEXT);
  HWND edit = FindWindowExW(text, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide("ﾋﾞｰﾄﾙｽﾞ").c_str()));
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  // The folder is new, so the entered word is the only one in the drop-down list.
  EXPECT_EQ(ComboEntries(text), std::vector<std::string>{"ﾋﾞｰﾄﾙｽﾞ"});
  EXPECT_EQ(TextOf(text), "ﾋﾞｰﾄﾙｽﾞ");
  CloseAndWait(program, frame);
}

TEST(MainWindow, DeleteInTheSearchBoxDeletesACharacter) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  HWND box = GetDlgItem(GetDlgItem(frame, IDW_TOOLBAR), IDC_SEARCH_TEXT);
  HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc"));
  // A click puts the focus into the edit, as the user's would.
  PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Sleep(300);
  GUITHREADINFO focus = {};
  focus.cbSize = sizeof(focus);
  // GetFocus sees only the calling thread's windows; this call can ask about the program's thread,
  // and fails unless cbSize is set.
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &focus));
  ASSERT_EQ(focus.hwndFocus, edit);
  // An empty selection at 0 puts the caret before the "a", so one Delete turns "abc" into "bc".
  SendMessageW(edit, EM_SETSEL, 0, 0);
  // Through the program's own loop, where the accelerator table holds Delete.
  PostMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
  PostMessageW(edit, WM_KEYUP, VK_DELETE, 0xC0000001);
  // Posted keys return at once, so the loop needs time to handle them. Had the accelerator taken
  // the key, the text would still be "abc".
  Sleep(300);
  EXPECT_EQ(TextOf(edit), "bc");
  CloseAndWait(program, frame);
}
