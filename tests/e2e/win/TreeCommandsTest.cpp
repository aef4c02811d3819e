// The tree's commands in the real program: folders, dragging, renaming and
// the placement file, modify, properties and CSV export, checked against
// what the CLI reads from the same list files.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "res/Resource.h"
#include "tree/TreeFile.h"

using namespace e2e;

namespace {

const std::vector<Song> kSongs = {
    {"Alpha", "Ann", "First", 1}, {"Bravo", "Bob", "First", 2}, {"Charlie", "Cid", "Second", 1}};

// A catalogue of kSongs scanned by the CLI; the list file and the CLI's
// dump of it.
struct Catalogue {
  std::wstring folder = NewFolder();
  std::wstring music;
  std::wstring listFile;
  std::string dump;
  std::string title;

  void Make() {
    WriteCatalogueSettings(folder);
    music = WriteMusic(folder, kSongs);
    std::string out;
    ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
    const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
    ASSERT_EQ(lists.size(), 1u) << out;
    listFile = lists[0];
    ASSERT_EQ(RunCli(folder, L"dump \"" + listFile + L"\"", &dump), 0) << dump;
    title = JsonText(dump, "title");
    ASSERT_FALSE(title.empty()) << dump;
  }
};

// The tree item of the list, once the program has put it there.
HTREEITEM WaitForTreeItem(HWND tree, const std::string& text) {
  HTREEITEM item = nullptr;
  WaitUntil([&] { return (item = FindTreeItem(tree, text)) != nullptr; });
  return item;
}

int DepthOf(HWND tree, const std::string& text) {
  for (const TreeItem& item : TreeItems(tree))
    if (item.text == text) return item.depth;
  return -1;
}

// The item's label rectangle in screen coordinates.
bool ItemScreenRect(HWND tree, HTREEITEM item, RECT* rect) {
  RemoteMemory memory(tree);
  if (!memory.ok()) return false;
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  memory.Write(&item, sizeof item);
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress()))) return false;
  memory.Read(rect, sizeof *rect);
  MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(rect), 2);
  return true;
}

// The records of a placement file, read as its layout stands.
std::vector<TreePlacement> PlacementRecords(const std::wstring& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<TreePlacement> records;
  std::int32_t count = 0;
  if (bytes.size() < kTreeFileCountSize) return records;
  std::memcpy(&count, bytes.data(), sizeof count);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = kTreeFileCountSize + static_cast<std::size_t>(i) * sizeof(TreePlacement);
    if (at + sizeof(TreePlacement) > bytes.size()) break;
    TreePlacement record;
    std::memcpy(&record, bytes.data() + at, sizeof record);
    records.push_back(record);
  }
  return records;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Sets a combo of a dialog of the program as a user's pick would.
void PickInCombo(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A dialog of pid other than skip.
HWND WaitForOtherDialog(DWORD pid, HWND skip, DWORD milliseconds = 15000) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND each : Dialogs(pid))
          if (each != skip) found = each;
        return found != nullptr;
      },
      milliseconds);
  return found;
}

}  // namespace

