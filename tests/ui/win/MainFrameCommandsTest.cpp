// The frame's commands: new media list from a scanned folder, search,
// help, options; saving the lists when the window goes.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "FrameFixtures.h"
#include "ModalScript.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "support/WholeNameFixtures.h"
#include "ui/Text.h"

namespace {

// Each test fills the music folder or the TEMP folder first and only then calls Open(), because
// the frame reads the stored lists as it opens. Commands then go in as window messages, and the
// checks read what the frame told its views, what messages it showed and what lies on disk.
class MainFrameCommandsTest : public FrameTest {
 protected:
  // SendMessageW returns only after the frame has handled the command, so the synchronous effects
  // can be checked on the next line. A scan goes on after that, and a test that starts one has to
  // pump messages with PumpUntil.
  void Command(CMainFrame& frame, int id) { SendMessageW(frame.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Only fills in the box and the field choice; no search runs yet. CB_SETCURSEL sends no
  // selection notification to the parent, so the search starts with the command or the Enter that
  // follows.
  void SetSearch(CMainFrame& frame, const std::string& text, int field) {
    ui::SetWindowText(frame.SearchTextBox()->hwnd(), text);
    SendMessageW(frame.SearchFieldBox(), CB_SETCURSEL, field, 0);
  }

  RecordingMessages messages;  // before any frame opens: loading may report
};

}  // namespace

TEST_F(MainFrameCommandsTest, ANewListFromAScannedFolderIsStoredUnderAUniqueNameAndPlaced) {
  library.AddSong("a.mp3", "一");
  library.AddSong("b.mp3", "二");
  // The folder of the last creation is where the browser has to open the first time. Its text is
  // in code page 932, while the browser double gets and gives UTF-8, hence the conversions below.
  CopyText(settings.record.lastCreationFolder, sizeof settings.record.lastCreationFolder, "C:\\前回");
  auto frame = Open();
  FrameBrowserDouble browser;
  // The first flag says that the browser started, the second that the user chose a folder rather
  // than cancelling; the third member holds the chosen folder.
  browser.answer = {true, true, {platform::Cp932ToUtf8(library.music.path())}};
  frame->told.clear();

  // Both rounds scan the same folder, so the second meets a name already taken. Each waits for one
  // more message to the tree, 1 and then 2, and after that for the frame to be idle, because a
  // command given while it is busy would not start a scan.
  for (int scan = 0; scan < 2; ++scan) {
    Command(*frame, ID_TREE_NEW_LIST);
    ASSERT_TRUE(PumpUntil([&] { return frame->CodesTo(CViewNotifier::kTree).size() == std::size_t(scan + 1); }));
    ASSERT_TRUE(PumpUntil([&] { return !frame->IsBusy(); }));
  }
  EXPECT_EQ(browser.owners[0], frame->hwnd());
  EXPECT_EQ(browser.starts[0], platform::Cp932ToUtf8("C:\\前回"));
  // The first scan stored its folder in the settings, so the second browser starts there and no
  // longer at the folder set above.
  EXPECT_EQ(browser.starts[1], platform::Cp932ToUtf8(library.music.path()));
  EXPECT_EQ(std::string(FieldText(settings.record.lastCreationFolder, 260)), library.music.path());
  EXPECT_TRUE(messages.shown.empty());

  ASSERT_EQ(frame->Collection().lists().size(), 2u);
  auto told = frame->ToldTo(CViewNotifier::kTree);
  auto list = frame->Collection().lists().begin();
  for (int i = 0; i < 2; ++i, ++list) {
    EXPECT_EQ(told[i].code, ViewNotifyCode::kPlaceList);
    // The address is compared, not the contents: the tree must be handed the list that lives in
    // the collection, not a copy of it.
    EXPECT_EQ(told[i].list, &*list);
    EXPECT_EQ(list->items.GetCount(), 2u);
    // Not modified means the new list was already saved when it was placed, so nothing is left to
    // write when the window goes.
    EXPECT_FALSE(list->items.IsModified());
  }
  // The folder's name, then the same with _%001%; both files are there.
  const std::string name = library.music.path().substr(library.music.path().rfind('\\') + 1);
  list = frame->Collection().lists().begin();
  EXPECT_EQ(std::string(FieldText(list->items.header.savePath, 260)), library.temp.Join(name + ".MLF"));
  ++list;
  EXPECT_EQ(std::string(FieldText(list->items.header.savePath, 260)), library.temp.Join(name + "_%001%.MLF"));
  EXPECT_TRUE(platform::FileExists(library.temp.Join(name + ".MLF").c_str()));
  EXPECT_TRUE(platform::FileExists(library.temp.Join(name + "_%001%.MLF").c_str()));
  // The scanned items end up in the new list alone; the frame's working list is left empty.
  EXPECT_EQ(frame->WorkingList().items.GetCount(), 0u);
}

// A folder whose name code page 932 lacks, chosen in the browser, is walked
// by its whole path, and the browser opens there next time.
TEST_F(MainFrameCommandsTest, ANewListFromAFolderOfAnyNameScansItByItsWholePath) {
  // The accented o has no place in code page 932, so a path that passed through that code page
  // would no longer name this folder.
  const std::string folder = platform::Cp932ToUtf8(library.music.path()) + u8"\\Sigur Rós";
  ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole({folder}).c_str(), nullptr));
  const std::string song = Mp3File("一", "奏者", "盤");
  // The file is made with the wide call for the same reason as the folder. CREATE_NEW fails if the
  // file is there already, and the handle must be closed before the scan, since a share mode of 0
  // keeps others from opening it.
  const HANDLE file = CreateFileW(platform::win::WideOfWhole({folder + u8"\\Hoppípolla.mp3"}).c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, song.data(), static_cast<DWORD>(song.size()), &written, nullptr);
  CloseHandle(file);
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {true, true, {folder}};
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_TRUE(PumpUntil([&] { return frame->Collection().lists().size() == 1 && !frame->IsBusy(); }));
  const CMediaList& list = frame->Collection().lists().front();
  // One item proves that the walk reached the folder and the file, both of which have names
  // outside the code page.
  EXPECT_EQ(list.items.GetCount(), 1u);
  EXPECT_EQ(list.items.WholeSearchFolder(), folder);
  // The whole path is read through WholePath, as the fixed-size field used in the test before
  // holds only the code page 932 form.
  EXPECT_EQ(settings.WholePath(SettingsPath::kLastCreationFolder), folder);
  EXPECT_TRUE(messages.shown.empty());
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_TRUE(PumpUntil([&] { return !frame->IsBusy(); }));
  ASSERT_EQ(browser.starts.size(), 2u);
  EXPECT_EQ(browser.starts[1], folder);
}

