// The catalogue in the window: a library scanned by the tool into the TEMP
// folder shows in the tree, its groups fill the list, the grouping and the
// placement outlive a restart.
#include <windows.h>
#include <winioctl.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "res/Resource.h"
#include "support/AudioFixtures.h"
#include "support/win/WineDrives.h"
#include "tree/MediaTreeNode.h"
#include "tree/TreeFile.h"

using namespace e2e;

namespace {

// The tool of the same build, run in folder (where the settings are) with
// arguments; its exit code, or -1 when it does not start or end.
int RunTool(const std::wstring& folder, const std::wstring& arguments) {
  std::wstring command = L"\"" + ModuleFolder() + L"\\..\\..\\cli\\velmodex-cli.exe\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                      &startup, &info)) {
    return -1;
  }
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(info.hProcess, &code);
  else
    TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return static_cast<int>(code);
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(path.c_str());
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

struct Track {
  const char* folder;  // under the library's top
  const char* file;
  const char* title;
  const char* artist;
  const char* album;
  int number;
};

// Two albums by two artists, one artist on both: album and artist groups
// differ in number and in content.
const std::vector<Track> kLibrary = {
    {"Blue", "01.mp3", "Morning", "Aoi", "Blue Hour", 1}, {"Blue", "02.mp3", "Noon", "Aoi", "Blue Hour", 2},
    {"Blue", "03.mp3", "Dusk", "Kuro", "Blue Hour", 3},   {"Red", "01.mp3", "Ember", "Kuro", "Red Sky", 1},
    {"Red", "02.mp3", "Flame", "Kuro", "Red Sky", 2},
};

// The files of tracks under top (a track with folder "" directly in it).
void WriteLibrary(const std::wstring& top, const std::vector<Track>& tracks) {
  CreateDirectoryW(top.c_str(), nullptr);
  for (const Track& t : tracks) {
    const std::wstring folder = *t.folder ? top + L"\\" + Wide(t.folder) : top;
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteFileBytes(folder + L"\\" + Wide(t.file), Mp3File(t.title, t.artist, t.album, t.number));
  }
}

// The views: the tree in the outer splitter's left pane, the media list
// above the playlist in the inner one.
struct Views {
  HWND tree = nullptr;
  HWND list = nullptr;
  explicit Views(HWND frame) {
    HWND outer = GetDlgItem(frame, IDW_PANE_FIRST);
    tree = GetDlgItem(outer, IDW_PANE_FIRST);
    list = GetDlgItem(GetDlgItem(outer, IDW_PANE_FIRST + 1), IDW_PANE_FIRST);
  }
};

std::string Describe(const std::vector<TreeItem>& items) {
  std::string text;
  for (const TreeItem& item : items)
    text += std::string(static_cast<std::size_t>(item.depth) * 2, ' ') + item.text + "\n";
  return text;
}

// The tree's items in display order, as "depth:text".
std::vector<std::string> Shape(HWND tree) {
  std::vector<std::string> shape;
  for (const TreeItem& item : TreeItems(tree)) shape.push_back(std::to_string(item.depth) + ":" + item.text);
  return shape;
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

HTREEITEM FindItem(HWND tree, const std::string& text, int depth) {
  for (const TreeItem& item : TreeItems(tree))
    if (item.text == text && item.depth == depth) return item.item;
  return nullptr;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The list's texts of one column, row by row.
std::vector<std::string> Column(HWND list, int column) {
  std::vector<std::string> texts;
  const int count = ListItemCount(list);
  for (int row = 0; row < count; ++row) texts.push_back(ListCellText(list, row, column));
  return texts;
}

// A folder with settings and a scanned library in its TEMP folder.
class CatalogueWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewFolder();
    WriteSettings(folder_, 0);
    CreateDirectoryW((folder_ + L"\\Temp").c_str(), nullptr);
    WriteLibrary(folder_ + L"\\music", kLibrary);
    ASSERT_EQ(RunTool(folder_, L"scan music -q"), 0);
  }
  std::wstring folder_;
};

// Tree.DAT's records as the program left them.
std::vector<TreePlacement> PlacementsIn(const std::wstring& folder) {
  std::vector<TreePlacement> records;
  HANDLE file =
      CreateFileW((folder + L"\\Tree.DAT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return records;
  std::int32_t count = 0;
  DWORD read = 0;
  if (ReadFile(file, &count, sizeof count, &read, nullptr) && read == sizeof count) {
    for (std::int32_t i = 0; i < count; ++i) {
      TreePlacement record{};
      if (!ReadFile(file, &record, sizeof record, &read, nullptr) || read != sizeof record) break;
      records.push_back(record);
    }
  }
  CloseHandle(file);
  return records;
}

// Selects item from outside, as a click would, and waits for the list to
// show that many rows.
bool ShowGroup(const Views& views, HTREEITEM item, int rows) {
  if (!item) return false;
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  return WaitUntil([&] { return ListItemCount(views.list) == rows; });
}

const std::vector<std::string> kLibraryTree = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:music", "2:Blue Hour", "2:Red Sky"};

TEST_F(CatalogueWindow, GroupsFillTheListAndTheGroupingExpansionAndSelectionOutliveARestart) {
  WriteLibrary(folder_ + L"\\jazz", {{"", "01.mp3", "Owl", "Mori", "Night", 1}});
  ASSERT_EQ(RunTool(folder_, L"scan jazz -q"), 0);
  {
    Program program;
    ASSERT_TRUE(program.Start(folder_));
    HWND frame = WaitForMainWindow(program.Pid());
    ASSERT_NE(frame, nullptr);
    Views views(frame);
    // By album, each list under the root in the order of the titles.
    const std::vector<std::string> byAlbum = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:jazz", "2:Night", "1:music", "2:Blue Hour", "2:Red Sky"};
    ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == byAlbum; })) << Describe(TreeItems(views.tree));
    // Lists without a placement start folded, with no group chosen.
    EXPECT_FALSE(IsExpanded(views.tree, FindItem(views.tree, "jazz", 1)));
    EXPECT_FALSE(IsExpanded(views.tree, FindItem(views.tree, "music", 1)));
    EXPECT_EQ(ListItemCount(views.list), 0);

    ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Red Sky", 2), 2));
    EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Ember", "Flame"}));
    EXPECT_EQ(Column(views.list, 4), (std::vector<std::string>{"Red Sky", "Red Sky"}));
    ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Blue Hour", 2), 3));
    EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Morning", "Noon", "Dusk"}));
    EXPECT_EQ(Column(views.list, 2), (std::vector<std::string>{"Aoi", "Aoi", "Kuro"}));
    EXPECT_EQ(Column(views.list, 3), (std::vector<std::string>{"1", "2", "3"}));
    Screenshot(frame, L"e2e-catalogue-albums.bmp");

    // F3 through the program's own loop, where the accelerators are: the
    // selected group's list is grouped by artist, the other keeps albums.
    PostMessageW(views.tree, WM_KEYDOWN, VK_F3, 1);
    PostMessageW(views.tree, WM_KEYUP, VK_F3, 0xC0000001);
    const std::vector<std::string> byArtist = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:jazz", "2:Night", "1:music", "2:Aoi", "2:Kuro"};
    ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == byArtist; })) << Describe(TreeItems(views.tree));
    ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Kuro", 2), 3));
    EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Dusk", "Ember", "Flame"}));

    // A search over every list fills the list with what it found.
    HWND box = GetDlgItem(GetDlgItem(frame, IDW_TOOLBAR), IDC_SEARCH_TEXT);
    HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Owl"));
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil([&] { return Column(views.list, 1) == std::vector<std::string>{"Owl"}; }))
        << ListItemCount(views.list);
    EXPECT_EQ(ListCellText(views.list, 0, 2), "Mori");

    // Back to a group (Kuro is still the tree's selection: another one
    // first), with the other list folded away.
    ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Aoi", 2), 2));
    ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Kuro", 2), 3));
    SendMessageW(views.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(FindItem(views.tree, "jazz", 1)));
    EXPECT_TRUE(Dialogs(program.Pid()).empty());
    CloseAndWait(program, frame);
  }

  const std::vector<TreePlacement> placements = PlacementsIn(folder_);
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_STREQ(placements[0].label, "jazz");
  EXPECT_STREQ(placements[0].parentLabel, "ﾒﾃﾞｨｱﾙｰﾄ");
  EXPECT_EQ(placements[0].groupMode, GROUP_ALBUM);
  EXPECT_EQ(placements[0].expanded, 0u);
  EXPECT_EQ(placements[0].selectedChild, -1);
  EXPECT_STREQ(placements[1].label, "music");
  EXPECT_EQ(placements[1].nodeType, NODE_MEDIA_LIST);
  EXPECT_EQ(placements[1].parentType, NODE_ROOT);
  EXPECT_EQ(placements[1].groupMode, GROUP_ARTIST);
  EXPECT_EQ(placements[1].expanded, 1u);
  EXPECT_EQ(placements[1].selectedChild, 1);

  Program again;
  ASSERT_TRUE(again.Start(folder_));
  HWND frame = WaitForMainWindow(again.Pid());
  ASSERT_NE(frame, nullptr);
  Views views(frame);
  const std::vector<std::string> restored = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:jazz", "2:Night", "1:music", "2:Aoi", "2:Kuro"};
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == restored; })) << Describe(TreeItems(views.tree));
  EXPECT_FALSE(IsExpanded(views.tree, FindItem(views.tree, "jazz", 1)));
  EXPECT_TRUE(IsExpanded(views.tree, FindItem(views.tree, "music", 1)));
  ASSERT_TRUE(WaitUntil([&] { return TreeSelection(views.tree) == FindItem(views.tree, "Kuro", 2); }));
  // The list view shows again what it showed at exit (its saved contents);
  // the restored tree selection does not replace them.
  EXPECT_TRUE(WaitUntil([&] {
    return Column(views.list, 1) == std::vector<std::string>{"Dusk", "Ember", "Flame"};
  })) << ListItemCount(views.list);
  Screenshot(frame, L"e2e-catalogue-restored.bmp");
  ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Aoi", 2), 2));
  EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Morning", "Noon"}));
  ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Kuro", 2), 3));
  EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Dusk", "Ember", "Flame"}));
  EXPECT_TRUE(Dialogs(again.Pid()).empty());
  CloseAndWait(again, frame);
}