// One run: the list's properties and its CSV export through the dialogs, a
// new folder that the list is dragged into and that is then renamed; the
// next start puts the list back into that folder.
TEST(TreeCommands, PropertiesCsvExportAndAFolderWithTheListKeptForTheNextStart) {
  Catalogue catalogue;
  ASSERT_NO_FATAL_FAILURE(catalogue.Make());
  Program program;
  ASSERT_TRUE(program.Start(catalogue.folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  ASSERT_NE(views.tree, nullptr);
  ASSERT_NE(views.list, nullptr);
  HTREEITEM listItem = WaitForTreeItem(views.tree, catalogue.title);
  ASSERT_NE(listItem, nullptr) << TreeDump(views.tree);
  // The list's groups show its items; the list itself is what the commands
  // work on.
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindTreeItem(views.tree, "First")));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 2; })) << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(listItem));

  // Properties: the identifier and the version of the list file.
  PostMessageW(frame, WM_COMMAND, ID_TREE_PROPERTIES, 0);
  HWND properties = WaitForDialog(program.Pid());
  ASSERT_NE(properties, nullptr);
  Sleep(300);  // drawn before the picture is taken
  Screenshot(properties, L"e2e-properties.bmp");
  // The dialog shows the identifier without the braces the CLI writes.
  EXPECT_EQ("{" + TextOf(GetDlgItem(properties, IDE_PROP_IDENTIFIER)) + "}", JsonText(catalogue.dump, "list_id"));
  EXPECT_EQ(TextOf(GetDlgItem(properties, IDE_PROP_VERSION)), JsonText(catalogue.dump, "version"));
  EXPECT_EQ(TextOf(GetDlgItem(properties, IDE_PROP_TITLE)), catalogue.title);
  PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(properties); }));

  // CSV export: the fields title and artist, then the end.
  PostMessageW(frame, WM_COMMAND, ID_TREE_CSV_EXPORT, 0);
  HWND fields = WaitForDialog(program.Pid());
  ASSERT_NE(fields, nullptr);
  PickInCombo(fields, IDC_CSV_SLOT1, 3);
  PickInCombo(fields, IDC_CSV_SLOT2, 1);
  PickInCombo(fields, IDC_CSV_SLOT2 + 1, 17);
  Sleep(300);
  Screenshot(fields, L"e2e-csv-fields.bmp");
  PostMessageW(fields, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(fields, IDOK)));
  HWND save = WaitForOtherDialog(program.Pid(), fields);
  ASSERT_NE(save, nullptr);
  Sleep(300);
  Screenshot(save, L"e2e-csv-save.bmp");
  const std::wstring csv = catalogue.folder + L"\\export.csv";
  ASSERT_TRUE(AnswerFileDialog(save, csv));
  HWND done = WaitForDialog(program.Pid());
  ASSERT_NE(done, nullptr);
  const std::string doneText = MessageText(done);
  AnswerMessageBox(done, IDOK);
  const std::string written = ReadBytes(csv);
  EXPECT_FALSE(written.empty()) << doneText;
  std::string cliOut;
  ASSERT_EQ(RunCli(catalogue.folder,
                   L"csv \"" + catalogue.listFile + L"\" \"" + catalogue.folder + L"\\cli.csv\" --fields title,artist",
                   &cliOut),
            0)
      << cliOut;
  EXPECT_EQ(written, ReadBytes(catalogue.folder + L"\\cli.csv"));
  EXPECT_NE(written.find("Alpha"), std::string::npos) << written;

  // A new folder; the list dragged into it with the mouse; then renamed.
  PostMessageW(frame, WM_COMMAND, ID_TREE_NEW_FOLDER, 0);
  HTREEITEM folderItem = WaitForTreeItem(views.tree, "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ");
  ASSERT_NE(folderItem, nullptr) << TreeDump(views.tree);
  AnswerBoxes(program.Pid(), IDOK, 300);
  SendMessageW(views.tree, TVM_ENDEDITLABELNOW, TRUE, 0);  // a label edit the command may have opened
  SetForegroundWindow(frame);
  RECT from, to;
  listItem = FindTreeItem(views.tree, catalogue.title);
  ASSERT_TRUE(ItemScreenRect(views.tree, listItem, &from));
  ASSERT_TRUE(ItemScreenRect(views.tree, folderItem, &to));
  DragWithTheMouse(Centre(from), Centre(to));
  EXPECT_TRUE(WaitUntil(
      [&] { return DepthOf(views.tree, catalogue.title) == DepthOf(views.tree, "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ") + 1; }, 3000))
      << TreeDump(views.tree);

  folderItem = FindTreeItem(views.tree, "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ");
  ASSERT_NE(folderItem, nullptr) << TreeDump(views.tree);
  SetFocus(views.tree);
  HWND edit = reinterpret_cast<HWND>(SendMessageW(views.tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(folderItem)));
  if (!edit) edit = reinterpret_cast<HWND>(SendMessageW(views.tree, TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide("ﾛｯｸ").c_str()));
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(edit, WM_CHAR, VK_RETURN, 0x001C0001);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(WaitUntil([&] { return FindTreeItem(views.tree, "ﾛｯｸ") != nullptr; }, 5000)) << TreeDump(views.tree);
  const std::string before = TreeDump(views.tree);
  Screenshot(frame, L"e2e-tree-folder.bmp");
  CloseAndWait(program, frame);

  const std::vector<TreePlacement> records = PlacementRecords(catalogue.folder + L"\\Tree.DAT");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].label, catalogue.title.c_str());
  EXPECT_STREQ(records[0].parentLabel, "ﾛｯｸ");

  Program again;
  ASSERT_TRUE(again.Start(catalogue.folder));
  frame = WaitForMainWindow(again.Pid());
  ASSERT_NE(frame, nullptr);
  HWND tree = ViewsOf(frame).tree;
  ASSERT_NE(WaitForTreeItem(tree, catalogue.title), nullptr) << TreeDump(tree);
  EXPECT_EQ(DepthOf(tree, catalogue.title), DepthOf(tree, "ﾛｯｸ") + 1) << TreeDump(tree);
  EXPECT_EQ(TreeDump(tree).substr(0, before.find(catalogue.title)), before.substr(0, before.find(catalogue.title)));
  CloseAndWait(again, frame);
}