// Whether window a lies above window b.
static bool Above(HWND a, HWND b) {
  // GW_HWNDPREV steps from b towards the top of the z-order, so meeting a on the way means that a
  // is higher. The walk begins above b itself, so a window is not above itself.
  for (HWND w = GetWindow(b, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (w == a) return true;
  return false;
}

// Runs on the window's thread what the user's keys and clicks do there:
// WM_APP activates the window wParam, WM_APP + 1 puts it on top.
static LRESULT CALLBACK UserActions(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A message sent from another thread is handled on the thread that created the window. The
  // activation is therefore done by the frame's own thread, although the user thread below asks
  // for it.
  if (message == WM_APP) return SetForegroundWindow(reinterpret_cast<HWND>(wParam));
  if (message == WM_APP + 1)
    return SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A scan whose walk fails waits in its dialog for an OK, and the program
// cannot close until it has one: the dialog, owned by the frame, stays above
// it when the frame comes forward (the user clicks or types into it), and a
// close of the program brings it to the front. It names the folder.
TEST_F(MainFrameCommandsTest, TheWaitingProgressDialogStaysAboveTheFrameAndComesForwardAtAClose) {
  auto frame = Open();
  FrameBrowserDouble browser;
  // This folder is not created, so the walk fails and the dialog stays open with its button.
  const std::string gone = library.music.Join("gone");
  browser.answer = {true, true, {platform::Cp932ToUtf8(gone)}};
  messages.shown.clear();
  const HWND main = frame->hwnd();
  WNDCLASSW actionsClass{};
  actionsClass.lpfnWndProc = UserActions;
  actionsClass.hInstance = GetModuleHandleW(nullptr);
  actionsClass.lpszClassName = L"VelUserActions";
  RegisterClassW(&actionsClass);
  // A message-only window is invisible and has no place in the z-order, so it cannot disturb the
  // order being tested. It is created on this thread, which makes UserActions run here.
  const HWND actions =
      CreateWindowExW(0, L"VelUserActions", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, actionsClass.hInstance, nullptr);
  ASSERT_NE(actions, nullptr);
  struct {
    HWND owner = nullptr;
    std::string status;
    bool aboveWhenActivated = false, aboveWhenRaised = false, frontAfterClose = false;
  } seen;
  // The user, while the dialog's own loop runs on this thread.
  std::atomic<bool> done{false};
  // A second thread plays the user because this one is held in message loops while the dialog is
  // up. It writes to seen without a lock, which works because seen is read only after the join.
  std::thread user([&] {
    HWND dialog = nullptr;
    // Looks up to 1000 times with 10 ms between, so about ten seconds at most, for a dialog whose
    // button is visible. The button is the sign that the scan has failed and waits for its OK.
    for (int i = 0; i < 1000; ++i, Sleep(10)) {
      dialog = FindWindowW(L"#32770", L"CTagDataBaseEngine");
      if (dialog && IsWindowVisible(GetDlgItem(dialog, IDB_ENGINE_BUTTON1))) break;
    }
    if (dialog) {
      seen.owner = GetWindow(dialog, GW_OWNER);
      seen.status = ui::WindowText(GetDlgItem(dialog, IDT_ENGINE_STATUS));
      SendMessageW(actions, WM_APP, reinterpret_cast<WPARAM>(main), 0);
      // Activation and z-order changes can take a moment to settle, so the order is looked at only
      // after a short pause.
      Sleep(100);
      seen.aboveWhenActivated = Above(dialog, main);
      SendMessageW(actions, WM_APP + 1, reinterpret_cast<WPARAM>(main), 0);
      Sleep(100);
      seen.aboveWhenRaised = Above(dialog, main);
      // The close is sent, not posted, so the frame has refused it by the time this returns. The
      // fixture records the message instead of showing it, so no box holds up the thread.
      SendMessageW(main, WM_CLOSE, 0, 0);
      Sleep(100);
      seen.frontAfterClose = GetForegroundWindow() == dialog && Above(dialog, main);
      // The click gives the OK that ends the scan; without it the frame would stay busy and the
      // wait below could not succeed.
      SendMessageW(GetDlgItem(dialog, IDB_ENGINE_BUTTON1), BM_CLICK, 0, 0);
    }
    // Set also when no dialog was found; the untouched defaults in seen then make the expectations
    // fail.
    done = true;
  });
  Command(*frame, ID_TREE_NEW_LIST);
  const bool ended = PumpUntil([&] { return done.load() && !frame->IsBusy(); });
  // The join comes before the assertion because leaving the test with a thread still joinable
  // would terminate the program. It also comes before the helper window is destroyed, since the
  // thread sends to that window.
  user.join();
  DestroyWindow(actions);
  ASSERT_TRUE(ended);
  EXPECT_EQ(seen.owner, main);
  EXPECT_EQ(seen.status,
            "MP3ﾌｧｲﾙの一覧取得に失敗しました。ﾊﾟｽが正しくありません。\nﾌｫﾙﾀﾞ : " + gone + "\n強制終了します。");
  EXPECT_TRUE(seen.aboveWhenActivated);
  EXPECT_TRUE(seen.aboveWhenRaised);
  EXPECT_TRUE(seen.frontAfterClose);
  // The one message is the refusal to close. The failure of the walk is told in the dialog alone.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "ｽﾚｯﾄﾞ動作中は終了できません。");
  EXPECT_TRUE(IsWindow(main));
  // A failed walk leaves no list behind, not even an empty one.
  EXPECT_TRUE(frame->Collection().lists().empty());
}

TEST_F(MainFrameCommandsTest, ANewListThatCannotBeSavedStaysModifiedAndSaysSo) {
  library.AddSong("a.mp3", "一");
  // The TEMP folder is a file: no list can be written below it.
  library.temp.WriteFile("blocked", "x");
  // The folder setting points at the file before the frame opens, so the scan itself succeeds and
  // only the save fails.
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, library.temp.Join("blocked"));
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {true, true, {platform::Cp932ToUtf8(library.music.path())}};
  messages.shown.clear();
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_TRUE(PumpUntil([&] { return frame->Collection().lists().size() == 1 && !frame->IsBusy(); }));
  CMediaList& list = frame->Collection().lists().front();
  // The flag has to stay set after the failed save, because the save at the end goes by it.
  EXPECT_TRUE(list.items.IsModified());
  ASSERT_FALSE(messages.shown.empty());
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest of it open.
  EXPECT_EQ(messages.shown.back().text.rfind("ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。", 0), 0u) << messages.shown.back().text;
  // The list is placed in the tree although it was not saved, so the user still gets the result of
  // the scan.
  EXPECT_EQ(frame->CodesTo(CViewNotifier::kTree).back(), ViewNotifyCode::kPlaceList);
}

TEST_F(MainFrameCommandsTest, TheFolderBrowserThatDoesNotStartIsReportedAndACancelDoesNothing) {
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {false, false, {}};
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "ﾌｫﾙﾀﾞﾌﾞﾗｳｻﾞの起動に失敗しました。");
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  browser.answer = {true, false, {}};
  Command(*frame, ID_TREE_NEW_LIST);
  // The count is still the 1 from the failed start: a cancel adds no message.
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_FALSE(frame->IsBusy());
  // While busy the command does not even ask for a folder.
  BusyList busy(frame->WorkingList());
  Command(*frame, ID_TREE_NEW_LIST);
  // The browser double notes one owner for each time it is asked. The failed start and the cancel
  // make two, and the command given while busy adds none.
  EXPECT_EQ(browser.owners.size(), 2u);
}

TEST_F(MainFrameCommandsTest, SearchShowsWhatItFoundAndNothingElse) {
  library.AddSong("a.mp3", "Blue Moon", "夜");
  library.AddSong("b.mp3", "Red Sun", "昼");
  library.StoreList("a.MLF");
  auto frame = Open();
  frame->told.clear();
  // The cases run against the same two songs, Blue Moon on the album 夜 and Red Sun on 昼. The
  // full-width u in the last case is found in both Blue and Sun, so it gives 2.
  struct Case {
    const char* text;
    int field;
    std::size_t found;  // 0: the list view is not told
  } cases[] = {
      {"", 7, 0},      // an empty text does nothing
      {"zzz", 7, 0},   // nothing found: the view stays as it is
      {"blue", 0, 1},  // letter case does not matter
      {"夜", 1, 1},    // album
      {"blue", 1, 0},  // a title is not an album
      {"ｕ", 7, 2},    // width does not matter either, all fields
  };
  // The told messages are cleared in each round, so the message checked belongs to this search and
  // not to the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    frame->told.clear();
    SetSearch(*frame, c.text, c.field);
    Command(*frame, ID_SEARCH);
    const auto told = frame->ToldTo(CViewNotifier::kList);
    if (c.found == 0) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].code, ViewNotifyCode::kShowTable);
    EXPECT_EQ(told[0].table, &frame->ResultTable());
    // The favourites test further down expects 0 here, for a table shown in its ranked order;
    // search results come with 1.
    EXPECT_EQ(told[0].value, 1);
    EXPECT_EQ(frame->ResultTable().GetCount(), c.found);
  }
}

