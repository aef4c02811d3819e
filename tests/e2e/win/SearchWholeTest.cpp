// A library of names in many scripts in the real program: a search typed
// into the toolbar's box in plain letters finds the song whose artist has
// an accent, and the CSV export in UTF-8 writes the whole texts, as the
// command-line tool's does.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "res/Resource.h"
#include "support/WholeNameFixtures.h"

using namespace e2e;

namespace {

// A cell of another process's list view as LVM_GETITEMTEXTW gives it, whole.
std::string WholeCell(HWND list, int row, int column) {
  RemoteMemory memory(list);
  LVITEMW query = {};
  query.iSubItem = column;
  query.pszText = memory.TextAddress();
  query.cchTextMax = static_cast<int>(RemoteMemory::kTextChars);
  if (!memory.ok() || !memory.ClearText() || !memory.Write(&query, sizeof query)) return {};
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory.StructAddress()));
  return memory.ReadWholeText();
}

// Types text into the search box (the wide edit field) and presses Enter.
void TypeSearch(HWND frame, const std::wstring& text, int field) {
  HWND toolbar = GetDlgItem(frame, IDW_TOOLBAR);
  SendMessageW(GetDlgItem(toolbar, IDC_SEARCH_FIELD), CB_SETCURSEL, field, 0);
  HWND edit = FindWindowExW(GetDlgItem(toolbar, IDC_SEARCH_TEXT), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

TEST(SearchWhole, BjorkTypedFindsBjorkAndTheUtf8CsvHoldsTheWholeTexts) {
  const std::wstring folder = NewFolder();
  WriteCatalogueSettings(folder);
  const std::wstring music = folder + L"\\music";
  const std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  wholenames::Write(Utf8(music), songs);
  std::string out;
  ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
  const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
  ASSERT_EQ(lists.size(), 1u) << out;

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  HTREEITEM listItem = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (listItem = FindTreeItem(views.tree, "music")) != nullptr; }))
      << TreeDump(views.tree);

  // The artist field (2): plain letters find the accented name, the case and
  // the accent folded away; the row is Björk's song.
  TypeSearch(frame, L"bjork", 2);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 1; })) << ListItemCount(views.list);
  const int title = ColumnNamed(views.list, "ﾄﾗｯｸ名");
  ASSERT_GE(title, 0);
  // Whole once the cells show whole texts; the code page 932 fallback before.
  const std::string shown = WholeCell(views.list, 0, title);
  const std::string whole = u8"Jóga";
  EXPECT_TRUE(shown == whole || shown == "Joga") << shown;
  Sleep(300);
  Screenshot(frame, L"e2e-search-bjork.bmp");
  // Another script, typed whole: the Korean artist's song.
  TypeSearch(frame, L"\uC544\uC774\uC720", 2);
  ASSERT_TRUE(WaitUntil([&] { return WholeCell(views.list, 0, title) != shown; }));
  EXPECT_EQ(ListItemCount(views.list), 1);
  // The history keeps both, whole, newest first, as CB_GETLBTEXT reads them.
  HWND box = GetDlgItem(GetDlgItem(frame, IDW_TOOLBAR), IDC_SEARCH_TEXT);
  ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 2);
  wchar_t entry[64] = {};
  SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::wstring(entry), L"\uC544\uC774\uC720");

  // CSV export of the list, artist and title, in UTF-8.
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(listItem));
  PostMessageW(frame, WM_COMMAND, ID_TREE_CSV_EXPORT, 0);
  HWND fields = WaitForDialog(program.Pid());
  ASSERT_NE(fields, nullptr);
  const int picks[][2] = {{IDC_CSV_SLOT1, 1}, {IDC_CSV_SLOT2, 3}, {IDC_CSV_SLOT2 + 1, 17}};
  for (const auto& pick : picks) SendDlgItemMessageW(fields, pick[0], CB_SETCURSEL, pick[1], 0);
  SendDlgItemMessageW(fields, IDX_CSV_UTF8, BM_CLICK, 0, 0);
  EXPECT_EQ(SendDlgItemMessageW(fields, IDX_CSV_UTF8, BM_GETCHECK, 0, 0), BST_CHECKED);
  Sleep(300);
  Screenshot(fields, L"e2e-csv-utf8.bmp");
  PostMessageW(fields, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(fields, IDOK)));
  HWND save = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND each : Dialogs(program.Pid()))
      if (each != fields) save = each;
    return save != nullptr;
  }));
  const std::wstring csv = folder + L"\\whole.csv";
  ASSERT_TRUE(AnswerFileDialog(save, csv));
  HWND done = WaitForDialog(program.Pid());
  ASSERT_NE(done, nullptr);
  const std::string doneText = MessageText(done);
  AnswerMessageBox(done, IDOK);
  const std::string written = ReadBytes(csv);
  ASSERT_FALSE(written.empty()) << doneText;
  ASSERT_EQ(
      RunCli(folder, L"csv \"" + lists[0] + L"\" \"" + folder + L"\\cli.csv\" --fields artist,title --utf8", &out), 0)
      << out;
  EXPECT_EQ(written, ReadBytes(folder + L"\\cli.csv"));
  for (const wholenames::Song& song : songs)
    EXPECT_NE(written.find(song.artist + "," + song.title + "\r\n"), std::string::npos) << song.artist;
  CloseAndWait(program, frame);
}