// The screen's colour at the top left corner of a tree item's label, which
// the tree fills with the node's background colour.
COLORREF LabelBackground(HWND tree, HTREEITEM item) {
  RemoteMemory memory(tree);
  RECT rect = {};
  *reinterpret_cast<HTREEITEM*>(&rect) = item;
  if (!memory.Write(&rect, sizeof rect) ||
      !SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress())) ||
      !memory.Read(&rect, sizeof rect))
    return CLR_INVALID;
  POINT corner = {rect.left + 1, rect.top + 1};
  ClientToScreen(tree, &corner);
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, corner.x, corner.y);
  ReleaseDC(nullptr, screen);
  return color;
}

// A search checks every item of a group for presence: the group leaves its
// "before search" colours at once, a group the search did not reach keeps
// them.
TEST_F(CatalogueWindow, AGroupWhoseItemsASearchCheckedIsDrawnNormal) {
  constexpr COLORREF kNormal = RGB(0, 160, 0), kBeforeSearch = RGB(200, 0, 0);
  CSystemData settings;
  const std::string path = Narrow((folder_ + L"\\Velmodex.ini").c_str());
  ASSERT_EQ(settings.Load(path.c_str()), SettingsLoad::kOk);
  settings.record.treeColors[1] = kNormal;
  settings.record.treeColors[9] = kBeforeSearch;
  ASSERT_EQ(settings.Save(path.c_str()), 0);
  Program program;
  ASSERT_TRUE(program.Start(folder_));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views(frame);
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == kLibraryTree; })) << Describe(TreeItems(views.tree));
  SendMessageW(views.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FindItem(views.tree, "music", 1)));
  const HTREEITEM blue = FindItem(views.tree, "Blue Hour", 2), red = FindItem(views.tree, "Red Sky", 2);
  ASSERT_TRUE(WaitUntil([&] { return LabelBackground(views.tree, blue) == kBeforeSearch; }))
      << std::hex << LabelBackground(views.tree, blue);
  EXPECT_EQ(LabelBackground(views.tree, red), kBeforeSearch);

  HWND toolbar = GetDlgItem(frame, IDW_TOOLBAR);
  SendMessageW(GetDlgItem(toolbar, IDC_SEARCH_FIELD), CB_SETCURSEL, 1, 0);  // album
  HWND edit = FindWindowExW(GetDlgItem(toolbar, IDC_SEARCH_TEXT), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Blue Hour"));
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 3; }));
  EXPECT_EQ(StatusTexts(GetDlgItem(frame, IDW_STATUS_BAR))[0], "ﾌｧｲﾙﾁｪｯｸ完了");
  EXPECT_TRUE(WaitUntil([&] { return LabelBackground(views.tree, blue) == kNormal; }, 3000))
      << std::hex << LabelBackground(views.tree, blue);
  EXPECT_EQ(LabelBackground(views.tree, red), kBeforeSearch);
  Screenshot(frame, L"e2e-catalogue-searched-group.bmp");
  CloseAndWait(program, frame);
}

