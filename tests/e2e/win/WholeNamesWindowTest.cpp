// A library named in many scripts, in the real program: catalogued through
// the new-list command, its groups selected, its rows read from outside
// (the wide question gives each whole text, the narrow one its code page
// 932 form), and a list renamed to a title code page 932 lacks, which it
// keeps across a restart.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "support/WholeNameFixtures.h"

using namespace e2e;

namespace {

// The first tree item whose whole label is utf8.
HTREEITEM FindWholeTreeItem(HWND tree, const std::string& utf8) {
  for (const TreeItem& item : TreeItems(tree))
    if (WholeTreeItemText(tree, item.item) == utf8) return item.item;
  return nullptr;
}

std::string WholeTreeDump(HWND tree) {
  std::string dump;
  for (const TreeItem& item : TreeItems(tree))
    dump += std::string(static_cast<std::size_t>(item.depth) * 2, ' ') + WholeTreeItemText(tree, item.item) + "\n";
  return dump;
}

void Select(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

}  // namespace

TEST(WholeNamesWindow, ALibraryOfManyScriptsIsShownWholeAndARenameSurvivesARestart) {
  const std::wstring folder = NewFolder();
  WriteCatalogueSettings(folder, [](SystemDataRecord&) {});
  const std::wstring music = folder + L"\\library";
  const std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  wholenames::Write(Utf8(music), songs);

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views = ViewsOf(frame);
  PostMessageW(frame, WM_COMMAND, ID_TREE_NEW_LIST, 0);
  HWND browser = WaitForDialog(program.Pid());
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(ChooseFolder(browser, music, "library"));
  HTREEITEM listItem = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (listItem = FindTreeItem(views.tree, "library")) != nullptr; }, 20000))
      << TreeDump(views.tree);
  ASSERT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }));
  AnswerBoxes(program.Pid(), IDOK, 300);

  // By artist: one group of each, named whole, holding its song.
  Select(views.tree, listItem);
  PostMessageW(frame, WM_COMMAND, ID_TREE_SHOW_ARTIST, 0);
  const int title = ColumnNamed(views.list, "ﾄﾗｯｸ名"), artist = ColumnNamed(views.list, "ｱｰﾃｨｽﾄ名"),
            file = ColumnNamed(views.list, "ﾌｧｲﾙ名");
  ASSERT_GT(title, 0);
  ASSERT_GT(artist, 0);
  ASSERT_GT(file, 0);
  for (const wholenames::Song& song : songs) {
    SCOPED_TRACE(song.file);
    HTREEITEM group = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (group = FindWholeTreeItem(views.tree, song.artist)) != nullptr; }, 5000))
        << WholeTreeDump(views.tree);
    Select(views.tree, group);
    ASSERT_TRUE(WaitUntil(
        [&] { return ListItemCount(views.list) == 1 && WholeListCellText(views.list, 0, artist) == song.artist; }));
    EXPECT_EQ(WholeListCellText(views.list, 0, title), song.title);
    // The file name column shows the name without its extension.
    EXPECT_EQ(WholeListCellText(views.list, 0, file), song.file.substr(0, song.file.rfind('.')));
    // The narrow question gets the code page 932 form.
    EXPECT_EQ(NarrowListCellText(views.list, 0, title), platform::Utf8ToCp932(song.title));
  }

  Sleep(300);
  Screenshot(frame, L"e2e-whole-artists.bmp");

  // By folder: the one folder's group holds every song; a picture of the
  // scripts for the eye.
  listItem = FindTreeItem(views.tree, "library");
  Select(views.tree, listItem);
  PostMessageW(frame, WM_COMMAND, ID_TREE_SHOW_FOLDER, 0);
  HTREEITEM folderGroup = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    listItem = FindTreeItem(views.tree, "library");
    folderGroup = listItem ? reinterpret_cast<HTREEITEM>(SendMessageW(views.tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                      reinterpret_cast<LPARAM>(listItem)))
                           : nullptr;
    return folderGroup && WholeTreeItemText(views.tree, folderGroup) == "library";
  })) << WholeTreeDump(views.tree);
  Select(views.tree, folderGroup);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == static_cast<int>(songs.size()); }));
  std::vector<std::string> titles;
  for (int row = 0; row < ListItemCount(views.list); ++row) titles.push_back(WholeListCellText(views.list, row, title));
  for (const wholenames::Song& song : songs) EXPECT_TRUE(Contains(titles, song.title)) << song.file;
  Sleep(300);
  Screenshot(frame, L"e2e-whole-names.bmp");

  // A rename in place to a title code page 932 lacks.
  const std::string renamed = u8"Sigur Rós";
  SetFocus(views.tree);
  HWND edit = reinterpret_cast<HWND>(SendMessageW(views.tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(listItem)));
  if (!edit) edit = reinterpret_cast<HWND>(SendMessageW(views.tree, TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  const std::u16string wide = platform::Utf8ToUtf16(renamed);
  const std::wstring typed(wide.begin(), wide.end());
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(edit, WM_CHAR, VK_RETURN, 0x001C0001);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(WaitUntil([&] { return FindWholeTreeItem(views.tree, renamed) != nullptr; }, 5000))
      << WholeTreeDump(views.tree);
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});

  // The next start shows it whole, from the list file and Tree.DAT.
  Program again;
  ASSERT_TRUE(again.Start(folder));
  frame = WaitForMainWindow(again.Pid());
  ASSERT_NE(frame, nullptr);
  views = ViewsOf(frame);
  EXPECT_TRUE(WaitUntil([&] { return FindWholeTreeItem(views.tree, renamed) != nullptr; }))
      << WholeTreeDump(views.tree);
  // The tool finds the list by its whole title, which the list file keeps
  // beside the code page 932 field.
  std::string dump;
  EXPECT_EQ(RunCli(folder, L"dump \"" + typed + L"\"", &dump), 0) << dump.substr(0, 600);
  EXPECT_NE(dump.find("library.MLF"), std::string::npos) << dump.substr(0, 600);
  EXPECT_EQ(CloseAnswering(again, frame), std::vector<std::string>{});
}
