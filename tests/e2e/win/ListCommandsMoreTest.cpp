// More of the list view's commands in the real program: a search result
// dragged into the playlist, saved as a reference file and loaded back
// through the file dialogs; the favourites after plays counted through the
// Winamp double; copy text read back from the clipboard; and the rows drawn
// in the colours of the settings.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "platform/CodePage.h"
#include "res/Resource.h"

using namespace e2e;

namespace {

// Three titles hold "夜" (a search finds them, Alpha not); the second byte
// of "ソ" is that of a backslash.
const char* const kDawn = "夜明けの汽車";
const char* const kMidnight = "真夜中の散歩";
const char* const kSonata = "夜空のソナタ";
const std::vector<Song> kSongs = {{kDawn, "山田太郎", "朝の歌", 1},
                                  {kMidnight, "佐藤花子", "夜の歌", 1},
                                  {kSonata, "佐藤花子", "夜の歌", 2},
                                  {"Alpha", "Ann", "First", 1}};

// The playlist pane's box of reference files.
constexpr int kPlayListComboId = 130;

// Colours of the list's styles (text, odd column, even column), each one
// of its own so that a pixel tells which style drew it.
struct StyleColours {
  COLORREF text, odd, even;
};
const StyleColours kNormal = {RGB(0, 0, 0), RGB(255, 255, 224), RGB(224, 255, 255)};
const StyleColours kNormalSelected = {RGB(255, 255, 255), RGB(0, 0, 160), RGB(0, 96, 192)};
const StyleColours kAbnormal = {RGB(96, 96, 96), RGB(255, 224, 224), RGB(255, 192, 192)};
const StyleColours kAbnormalSelected = {RGB(255, 255, 255), RGB(160, 0, 0), RGB(192, 64, 64)};
const StyleColours kInsertion = {RGB(255, 255, 255), RGB(0, 128, 0), RGB(0, 160, 0)};
const StyleColours kNormalCell = {RGB(0, 0, 0), RGB(255, 200, 0), RGB(255, 160, 0)};
const StyleColours kAbnormalCell = {RGB(0, 0, 0), RGB(255, 0, 255), RGB(200, 0, 200)};

void SetListColours(SystemDataRecord& r) {
  const StyleColours* order[] = {&kNormal,    &kNormalSelected, &kAbnormal,   &kAbnormalSelected,
                                 &kInsertion, nullptr,          &kNormalCell, &kAbnormalCell};
  for (int i = 0; i < 8; ++i) {
    const StyleColours none = {0, 0, 0};
    const StyleColours& c = order[i] ? *order[i] : none;
    r.listColors[i * 3] = c.text;
    r.listColors[i * 3 + 1] = c.odd;
    r.listColors[i * 3 + 2] = c.even;
  }
}

// A cell's rectangle in screen coordinates (column as the control counts).
bool CellScreenRect(HWND list, int row, int column, RECT* rect) {
  RemoteMemory memory(list);
  if (!memory.ok()) return false;
  RECT query = {};
  query.top = column;
  query.left = LVIR_LABEL;
  if (!memory.Write(&query, sizeof query)) return false;
  if (!SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(memory.StructAddress()))) return false;
  if (!memory.Read(rect, sizeof *rect)) return false;
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(rect), 2);
  return true;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A click with real mouse input; with ctrl held when asked.