TEST_F(MainFrameCommandsTest, TheSearchBoxTakesAnyScriptAndFindsByTheFoldedWholeTexts) {
  int n = 0;
  for (const wholenames::Song& song : wholenames::SevenSongs())
    library.music.WriteFile("song" + std::to_string(n++) + ".mp3", wholenames::SongBytes(song));
  library.StoreList("a.MLF");
  auto frame = Open();
  // The titles are compared as whole UTF-8 texts, so a song found through its folded letters must
  // still come back with its own accents and script.
  struct Case {
    std::string text;  // UTF-8, typed through the wide edit field
    int field;
    std::vector<std::string> titles;
  } cases[] = {
      {"bjork", 2, {u8"Jóga"}},  // an accent matches its base letter
      {u8"BJÖRK", 2, {u8"Jóga"}},
      {"joga", 0, {u8"Jóga"}},
      {"motorhead", 7, {"Ace of Spades"}},
      {u8"아이유", 2, {u8"좋은 날"}},
      {u8"宇多田", 2, {u8"光"}},
      {"sigur ros", 2, {u8"Hoppípolla"}},
      {"halo", 1, {}},  // a title is not an album
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    frame->told.clear();
    // Emptied by hand so that a case that finds nothing cannot pick up the titles of the case
    // before it.
    frame->ResultTable().RemoveAll();
    ui::SetWholeWindowText(frame->SearchTextBox()->hwnd(), c.text);
    SendMessageW(frame->SearchFieldBox(), CB_SETCURSEL, c.field, 0);
    // The search box is a combo box with its own edit child, and that child gets the keyboard
    // input. The key is sent there to take the same way as real typing, through the box to the
    // frame.
    HWND edit = FindWindowExW(frame->SearchTextBox()->hwnd(), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    std::vector<std::string> titles;
    CRefTable& found = frame->ResultTable();
    for (std::size_t i = 0; i < found.GetCount(); ++i)
      titles.push_back(found[i].position->WholeText(WholeField::kTitle));
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(frame->ToldTo(CViewNotifier::kList).size(), c.titles.empty() ? 0u : 1u);
  }
  // The history holds what was typed, whole, newest first.
  CToolBarComboBox* box = frame->SearchTextBox();
  // Eight cases with eight different texts. The first two find the same song but differ as typed,
  // so both have an entry.
  ASSERT_EQ(box->Count(), 8);
  EXPECT_EQ(box->WholeEntry(0), "halo");
  EXPECT_EQ(box->WholeEntry(7), "bjork");
  // With entry 7 the oldest, entry 6 is the second text typed, and its accent and capitals are
  // kept.
  EXPECT_EQ(box->WholeEntry(6), cases[1].text);
}

TEST_F(MainFrameCommandsTest, EnterInTheSearchBoxSearchesAndABusyFrameDoesNot) {
  library.AddSong("a.mp3", "Blue Moon");
  library.StoreList("a.MLF");
  auto frame = Open();
  frame->told.clear();
  SetSearch(*frame, "moon", 0);
  // This is the notification that the box sends for Enter, built by hand to test the frame's side
  // without the edit field.
  ToolBarNotify enter = {IDC_SEARCH_TEXT, 3, 1, ToolBarNotifyCode::kEnter, 0, frame->SearchTextBox()};
  const std::string text = "moon";
  // The notification carries only the address of the text, so text must live until the last
  // message that uses it has been sent, further down.
  enter.value = reinterpret_cast<std::intptr_t>(text.c_str());
  SendMessageW(frame->hwnd(), WM_TOOLBAR_NOTIFY, reinterpret_cast<WPARAM>(&enter), 0);
  EXPECT_EQ(frame->CodesTo(CViewNotifier::kList), (std::vector<int>{ViewNotifyCode::kShowTable}));
  // The items found were checked for presence first: none is unchecked now.
  EXPECT_EQ(frame->ResultTable().GetCount(), 1u);

  frame->told.clear();
  BusyList busy(frame->WorkingList());
  // Both ways to start a search, Enter and the command, are tried while busy, and neither may tell
  // a view anything.
  SendMessageW(frame->hwnd(), WM_TOOLBAR_NOTIFY, reinterpret_cast<WPARAM>(&enter), 0);
  Command(*frame, ID_SEARCH);
  EXPECT_TRUE(frame->told.empty());
}

TEST_F(MainFrameCommandsTest, HelpOpensTheContentsOrTheIndexAndOptionsAreThere) {
  auto frame = Open();
  FrameHelpDouble help;
  Command(*frame, ID_HELP_CONTENTS);
  Command(*frame, ID_HELP_INDEX);
  ASSERT_EQ(help.calls.size(), 2u);
  EXPECT_EQ(help.calls[0].file, "velmodex.CHM");
  // The help window gets no owner, so it is not tied to the frame in the z-order.
  EXPECT_EQ(help.calls[0].owner, nullptr);
  EXPECT_EQ(help.calls[0].command, ui::HelpCommand::kContents);
  EXPECT_EQ(help.calls[1].command, ui::HelpCommand::kIndex);
  EXPECT_TRUE(frame->QueryCommand(ID_HELP_CONTENTS).enabled);
  EXPECT_TRUE(frame->QueryCommand(ID_TOOL_OPTIONS).enabled);
}

TEST_F(MainFrameCommandsTest, DestructionSavesEveryModifiedListAndReportsEachFailure) {
  library.AddSong("a.mp3", "一");
  const std::string kept = library.StoreList("kept.MLF");
  const std::string saved = library.StoreList("saved.MLF");
  const std::string lost = library.StoreList("lost.MLF");
  auto frame = Open();
  ASSERT_EQ(frame->Collection().lists().size(), 3u);
  // The bytes before the change are kept, since a differing file afterwards is the proof that the
  // list was written.
  const std::string before = library.temp.ReadFile("saved.MLF");
  // The folder in this path does not exist, so the save fails at the end although the list itself
  // loaded normally.
  const std::string nowhere = library.temp.Join("gone\\lost.MLF");
  for (CMediaList& list : frame->Collection().lists()) {
    const std::string path(FieldText(list.items.header.savePath, 260));
    // One list stays untouched; of the other two, one can be saved and one cannot. The failure of
    // one must not keep the other from being written.
    if (path == kept) continue;
    list.items.GetAt(list.items.GetHeadPosition()).record.playCount = 7;
    list.items.SetModified();
    if (path == lost) CopyText(list.items.header.savePath, 260, nowhere);
  }
  // DestroyWindow returns after the window has handled its destruction, so the lists have been
  // saved or reported on when the checks begin.
  DestroyWindow(frame->hwnd());
  EXPECT_NE(library.temp.ReadFile("saved.MLF"), before);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().text,
            "ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。\n修正されたﾒﾃﾞｨｱﾌｧｲﾙは保存されませんでした。\n" + nowhere);
  EXPECT_EQ(messages.shown.back().kind, platform::MessageKind::kPlain);
}