// Modify after a file was added to the scanned folder: the album the file
// joins shows the new item.
TEST(TreeCommands, ModifyShowsAFileAddedToTheScannedFolder) {
  Catalogue catalogue;
  ASSERT_NO_FATAL_FAILURE(catalogue.Make());
  ASSERT_TRUE(WriteBytes(catalogue.music + L"\\Delta.mp3", Mp3File("Delta", "Dan", "First", 3)));
  Program program;
  ASSERT_TRUE(program.Start(catalogue.folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  HTREEITEM listItem = WaitForTreeItem(views.tree, catalogue.title);
  ASSERT_NE(listItem, nullptr) << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindTreeItem(views.tree, "First")));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 2; })) << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(listItem));

  PostMessageW(frame, WM_COMMAND, ID_TREE_MODIFY, 0);
  HWND question = WaitForDialog(program.Pid());
  ASSERT_NE(question, nullptr);
  EXPECT_NE(MessageText(question).find(catalogue.title), std::string::npos) << MessageText(question);
  AnswerMessageBox(question, IDYES);
  // Once the job is done the node is rebuilt: the album, shown anew, holds
  // the new file (shown while the job runs, it has the old rows).
  auto shown = [&] {
    for (int row = 0; row < ListItemCount(views.list); ++row)
      if (Contains(ListRowTexts(views.list, row), "Delta")) return true;
    return false;
  };
  // The job's outcome asks whether to show the error log: no.
  HWND outcome = WaitForMessageBox(program.Pid(), "ﾒﾃﾞｨｱﾘｽﾄの修正に成功しました。", 20000);
  ASSERT_NE(outcome, nullptr);
  AnswerMessageBox(outcome, IDNO);
  EXPECT_TRUE(WaitUntil(
      [&] {
        SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(FindTreeItem(views.tree, catalogue.title)));
        SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(FindTreeItem(views.tree, "First")));
        return WaitUntil(shown, 500);
      },
      20000))
      << TreeDump(views.tree);
  EXPECT_EQ(ListItemCount(views.list), 3);
  AnswerBoxes(program.Pid(), IDOK, 300);
  CloseAndWait(program, frame);
}

// A modify of a list whose folder did not change keeps what both list
// views show, the playlist in its own order, and what they save at the end.
TEST(TreeCommands, ModifyKeepsTheRowsOfBothViewsAndThePlaylistFile) {
  Catalogue catalogue;
  ASSERT_NO_FATAL_FAILURE(catalogue.Make());
  // Both views' rows from the last run: every song above, two below.
  CMediaList list;
  ASSERT_EQ(list.items.Load(Narrow(catalogue.listFile.c_str()).c_str()), kResultOk);
  CRefTable all, two;
  list.ReferToAll(&all);
  ASSERT_EQ(all.GetCount(), 3u);
  two.AddTail(all[2]);  // Charlie before Alpha: not the order of any sort
  two.AddTail(all[0]);
  ASSERT_EQ(all.SaveFile(Narrow((catalogue.folder + L"\\MLV.RT").c_str()).c_str()), kResultOk);
  ASSERT_EQ(two.SaveFile(Narrow((catalogue.folder + L"\\PLV.RT").c_str()).c_str()), kResultOk);

  Program program;
  ASSERT_TRUE(program.Start(catalogue.folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  auto rowsAre = [&](int upper, int lower) {
    return ListItemCount(views.list) == upper && ListItemCount(views.playList) == lower;
  };
  ASSERT_TRUE(WaitUntil([&] { return rowsAre(3, 2); }));
  HTREEITEM listItem = WaitForTreeItem(views.tree, catalogue.title);
  ASSERT_NE(listItem, nullptr) << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(listItem));

  PostMessageW(frame, WM_COMMAND, ID_TREE_MODIFY, 0);
  HWND question = WaitForMessageBox(program.Pid(), "を修正しますがよろしいですか?");
  ASSERT_NE(question, nullptr);
  AnswerMessageBox(question, IDYES);
  HWND outcome = WaitForMessageBox(program.Pid(), "ﾒﾃﾞｨｱﾘｽﾄの修正に成功しました。", 20000);
  ASSERT_NE(outcome, nullptr);
  AnswerMessageBox(outcome, IDNO);
  EXPECT_TRUE(WaitUntil([&] { return rowsAre(3, 2); }, 5000))
      << ListItemCount(views.list) << " " << ListItemCount(views.playList);
  ASSERT_EQ(ListItemCount(views.playList), 2);
  EXPECT_TRUE(Contains(ListRowTexts(views.playList, 0), "Charlie"));
  EXPECT_TRUE(Contains(ListRowTexts(views.playList, 1), "Alpha"));
  Sleep(200);
  Screenshot(frame, L"e2e-after-modify.bmp");
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});

  CRefTable saved;
  ASSERT_EQ(saved.LoadFile(Narrow((catalogue.folder + L"\\PLV.RT").c_str()).c_str()), kResultOk);
  EXPECT_EQ(saved.GetCount(), 2u);
}