void ClickAt(POINT at, bool ctrl = false) {
  MouseTo(at.x, at.y);
  if (ctrl) keybd_event(VK_CONTROL, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Sleep(30);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  if (ctrl) keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  Sleep(100);
}

// The clipboard's text in one format: code page 932 bytes for CF_TEXT, the
// UTF-16 text turned into code page 932 for CF_UNICODETEXT; empty when the
// clipboard holds none.
std::string ClipboardText(UINT format) {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(format)) {
    if (const void* bytes = GlobalLock(data)) {
      text = format == CF_UNICODETEXT ? Narrow(static_cast<const wchar_t*>(bytes)) : static_cast<const char*>(bytes);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Whether the clipboard offers any text.
bool HasClipboardText() { return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT); }

std::string Hex(COLORREF colour) {
  char text[16];
  wsprintfA(text, "%06X", static_cast<unsigned>(colour));
  return text;
}

// The colour on screen at a point, as hex for readable failures.
std::string PixelAt(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return Hex(colour);
}

class ListCommandsMore : public testing::Test {
 protected:
  void SetUp() override {
    log = folder + L"\\player.log";
    SetEnvironmentVariableW(L"VEL_PLAYER_LOG", log.c_str());
    const std::string winamp = Narrow((ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe").c_str());
    const std::string saveFolder = Narrow(folder.c_str());
    WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
      r.playerWord = 0;  // Winamp, started from its path when it is not running
      lstrcpynA(r.winampPath, winamp.c_str(), sizeof r.winampPath);
      lstrcpynA(r.playListSaveFolder, saveFolder.c_str(), sizeof r.playListSaveFolder);
      r.favouritesTimeCondition = 0;
      r.favouritesCount = 3;
      SetListColours(r);
    });
    music = WriteMusic(folder, kSongs);
    std::string out;
    ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
    const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
    ASSERT_EQ(lists.size(), 1u);
    listFile = lists[0];
    ASSERT_EQ(RunCli(folder, L"dump \"" + listFile + L"\"", &dump), 0) << dump;
    title = platform::Utf8ToCp932(JsonText(dump, "title"));
  }
  void TearDown() override {
    CloseWinampDoubles();
    SetEnvironmentVariableW(L"VEL_PLAYER_LOG", nullptr);
  }

  // Starts the program; its frame and views once the list is in the tree.
  HWND Start(Program& program) {
    if (!program.Start(folder)) return nullptr;
    HWND frame = WaitForMainWindow(program.Pid());
    if (!frame) return nullptr;
    views = ViewsOf(frame);
    EXPECT_TRUE(WaitUntil([&] { return FindTreeItem(views.tree, title) != nullptr; })) << TreeDump(views.tree);
    return frame;
  }
  // Types text into the toolbar's search box and presses Enter.
  void Search(HWND frame, const std::string& text) {
    HWND box = GetDlgItem(GetDlgItem(frame, IDW_TOOLBAR), IDC_SEARCH_TEXT);
    HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text.c_str()).c_str()));
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  }
  // The texts of one column, row by row.
  static std::vector<std::string> ColumnTexts(HWND list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < ListItemCount(list); ++row) texts.push_back(ListCellText(list, row, column));
    return texts;
  }
  static std::vector<std::vector<std::string>> AllRows(HWND list) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < ListItemCount(list); ++row) rows.push_back(ListRowTexts(list, row));
    return rows;
  }
  static int RowOf(HWND list, int column, const std::string& text) {
    const std::vector<std::string> texts = ColumnTexts(list, column);
    for (std::size_t row = 0; row < texts.size(); ++row)
      if (texts[row] == text) return static_cast<int>(row);
    return -1;
  }
  void Play(const std::wstring& arguments) {
    std::string out;
    ASSERT_EQ(RunCli(folder, L"play " + arguments, &out), 0) << out;
  }

  std::wstring folder = NewFolder();
  std::wstring log, music, listFile;
  std::string dump, title;
  Views views;
};

}  // namespace