// Another program saved the list after the window read it: at the end the
// window's plays are merged with the other's, without a question and
// without a second list.
TEST_F(MainFrameCommandsTest, AListWhoseFileChangedIsMergedWithItAtTheEnd) {
  library.AddSong("a.mp3", "一");
  TempFolder temp;
  // A TEMP folder of the test's own, set before the frame opens, so the count of list files at the
  // end sees only what this test made.
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());
  {
    CMediaList list;
    ASSERT_TRUE(ScanFolder(list, library.music.path()));
    ASSERT_EQ(list.items.Save(temp.Join("a.MLF").c_str()), kResultOk);
  }
  auto frame = Open();
  ASSERT_EQ(frame->Collection().lists().size(), 1u);
  CMediaList& list = frame->Collection().lists().front();
  // One play in the window's copy; the other copy gets two below. The file itself starts with
  // none.
  list.items.GetAt(list.items.GetHeadPosition()).MarkPlayed();
  list.items.SetModified();
  // Loaded from the same file, so both copies come from one list and can be merged.
  CMediaItemList other;
  ASSERT_EQ(other.Load(temp.Join("a.MLF").c_str()), kResultOk);
  other.GetAt(other.GetHeadPosition()).MarkPlayed();
  other.GetAt(other.GetHeadPosition()).MarkPlayed();
  other.SetModified();
  ASSERT_EQ(other.Save(temp.Join("a.MLF").c_str()), kResultOk);
  // Cleared so that the loop after the destruction sees only what the end of the window brought
  // up.
  messages.shown.clear();
  DestroyWindow(frame->hwnd());

  for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text;
  CMediaList reread;
  ASSERT_EQ(reread.items.Load(temp.Join("a.MLF").c_str()), kResultOk);
  // 0 plays in the common file, plus 1 from the window and 2 from the other program, make 3. If
  // one side simply overwrote the other, this would be 1 or 2.
  EXPECT_EQ(reread.items.GetAt(reread.items.GetHeadPosition()).record.playCount, 3u);
  int lists = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.hostPath()))
    lists += entry.path().extension() == ".MLF";
  EXPECT_EQ(lists, 1);
}

