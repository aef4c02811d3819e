// The real program's save dialog answered from outside with a file whose
// name, and whose folder's name, code page 932 lacks: the CSV export writes
// that very file, as the command-line tool writes the same export.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "res/Resource.h"
#include "support/WholeNameFixtures.h"

using namespace e2e;

namespace {

// The dialog of the program other than the one given, once there is one.
HWND OtherDialog(DWORD pid, HWND besides) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND each : Dialogs(pid))
      if (each != besides) found = each;
    return found != nullptr;
  });
  return found;
}

}  // namespace

TEST(FileDialogsWhole, ACsvExportToAFileOfAnyNameWritesThatFile) {
  const std::wstring folder = NewFolder();
  WriteCatalogueSettings(folder);
  const std::wstring music = folder + L"\\music";
  const std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  wholenames::Write(Utf8(music), songs);
  std::string out;
  ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
  const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
  ASSERT_EQ(lists.size(), 1u) << out;
  // "Sigur Rós\Björk.csv": neither name is in code page 932.
  const std::wstring target = folder + L"\\Sigur R\u00f3s";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  HTREEITEM listItem = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (listItem = FindTreeItem(views.tree, "music")) != nullptr; }))
      << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(listItem));

  struct Case {
    bool utf8;
    const wchar_t* cliOption;
    const wchar_t* name;
  };
  std::vector<std::wstring> made;
  for (const Case c : {Case{false, L"", L"Bj\u00f6rk.csv"}, Case{true, L" --utf8", L"\uC544\uC774\uC720.csv"}}) {
    SCOPED_TRACE(c.utf8);
    const std::wstring csv = target + L"\\" + c.name;
    PostMessageW(frame, WM_COMMAND, ID_TREE_CSV_EXPORT, 0);
    HWND fields = WaitForDialog(program.Pid());
    ASSERT_NE(fields, nullptr);
    const int picks[][2] = {{IDC_CSV_SLOT1, 1}, {IDC_CSV_SLOT2, 3}, {IDC_CSV_SLOT2 + 1, 17}};
    for (const auto& pick : picks) SendDlgItemMessageW(fields, pick[0], CB_SETCURSEL, pick[1], 0);
    if (c.utf8) SendDlgItemMessageW(fields, IDX_CSV_UTF8, BM_CLICK, 0, 0);
    PostMessageW(fields, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(fields, IDOK)));
    HWND save = OtherDialog(program.Pid(), fields);
    ASSERT_NE(save, nullptr);
    if (!c.utf8) {
      // For the eye: the dialog gone into the folder (a folder typed and
      // OK), its name whole in the location box, the file's typed.
      std::vector<HWND> edits;
      EnumChildWindows(save, &CollectEdits, reinterpret_cast<LPARAM>(&edits));
      ASSERT_FALSE(edits.empty());
      SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
      PostMessageW(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(save, IDOK)));
      Sleep(800);
      ASSERT_TRUE(IsWindowVisible(save));
      SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.name));
      Sleep(500);
      Screenshot(save, L"e2e-save-dialog-whole-name.bmp");
    }
    ASSERT_TRUE(AnswerFileDialog(save, csv));
    HWND done = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      for (HWND each : Dialogs(program.Pid()))
        if (MessageText(each) == "成功しました。") done = each;
      return done != nullptr;
    }));
    AnswerMessageBox(done, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }));

    const std::wstring cli = folder + L"\\cli.csv";
    ASSERT_EQ(RunCli(folder, L"csv \"" + lists[0] + L"\" \"" + cli + L"\" --fields artist,title" + c.cliOption, &out),
              0)
        << out;
    const std::string written = ReadBytes(csv);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(cli));
    if (c.utf8) {
      for (const wholenames::Song& song : songs)
        EXPECT_NE(written.find(song.artist + "," + song.title + "\r\n"), std::string::npos) << song.artist;
    }
    // Only the files chosen: no '?' look-alike beside them, no temporary
    // file left.
    made.push_back(c.name);
    WIN32_FIND_DATAW found;
    std::vector<std::wstring> names;
    const HANDLE search = FindFirstFileW((target + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
      if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..")
        names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(names, made);
  }
  CloseAndWait(program, frame);
}