// One run: a search from the toolbar, its rows dragged into the playlist,
// saved there through the save dialog, the playlist emptied and the file
// loaded back through the open dialog: the same rows in the same order,
// and the file in the playlist box.
TEST_F(ListCommandsMore, ASearchResultSavedAsAReferenceFileComesBackInThePlaylist) {
  Program program;
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(views.playList, nullptr);
  const int titleColumn = ColumnNamed(views.list, "ﾄﾗｯｸ名");
  const int playTitleColumn = ColumnNamed(views.playList, "ﾄﾗｯｸ名");
  ASSERT_GT(titleColumn, 0);
  ASSERT_GT(playTitleColumn, 0);

  ASSERT_NO_FATAL_FAILURE(Search(frame, "夜"));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 3; })) << ListItemCount(views.list);
  const std::vector<std::string> found = ColumnTexts(views.list, titleColumn);
  for (const char* each : {kDawn, kMidnight, kSonata}) EXPECT_TRUE(Contains(found, each)) << each;

  // Every row of the result dragged into the empty playlist.
  PostMessageW(frame, WM_COMMAND, ID_LIST_SELECT_ALL, 0);
  ASSERT_TRUE(WaitUntil([&] { return ListSelectedRows(views.list).size() == 3; }));
  SetForegroundWindow(frame);
  RECT from, to;
  ASSERT_TRUE(CellScreenRect(views.list, 1, titleColumn, &from));
  GetWindowRect(views.playList, &to);
  DragWithTheMouse(Centre(from), Centre(to));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.playList) == 3; }, 5000)) << ListItemCount(views.playList);
  EXPECT_EQ(ColumnTexts(views.playList, playTitleColumn), found);
  const std::vector<std::vector<std::string>> dragged = AllRows(views.playList);

  // Saved from the playlist (a click puts the focus there): the dialog
  // answered from outside.
  RECT row;
  ASSERT_TRUE(CellScreenRect(views.playList, 0, playTitleColumn, &row));
  ClickAt(Centre(row));
  PostMessageW(frame, WM_COMMAND, ID_LIST_SAVE, 0);
  HWND save = WaitForDialog(program.Pid());
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(TextOf(save), "ﾒﾃﾞｨｱﾘｽﾄの保存");
  Sleep(300);  // drawn before the picture is taken
  Screenshot(save, L"e2e-reference-save.bmp");
  const std::wstring path = folder + L"\\夜の曲.rt";
  ASSERT_TRUE(AnswerFileDialog(save, path));
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(path).size() == 38u + 3 * 36u; }, 5000)) << ReadBytes(path).size();
  std::string refs;
  ASSERT_EQ(RunCli(folder, L"refs \"" + path + L"\"", &refs), 0) << refs;
  EXPECT_EQ(JsonNumbers(refs, "count"), std::vector<long>{3}) << refs;
  // The rows' selection goes with them: the clicked first row only.
  const std::vector<long> selected = JsonNumbers(refs, "selected");
  ASSERT_EQ(selected.size(), 3u) << refs;
  EXPECT_NE(selected[0], 0) << refs;
  EXPECT_EQ(selected[1], 0) << refs;
  EXPECT_EQ(selected[2], 0) << refs;
  const std::string listId = JsonText(dump, "list_id");
  for (std::size_t at = refs.find("\"list_id\""), n = 0; n < 3; ++n, at = refs.find("\"list_id\"", at + 1)) {
    ASSERT_NE(at, std::string::npos) << refs;
    EXPECT_EQ(JsonText(refs, "list_id", at), listId) << refs;
  }

  // The playlist emptied, then the file loaded back through the open dialog.
  PostMessageW(frame, WM_COMMAND, ID_LIST_SELECT_ALL, 0);
  PostMessageW(frame, WM_COMMAND, ID_LIST_DELETE, 0);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.playList) == 0; }, 5000)) << ListItemCount(views.playList);
  PostMessageW(frame, WM_COMMAND, ID_LIST_LOAD, 0);
  HWND open = WaitForDialog(program.Pid());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(TextOf(open), "ﾒﾃﾞｨｱﾘｽﾄの読み込み");
  ASSERT_TRUE(AnswerFileDialog(open, path));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.playList) == 3; }, 5000)) << ListItemCount(views.playList);
  EXPECT_EQ(AllRows(views.playList), dragged);
  HWND combo = GetDlgItem(GetParent(views.playList), kPlayListComboId);
  EXPECT_EQ(ComboEntries(combo), std::vector<std::string>{Narrow(path.c_str())});
  EXPECT_EQ(ComboSelection(combo), 0);
  Sleep(200);
  Screenshot(frame, L"e2e-reference-loaded.bmp");
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}