// A file that cannot be merged with (another list took its name): the file
// stays as it is, and the list in memory is kept under a new name, named in
// the question, if the user says so.
TEST_F(MainFrameCommandsTest, AListWhoseFileCannotBeMergedWithIsKeptUnderANewNameWhenTheUserSaysSo) {
  library.AddSong("a.mp3", "一");
  const std::string name = library.music.path().substr(library.music.path().rfind('\\') + 1);
  // Both answers are tried from the start, each with a TEMP folder and a frame of its own, so the
  // file written after a yes cannot affect the no.
  for (const bool yes : {true, false}) {
    TempFolder temp;
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());
    {
      CMediaList list;
      ASSERT_TRUE(ScanFolder(list, library.music.path()));
      ASSERT_EQ(list.items.Save(temp.Join("a.MLF").c_str()), kResultOk);
    }
    auto frame = Open();
    ASSERT_EQ(frame->Collection().lists().size(), 1u);
    CMediaList& list = frame->Collection().lists().front();
    list.items.GetAt(list.items.GetHeadPosition()).record.playCount = 7;
    list.items.SetModified();
    // Another scan of the folder (another list id) under the list's name.
    std::string theirs;
    {
      CMediaList another;
      ASSERT_TRUE(ScanFolder(another, library.music.path()));
      // Saved under a different name first and then copied over as bytes, so theirs holds exactly
      // what a.MLF must still contain at the end.
      ASSERT_EQ(another.items.Save(temp.Join("another.MLF").c_str()), kResultOk);
      theirs = temp.ReadFile("another.MLF");
      ASSERT_EQ(platform::RemoveFile(temp.Join("another.MLF").c_str()), platform::kFileOk);
    }
    temp.WriteFile("a.MLF", theirs);
    messages.shown.clear();
    // The answer is queued before the window goes, because the question is asked inside
    // DestroyWindow.
    messages.answers.push_back(yes ? platform::MessageAnswer::kYes : platform::MessageAnswer::kNo);
    DestroyWindow(frame->hwnd());

    EXPECT_EQ(temp.ReadFile("a.MLF"), theirs);
    // The new name is built from the scanned folder, as for a new list, and not from a.MLF.
    const std::string kept = temp.Join(name + ".MLF");
    ASSERT_GE(messages.shown.size(), 2u);
    // The question is the last message but one and the outcome is the last. Counting from the back
    // leaves room for other messages before them.
    const RecordingMessages::Shown& question = messages.shown[messages.shown.size() - 2];
    EXPECT_EQ(question.kind, platform::MessageKind::kQuestion);
    EXPECT_NE(question.text.find(temp.Join("a.MLF")), std::string::npos) << question.text;
    EXPECT_NE(question.text.find("保存先: " + kept), std::string::npos) << question.text;
    const RecordingMessages::Shown& told = messages.shown.back();
    if (yes) {
      EXPECT_EQ(told.kind, platform::MessageKind::kInformation);
      EXPECT_EQ(told.text, "修正されたﾒﾃﾞｨｱﾘｽﾄを次の名前で保存しました。\n" + kept);
      CMediaList reread;
      ASSERT_EQ(reread.items.Load(kept.c_str()), kResultOk);
      EXPECT_EQ(reread.items.GetAt(reread.items.GetHeadPosition()).record.playCount, 7u);
    } else {
      EXPECT_EQ(told.kind, platform::MessageKind::kPlain);
      // After a no, the message names the old file, since there is no new one to name.
      EXPECT_EQ(told.text, "修正されたﾒﾃﾞｨｱﾘｽﾄは保存されませんでした。\n" + temp.Join("a.MLF"));
      EXPECT_FALSE(platform::FileExists(kept.c_str()));
    }
  }
}