// Chooses folder in the program's folder browser from outside: the path
// goes into the program's memory for BFFM_SETSELECTIONW, again until the
// browser's tree has filled and shows it selected, then OK.
bool ChooseInFolderBrowser(HWND browser, const std::wstring& folder, const std::string& name) {
  RemoteMemory memory(browser);
  if (!memory.ok() || !memory.Write(folder.c_str(), (folder.size() + 1) * sizeof(wchar_t))) return false;
  HWND tree = FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
  const bool chosen = WaitUntil([&] {
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress()));
    return TreeItemText(tree, TreeSelection(tree)) == name;
  });
  if (!chosen) return false;
  PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(browser, IDOK)));
  return true;
}

std::vector<std::wstring> ListFilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*.MLF").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

TEST_F(CatalogueWindow, ANewListFromTheFolderBrowserAppearsInTheTreeAndFillsTheList) {
  WriteLibrary(folder_ + L"\\choir",
               {{"Alto", "01.mp3", "Hymn", "Sora", "Voices", 1}, {"Alto", "02.mp3", "Psalm", "Sora", "Voices", 2}});
  Program program;
  ASSERT_TRUE(program.Start(folder_));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views(frame);
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == kLibraryTree; })) << Describe(TreeItems(views.tree));
  PostMessageW(frame, WM_COMMAND, ID_TREE_NEW_LIST, 0);
  HWND browser = WaitForDialog(program.Pid());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(TextOf(browser), "ﾌｫﾙﾀﾞ選択");
  EXPECT_TRUE(Contains(ChildTexts(browser), "ﾌｫﾙﾀﾞを選択してください。"));
  ASSERT_TRUE(ChooseInFolderBrowser(browser, folder_ + L"\\choir", "choir"));

  // The scan runs under its progress dialog, which goes when it is done.
  const std::vector<std::string> withChoir = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:choir",     "2:Voices",
                                              "1:music",    "2:Blue Hour", "2:Red Sky"};
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == withChoir; }, 20000)) << Describe(TreeItems(views.tree));
  ASSERT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }));
  EXPECT_EQ(ListFilesIn(folder_ + L"\\Temp").size(), 2u);
  ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Voices", 2), 2));
  EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Hymn", "Psalm"}));
  EXPECT_EQ(ListCellText(views.list, 0, 11), Narrow((folder_ + L"\\choir\\Alto\\01.mp3").c_str()));
  Screenshot(frame, L"e2e-catalogue-new-list.bmp");
  CloseAndWait(program, frame);

  // At exit the new list has its placement beside the old one.
  EXPECT_EQ(PlacementsIn(folder_).size(), 2u);
}