// Plays counted by the CLI through the Winamp double, then one run: the
// favourites command shows the most played first (three of them, as the
// settings say); copy text puts the clicked title on the clipboard; a
// search with a file gone shows the rows in the colours of their styles.
TEST_F(ListCommandsMore, FavouritesCopyTextAndTheColoursOfTheRows) {
  // Every item once, the three "夜" titles twice, the sonata three times.
  ASSERT_NO_FATAL_FAILURE(Play(L"\"" + listFile + L"\""));
  ASSERT_NO_FATAL_FAILURE(Play(L"--search \"" + Wide("夜") + L"\" --field 0"));
  ASSERT_NO_FATAL_FAILURE(Play(L"--search \"" + Wide("ソナタ") + L"\" --field 0"));
  CloseWinampDoubles();  // not needed further; its window would cover the list
  std::string favourites;
  ASSERT_EQ(RunCli(folder, L"favourites", &favourites), 0) << favourites;
  // The two played twice rank in list order, Alpha (once) is past the count.
  std::vector<std::string> ranked = {kSonata};
  for (std::size_t at = dump.find("\"title\"", dump.find('\n')); at != std::string::npos;
       at = dump.find("\"title\"", at + 1)) {
    const std::string each = platform::Utf8ToCp932(JsonText(dump, "title", at));
    if (each == kDawn || each == kMidnight) ranked.push_back(each);
  }
  ASSERT_EQ(ranked.size(), 3u) << dump;
  std::vector<std::string> cliRanked;
  for (std::size_t at = favourites.find("\"title\""); at != std::string::npos;
       at = favourites.find("\"title\"", at + 1))
    cliRanked.push_back(platform::Utf8ToCp932(JsonText(favourites, "title", at)));
  EXPECT_EQ(cliRanked, ranked) << favourites;
  // A file gone since: only the presence check of a search shows it.
  ASSERT_TRUE(DeleteFileW((music + L"\\" + Wide(kMidnight) + L".mp3").c_str()));

  Program program;
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  const int titleColumn = ColumnNamed(views.list, "ﾄﾗｯｸ名");
  ASSERT_GT(titleColumn, 0);
  PostMessageW(frame, WM_COMMAND, ID_FAVOURITES_SEARCH, 0);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 3; }, 5000)) << ListItemCount(views.list);
  EXPECT_EQ(ColumnTexts(views.list, titleColumn), ranked);

  // Copy text: a click on a cell of the first row, then the command. The
  // track number is drawn right-aligned; the comment is empty, which
  // empties the clipboard.
  SetForegroundWindow(frame);
  const struct {
    const char* column;
    const char* text;
  } copies[] = {{"ﾄﾗｯｸ名", kSonata}, {"ﾄﾗｯｸ番号", "2"}, {"ｺﾒﾝﾄ", ""}};
  RECT cell;
  for (const auto& copy : copies) {
    const int column = ColumnNamed(views.list, copy.column);
    ASSERT_GT(column, 0) << copy.column;
    ASSERT_TRUE(CellScreenRect(views.list, 0, column, &cell));
    ClickAt(Centre(cell));
    ASSERT_TRUE(WaitUntil([&] { return ListSelectedRows(views.list) == std::vector<int>{0}; }, 3000));
    // Not opened from here until the program has changed it: an open from
    // here just before the copy made the program find the clipboard taken
    // (under Wine), and a copy that cannot open it does nothing.
    const DWORD sequence = GetClipboardSequenceNumber();
    PostMessageW(frame, WM_COMMAND, ID_LIST_COPY_TEXT, 0);
    EXPECT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != sequence; }, 5000)) << copy.column;
    const bool empty = *copy.text == '\0';
    EXPECT_TRUE(WaitUntil([&] { return empty ? !HasClipboardText() : ClipboardText(CF_TEXT) == copy.text; }, 5000))
        << copy.column << ": " << ClipboardText(CF_TEXT);
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), copy.text) << copy.column;
  }

  // The search checks the files: the missing one draws as abnormal. A click
  // on the sonata's title selects it and makes that the focused cell.
  ASSERT_NO_FATAL_FAILURE(Search(frame, "夜"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ListItemCount(views.list) == 3 && RowOf(views.list, titleColumn, kDawn) >= 0 &&
               RowOf(views.list, titleColumn, kMidnight) >= 0 && ListSelectedRows(views.list).empty();
      },
      10000))
      << ListItemCount(views.list);
  const int dawn = RowOf(views.list, titleColumn, kDawn);
  const int midnight = RowOf(views.list, titleColumn, kMidnight);
  const int sonata = RowOf(views.list, titleColumn, kSonata);
  ASSERT_GE(sonata, 0);
  ASSERT_TRUE(CellScreenRect(views.list, sonata, titleColumn, &cell));
  ClickAt(Centre(cell));
  ASSERT_TRUE(WaitUntil([&] { return ListSelectedRows(views.list) == std::vector<int>{sonata}; }, 3000));
  // Park the cursor outside, so no hover state and no tooltip covers a row.
  RECT window;
  GetWindowRect(frame, &window);
  MouseTo(window.right + 20, window.bottom + 20);

  // Where no text is drawn (the right inset of a cell) the background
  // shows: the title column (display position 1) takes the even colour,
  // the next one the odd colour, and the image column (position 0) the
  // odd colour of the row's style.
  const int next = titleColumn + 1;
  ASSERT_LT(next, ListColumnCount(views.list));
  struct Probe {
    int row, column;
    COLORREF expected;
    const char* what;
  } probes[] = {
      {sonata, titleColumn, kNormalCell.even, "focused cell"},
      {sonata, next, kNormalSelected.odd, "selected, odd column"},
      {sonata, 0, kNormalSelected.odd, "selected, image column"},
      {dawn, titleColumn, kNormal.even, "normal, even column"},
      {dawn, next, kNormal.odd, "normal, odd column"},
      {midnight, titleColumn, kAbnormal.even, "abnormal, even column"},
      {midnight, next, kAbnormal.odd, "abnormal, odd column"},
  };
  auto pixelOf = [&](const Probe& probe) {
    RECT r;
    if (!CellScreenRect(views.list, probe.row, probe.column, &r)) return std::string("no cell");
    return PixelAt({r.right - 2, (r.top + r.bottom) / 2});
  };
  // The click's repaint done: the focused cell shows its colour.
  EXPECT_TRUE(WaitUntil([&] { return pixelOf(probes[0]) == Hex(probes[0].expected); }, 3000)) << pixelOf(probes[0]);
  Screenshot(frame, L"e2e-list-styles.bmp");
  for (const Probe& probe : probes) EXPECT_EQ(pixelOf(probe), Hex(probe.expected)) << probe.what;
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}