// A name the folder walk did not see as taken (here a folder of that name)
// refuses the new file: the next name is taken instead.
TEST_F(MainFrameCommandsTest, ANewListWhoseNameTurnsOutTakenIsStoredUnderTheNextName) {
  library.AddSong("a.mp3", "一");
  const std::string name = library.music.path().substr(library.music.path().rfind('\\') + 1);
  // A folder with the list's exact file name blocks the creation of a file there, so the first
  // name fails only when the list is written.
  ASSERT_EQ(platform::CreateFolder(library.temp.Join(name + ".MLF").c_str()), platform::kFileOk);
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {true, true, {platform::Cp932ToUtf8(library.music.path())}};
  messages.shown.clear();
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_TRUE(PumpUntil([&] { return frame->Collection().lists().size() == 1 && !frame->IsBusy(); }));
  const CMediaList& list = frame->Collection().lists().front();
  EXPECT_FALSE(list.items.IsModified());
  EXPECT_EQ(std::string(FieldText(list.items.header.savePath, 260)), library.temp.Join(name + "_%001%.MLF"));
  EXPECT_TRUE(platform::FileExists(library.temp.Join(name + "_%001%.MLF").c_str()));
  // Taking the next name is not reported as a failure; the user sees no message.
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

TEST_F(MainFrameCommandsTest, EndAtOnceSavesTheModifiedListsAndEndsWithoutTheBusyQuestion) {
  library.AddSong("a.mp3", "一");
  library.StoreList("a.MLF");
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  list.items.GetAt(list.items.GetHeadPosition()).record.playCount = 5;
  list.items.SetModified();
  // The frame counts as busy for the whole test, the state in which an ordinary close is refused
  // with a message.
  BusyList busy(frame->WorkingList());
  // As the tree asks for it after a fatal failure.
  EXPECT_EQ(SendMessageW(frame->hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kFatalFailure, 0), ViewNotifyAnswer::kDone);
  EXPECT_FALSE(list.items.IsModified());  // saved before anything else
  // The frame ends later than the answer to the message, so the loop has to run until its window
  // handle is gone.
  ASSERT_TRUE(PumpUntil([&] { return frame->hwnd() == nullptr; }));
  EXPECT_TRUE(messages.shown.empty());
  CMediaList reread;
  ASSERT_EQ(reread.items.Load(library.temp.Join("a.MLF").c_str()), kResultOk);
  EXPECT_EQ(reread.items.GetAt(reread.items.GetHeadPosition()).record.playCount, 5u);
}

TEST_F(MainFrameCommandsTest, AStatusTextIsCutOnAWholeCharacter) {
  auto frame = Open();
  EngineEventRecord record;
  // "ﾁｪｯｸしたﾌｧｲﾙ : " and "C:\" are 18 bytes; then two-byte characters.
  std::string path = "C:\\";
  // 3 bytes and 150 times 2 make a path of 303 bytes in code page 932, far more than the status
  // text takes.
  for (int i = 0; i < 150; ++i) path += "表";
  CopyText(record.text, sizeof record.text, path);
  SendMessageW(frame->hwnd(), WM_ENGINE_EVENT, EngineEvent::kItemChecked, reinterpret_cast<LPARAM>(&record));
  const std::string shown = ui::Narrow(frame->StatusBar().Text(0).c_str());
  // 18 bytes and 118 characters of 2 bytes make 254. A 255th byte would be only the first half of
  // the next character, so the text ends before it.
  EXPECT_EQ(shown.size(), 254u);
  EXPECT_EQ(shown.substr(shown.size() - 2), "表");

  // A path of the file whole, as the standard query reads it.
  const std::string whole = u8"C:\\Music\\아이유 - 좋은 날.mp3";
  // The record gets both forms: the code page 932 fallback, which cannot hold the Korean letters,
  // and the whole path, which the status bar must prefer.
  record.SetText(platform::PathFallbackCp932(whole), platform::WholePath{whole});
  SendMessageW(frame->hwnd(), WM_ENGINE_EVENT, EngineEvent::kItemChecked, reinterpret_cast<LPARAM>(&record));
  // SB_GETTEXTW is not told the size of the buffer, so the buffer has to be large enough for the
  // whole text beforehand.
  wchar_t text[300] = {};
  SendMessageW(frame->StatusBar().hwnd(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(ui::Utf8OfWide(text), platform::Cp932ToUtf8("ﾁｪｯｸしたﾌｧｲﾙ : ") + whole);
}

// The list views take command 192 while one of them is the active view;
// the frame's plain panes leave it to the frame.
TEST_F(MainFrameCommandsTest, FavouritesWithoutAnActiveListViewAreShownByTheFrameUnlessBusy) {
  auto frame = Open();
  // The precondition of the test: with a list view active, the command would go to that view and
  // not to the frame.
  ASSERT_EQ(frame->ActiveView(), nullptr);
  frame->told.clear();
  {
    // Busy only inside this block; when busy goes out of scope, the same command must be enabled
    // and work again.
    BusyList busy(frame->WorkingList());
    EXPECT_FALSE(frame->QueryCommand(ID_FAVOURITES_SEARCH).enabled);
    Command(*frame, ID_FAVOURITES_SEARCH);
    EXPECT_TRUE(frame->ToldTo(CViewNotifier::kList).empty());
  }
  EXPECT_TRUE(frame->QueryCommand(ID_FAVOURITES_SEARCH).enabled);
  // The tool bar buttons are brought up to date by this call, so it has to come before the
  // button's state is read.
  frame->UpdateToolBarStates();
  EXPECT_TRUE(SendMessageW(frame->MainToolBar()->hwnd(), TB_ISBUTTONENABLED, ID_FAVOURITES_SEARCH, 0));
  Command(*frame, ID_FAVOURITES_SEARCH);
  const std::vector<TestFrame::Told> told = frame->ToldTo(CViewNotifier::kList);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].code, ViewNotifyCode::kShowTable);
  // The view is given the collection's own favourites table, not the result table that a search
  // fills.
  EXPECT_EQ(told[0].table, &frame->Collection().favourites);
  EXPECT_EQ(told[0].value, 0) << "shown in their ranked order";
}

// The "ﾂｰﾙ(&T)" pop-up's second item opens the conversion dialog, owned by
// the frame.
TEST_F(MainFrameCommandsTest, TheToolsMenusConversionItemOpensTheConversionDialog) {
  auto frame = Open();
  HMENU tools = GetSubMenu(GetMenu(frame->hwnd()), 3);
  // The pop-up's title is read from the menu resource, while the item texts are looked up in the
  // frame's owner-draw menu, which keeps them itself.
  HMENU resource = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  wchar_t name[64] = {};
  GetMenuStringW(resource, 3, name, 64, MF_BYPOSITION);
  DestroyMenu(resource);
  EXPECT_EQ(ui::Narrow(name), "ﾂｰﾙ(&T)");
  const UINT id = GetMenuItemID(tools, 1);
  ASSERT_EQ(id, static_cast<UINT>(ID_CONVERT_OLD_LISTS));
  const COwnerDrawMenu::Item* item = frame->Menu().Find(id);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->text, "旧ﾒﾃﾞｨｱﾘｽﾄの変換(&C)...");
  // The frame sets the enabled state of the items when a pop-up is about to open, so the message
  // is sent before the state is read. The 3 is the pop-up's position in the menu bar.
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 3);
  EXPECT_FALSE(GetMenuState(tools, id, MF_BYCOMMAND) & MF_GRAYED);

  HWND owner = nullptr;
  const auto dialog = [] { return FindWindowW(L"#32770", L"Dialog"); };
  // Command does not return while the modal dialog is open, so the script acts from within the
  // dialog's loop. The first step notes the owner and cancels; the second function is the rescue
  // that closes a dialog left open.
  ModalScript script({[&] {
                       owner = GetWindow(dialog(), GW_OWNER);
                       PostMessageW(dialog(), WM_COMMAND, IDCANCEL, 0);
                     }},
                     [&] { PostMessageW(dialog(), WM_COMMAND, IDCANCEL, 0); });
  Command(*frame, static_cast<int>(id));
  EXPECT_EQ(script.done(), 1u);
  // No rescue means that the scripted step closed the dialog by itself.
  EXPECT_EQ(script.rescues(), 0);
  EXPECT_EQ(owner, frame->hwnd());
  EXPECT_EQ(dialog(), nullptr);
}