// A new user's first catalogue: no list at start, so the root has nothing
// to open; after Ctrl+N the new list is in sight, open and selected.
TEST(FirstCatalogue, TheNewListIsShownOpenAndSelectedUnderTheOpenedRoot) {
  const std::wstring folder = NewFolder();
  WriteSettings(folder, 0);
  WriteLibrary(folder + L"\\songs", kLibrary);
  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views(frame);
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == std::vector<std::string>{"0:ﾒﾃﾞｨｱﾙｰﾄ"}; }));
  PostMessageW(frame, WM_COMMAND, ID_TREE_NEW_LIST, 0);  // Ctrl+N
  HWND browser = WaitForDialog(program.Pid());
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(ChooseInFolderBrowser(browser, folder + L"\\songs", "songs"));
  const std::vector<std::string> shape = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:songs", "2:Blue Hour", "2:Red Sky"};
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == shape; }, 20000)) << Describe(TreeItems(views.tree));
  ASSERT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }));
  const HTREEITEM list = FindItem(views.tree, "songs", 1);
  EXPECT_TRUE(IsExpanded(views.tree, TreeItems(views.tree)[0].item));
  EXPECT_TRUE(IsExpanded(views.tree, list));
  EXPECT_EQ(TreeSelection(views.tree), list);
  // Its label and its groups' are on the screen, inside the tree.
  for (const char* label : {"songs", "Blue Hour", "Red Sky"}) {
    RemoteMemory memory(views.tree);
    RECT rect = {};
    *reinterpret_cast<HTREEITEM*>(&rect) = FindItem(views.tree, label, label == std::string("songs") ? 1 : 2);
    ASSERT_TRUE(memory.Write(&rect, sizeof rect));
    EXPECT_TRUE(SendMessageW(views.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress())))
        << label;
  }
  Screenshot(frame, L"e2e-first-catalogue.bmp");
  CloseAndWait(program, frame);
}

// A visible dialog of pid other than known; nullptr when none comes.
HWND WaitForOtherDialog(DWORD pid, HWND known) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND dialog : Dialogs(pid))
      if (dialog != known) found = dialog;
    return found != nullptr;
  });
  return found;
}

// The conversion dialog's two "..." buttons ask for a folder without a
// prompt of their own: the browser shows the program's caption and prompt.
TEST(FolderBrowser, TheConversionDialogsButtonsOpenItWithTheProgramsCaptionAndPrompt) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  PostMessageW(frame, WM_COMMAND, ID_CONVERT_OLD_LISTS, 0);
  HWND conversion = WaitForDialog(program.Pid());
  ASSERT_NE(conversion, nullptr);
  for (int button : {IDB_CONV_ADD_FOLDER, IDB_CONV_DESTINATION}) {
    SCOPED_TRACE(button);
    PostMessageW(conversion, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(conversion, button)));
    HWND browser = WaitForOtherDialog(program.Pid(), conversion);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(TextOf(browser), "ﾌｫﾙﾀﾞ選択");
    EXPECT_TRUE(Contains(ChildTexts(browser), "ﾌｫﾙﾀﾞを選択してください。"));
    if (button == IDB_CONV_ADD_FOLDER) Screenshot(browser, L"e2e-folder-browser.bmp");
    PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
  }
  PostMessageW(conversion, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(conversion); }));
  CloseAndWait(program, frame);
}

// ---- A list of a CD-ROM whose disc went into another drive

// The first disc of the test run ("LETTER:LABEL:SERIAL:HOST FOLDER").
struct Disc {
  char letter = 0;
  std::string label;
  DWORD serial = 0;
  std::string hostFolder;
};

Disc FirstDiscOfTheTestRun() {
  Disc disc;
  const char* spec = std::getenv("VEL_WINE_DISCS");
  if (spec == nullptr) return disc;
  const std::string word = std::string(spec).substr(0, std::string(spec).find(' '));
  const std::size_t a = word.find(':'), b = word.find(':', a + 1), c = word.find(':', b + 1);
  if (a != 1 || b == std::string::npos || c == std::string::npos) return disc;
  disc.letter = word[0];
  disc.label = word.substr(a + 1, b - a - 1);
  disc.serial = static_cast<DWORD>(std::strtoul(word.substr(b + 1, c - b - 1).c_str(), nullptr, 16));
  disc.hostFolder = word.substr(c + 1);
  return disc;
}

bool DriveExists(char letter) { return (GetLogicalDrives() & (1u << (letter - 'A'))) != 0; }

class CdRomList : public CatalogueWindow {
 protected:
  static constexpr char kOtherDrive = 'T';
  void SetUp() override {
    disc_ = FirstDiscOfTheTestRun();
    if (disc_.letter == 0) GTEST_SKIP() << "no CD-ROM drives of the test run (VEL_WINE_DISCS)";
    ASSERT_FALSE(DriveExists(kOtherDrive)) << kOtherDrive << ": is free";
    CatalogueWindow::SetUp();
    if (HasFatalFailure()) return;
    top_ = std::wstring(1, static_cast<wchar_t>(disc_.letter)) + L":\\e2e-" + std::to_wstring(GetCurrentProcessId());
    WriteLibrary(top_,
                 {{"Act1", "01.mp3", "Overture", "Hana", "Opera", 1}, {"Act1", "02.mp3", "Aria", "Hana", "Opera", 2}});
  }
  void TearDown() override {
    if (disc_.letter == 0) return;
    if (moved_) {
      wine_drives::DefineDrive(kOtherDrive, DRIVE_NO_ROOT_DIR, "", "", 0);
      EXPECT_TRUE(wine_drives::DefineDrive(disc_.letter, DRIVE_CDROM, disc_.hostFolder, disc_.label, disc_.serial));
    }
    for (const char* file : {"\\Act1\\01.mp3", "\\Act1\\02.mp3"}) DeleteFileW((top_ + Wide(file)).c_str());
    RemoveDirectoryW((top_ + L"\\Act1").c_str());
    RemoveDirectoryW(top_.c_str());
  }
  // Out of its drive, into the other one.
  bool MoveDisc() {
    moved_ = true;
    return wine_drives::DefineDrive(disc_.letter, DRIVE_NO_ROOT_DIR, "", "", 0) &&
           wine_drives::DefineDrive(kOtherDrive, DRIVE_CDROM, disc_.hostFolder, disc_.label, disc_.serial);
  }
  Disc disc_;
  std::wstring top_;
  bool moved_ = false;
};

// The disc's free size is its host file system's, which other programs may
// change, and the medium search compares it: a miss names that cause.
ULONGLONG FreeBytes(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  ULARGE_INTEGER free = {};
  return GetDiskFreeSpaceExW(root, nullptr, nullptr, &free) ? free.QuadPart : 0;
}

TEST_F(CdRomList, IsFoundInTheDriveItsDiscMovedToAndShowsThePathsThere) {
  ASSERT_EQ(RunTool(folder_, L"scan " + top_ + L" -q"), 0);
  const ULONGLONG freeWhenScanned = FreeBytes(disc_.letter);
  ASSERT_TRUE(MoveDisc());
  ASSERT_FALSE(DriveExists(disc_.letter));
  Program program;
  ASSERT_TRUE(program.Start(folder_));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views(frame);
  // Titled by the disc's label, after the fixed-disk list whatever the
  // titles say.
  const std::vector<std::string> shape = {"0:ﾒﾃﾞｨｱﾙｰﾄ", "1:music",          "2:Blue Hour",
                                          "2:Red Sky",  "1:" + disc_.label, "2:Opera"};
  ASSERT_TRUE(WaitUntil([&] { return Shape(views.tree) == shape; })) << Describe(TreeItems(views.tree));
  ASSERT_TRUE(ShowGroup(views, FindItem(views.tree, "Opera", 2), 2));
  const std::string moved = std::string(1, kOtherDrive) + ":\\e2e-" + std::to_string(GetCurrentProcessId());
  EXPECT_EQ(Column(views.list, 1), (std::vector<std::string>{"Overture", "Aria"}));
  EXPECT_EQ(Column(views.list, 11), (std::vector<std::string>{moved + "\\Act1\\01.mp3", moved + "\\Act1\\02.mp3"}))
      << (FreeBytes(kOtherDrive) != freeWhenScanned ? "the disc's free size moved while the test ran" : "");
  Screenshot(frame, L"e2e-catalogue-cdrom.bmp");
  EXPECT_TRUE(Dialogs(program.Pid()).empty());
  CloseAndWait(program, frame);
}

}  // namespace
