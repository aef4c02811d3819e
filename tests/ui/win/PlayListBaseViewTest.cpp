/*
 * Drives a real playlist pane inside a host window and checks the file history in its combo box:
 * order, limit of ten, selection, and what survives a restart. Paths enter as history notices, as
 * a simulated pick, or through a right click answered by a queued file dialog result. A pick or an
 * opened file becomes a load request to the list double, and loadAnswer decides whether the entry
 * moves up, stays put or goes. The settings object outlives the pane, so a restarted pane can be
 * compared with the one before it.
 */
#include "player/win/PlayListBaseView.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "ViewDoubles.h"
#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"
#include "platform/CodePage.h"
#include "platform/win/WinText.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/Text.h"

namespace {

class PaneHost : public ui::Window {
 public:
  bool Create() {
    RegisterClass(L"VelmodexPlayListHost", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return Window::Create(L"VelmodexPlayListHost", L"playlist pane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                          RECT{0, 0, 640, 360}, nullptr, nullptr);
  }
  ~PaneHost() override { Destroy(); }
};

// The path is in code page 932, the form that Entries and loads are compared in; AddHistory
// converts it to UTF-8 before sending it.
std::string File(int n) { return "C:\\ﾌﾟﾚｲﾘｽﾄ\\list" + std::to_string(n) + ".rt"; }

class PlayListBaseViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doubles.Create());
    ASSERT_TRUE(host.Create());
    // What the list answers to a load, and the paths it was asked to load.
    doubles.playList.script = [this](int code, LPARAM record) -> LRESULT {
      if (code != ViewNotifyCode::kLoadFile) return 0;
      // The text is copied into a string, so a test can still read it once the message has
      // returned.
      loads.push_back(reinterpret_cast<TextRecord*>(record)->text);
      // Read anew at each load, so a test can change the answer between two picks.
      return loadAnswer;
    };
    Start();
  }
  // The pane as the frame makes it: created, the combo in its slot, code 0.
  void Start() {
    view = std::make_unique<CPlayListBaseView>(settings, collection, doubles.notifier);
    ASSERT_TRUE(view->Create(host.hwnd(), 59665));
    // The geometry test measures against this size of 600 by 300.
    MoveWindow(view->hwnd(), 0, 0, 600, 300, TRUE);
    // The slot must be filled before the next line, which sends its notice to the combo through
    // the notifier.
    doubles.notifier.SetWindow(CViewNotifier::kPlayListCombo, view->Combo().hwnd());
    doubles.notifier.ToPlayListCombo(ViewNotifyCode::kInitialise, ViewId::kPlayListCombo);
  }
  void Restart() {
    // The old pane goes first. Assigning a new one straight over it would build the second while
    // the first still lived, and both would work on the same settings.
    view.reset();
    Start();
  }
  HWND Combo() { return view->Combo().hwnd(); }
  // Texts from the top entry down, narrowed to code page 932. A name that code page lacks does not
  // survive this, so the whole path test reads the wide text itself.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    const int count = static_cast<int>(SendMessageW(Combo(), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT is given no buffer size, so an entry must fit in 299 characters and its
      // terminator.
      wchar_t text[300] = {};
      SendMessageW(Combo(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      entries.push_back(ui::Narrow(text));
    }
    return entries;
  }
  // Zero-based from the top; CB_ERR (-1) when nothing is selected.
  int Selection() { return static_cast<int>(SendMessageW(Combo(), CB_GETCURSEL, 0, 0)); }
  // A code page 932 path, as the notice's whole one.
  void AddHistory(const std::string& path) {
    // The notice carries only a pointer, so the converted text needs a name that lives until the
    // send returns.
    const std::string whole = platform::Cp932ToUtf8(path);
    doubles.notifier.ToPlayListCombo(ViewNotifyCode::kAddHistory, reinterpret_cast<LPARAM>(whole.c_str()));
  }
  // The user picks entry index, as the control tells its parent.
  void Choose(int index) {
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand below.
    SendMessageW(Combo(), CB_SETCURSEL, index, 0);
    SendMessageW(view->hwnd(), WM_COMMAND, MAKEWPARAM(CPlayListBaseView::kComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Combo()));
  }
  // Oldest first, so the highest number ends on top: FillWith(4) shows 4 3 2 1.
  void FillWith(int count) {
    for (int n = 1; n <= count; ++n) AddHistory(File(n));
  }

  RecordingMessages messages;
  ShellToolDoubles tools;
  CSystemData settings;
  CMediaListCollection collection;
  NotifierWithDoubles doubles;
  PaneHost host;
  // Declared after the settings, collection, notifier and host, so it is destroyed before them.
  std::unique_ptr<CPlayListBaseView> view;
  std::vector<std::string> loads;
  LRESULT loadAnswer = ViewNotifyAnswer::kDone;
};

TEST_F(PlayListBaseViewTest, ThePaneHoldsTheListOverTheComboWithItsFont) {
  CMediaListView* list = view->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetDlgCtrlID(list->hwnd()), 129);
  EXPECT_EQ(GetDlgCtrlID(Combo()), 130);
  EXPECT_EQ(ui::WindowText(list->hwnd()), "ﾌﾟﾚｲﾘｽﾄｳｲﾝﾄﾞ");
  RECT listRect, comboRect;
  GetWindowRect(list->hwnd(), &listRect);
  GetWindowRect(Combo(), &comboRect);
  // Treats the rectangle as two points and turns screen coordinates into those of the pane.
  MapWindowPoints(nullptr, view->hwnd(), reinterpret_cast<POINT*>(&listRect), 2);
  MapWindowPoints(nullptr, view->hwnd(), reinterpret_cast<POINT*>(&comboRect), 2);
  EXPECT_EQ(listRect.left, 0);
  EXPECT_EQ(listRect.top, 0);
  EXPECT_EQ(listRect.right, 600);
  EXPECT_EQ(listRect.bottom, 280);
  EXPECT_EQ(comboRect.left, 0);
  EXPECT_EQ(comboRect.top, 281);
  EXPECT_EQ(comboRect.right, 600);
  // The box is 219 high with its list (Wine reports the list as reaching
  // 199 down, Windows 219): far below the edit part either way.
  RECT screen, dropped;
  GetWindowRect(Combo(), &screen);
  SendMessageW(Combo(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_GE(dropped.bottom - screen.top, 199);
  EXPECT_LE(dropped.bottom - screen.top, 219);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Combo(), WM_GETFONT, 0, 0)), view->Font());
  LOGFONTW font = {};
  GetObjectW(view->Font(), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, 12);
  EXPECT_EQ(font.lfWeight, 500);
  EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(view->Combo().InitValue(), 3);
  const LONG style = GetWindowLongW(Combo(), GWL_STYLE);
  // CBS_DROPDOWNLIST is made of two bits, CBS_SIMPLE and CBS_DROPDOWN, so a test for nonzero would
  // also accept the other combo styles.
  EXPECT_EQ(style & CBS_DROPDOWNLIST, CBS_DROPDOWNLIST);
}

TEST_F(PlayListBaseViewTest, ElevenFilesKeepTheNewestTen) {
  FillWith(11);
  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), File(11));
  EXPECT_EQ(entries.back(), File(2));
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(loads.empty());  // code 18 only records; the list loaded it already
}

TEST_F(PlayListBaseViewTest, AFileLoadedAgainMovesToTheTop) {
  FillWith(5);  // 5 4 3 2 1
  AddHistory(File(2));
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(2), File(5), File(4), File(3), File(1)}));
  // Index 3 of 2 5 4 3 1 is File(3). Its successful load moves it up without adding a second copy.
  Choose(3);
  EXPECT_EQ(loads, (std::vector<std::string>{File(3)}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(3), File(2), File(5), File(4), File(1)}));
  EXPECT_EQ(Selection(), 0);
}

TEST_F(PlayListBaseViewTest, AFileThatFailsToLoadLeavesTheBox) {
  FillWith(4);  // 4 3 2 1
  loadAnswer = ViewNotifyAnswer::kFailed;
  // This puts the selection on index 2 before the load fails, so the 0 expected below shows that
  // the pane set it back.
  Choose(2);
  EXPECT_EQ(loads, (std::vector<std::string>{File(2)}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(4), File(3), File(1)}));
  // The list still shows what it showed: that entry stays selected.
  EXPECT_EQ(Selection(), 0);
}

TEST_F(PlayListBaseViewTest, ABusyListKeepsTheEntryWhereItIs) {
  FillWith(4);  // 4 3 2 1
  // Unlike a failure, a busy answer says nothing against the file, so the entry is neither removed
  // nor moved.
  loadAnswer = ViewNotifyAnswer::kBusy;
  Choose(2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(4), File(3), File(2), File(1)}));
  EXPECT_EQ(Selection(), 0);
}

TEST_F(PlayListBaseViewTest, TheSameEntriesAndSelectionAfterARestart) {
  FillWith(12);
  // Twelve files leave 12 down to 3, so index 4 is File(8), which moves to the top. Opening
  // later.rt then pushes it to second place and File(3) out of the ten.
  Choose(4);
  // Opened while the list is busy: kept at the top, the selection stays on
  // the loaded file, now the second entry.
  loadAnswer = ViewNotifyAnswer::kBusy;
  tools.fileDialogs.answers.push_back(Whole("C:\\later.rt"));
  SendMessageW(Combo(), WM_RBUTTONUP, 0, 0);
  const std::vector<std::string> saved = Entries();
  ASSERT_EQ(saved.size(), 10u);
  ASSERT_EQ(saved[0], "C:\\later.rt");
  ASSERT_EQ(saved[1], File(8));
  ASSERT_EQ(Selection(), 1);

  Restart();
  EXPECT_EQ(settings.record.playListFileHistoryCount, 10);
  EXPECT_EQ(Entries(), saved);
  EXPECT_EQ(Selection(), 1);
}

TEST_F(PlayListBaseViewTest, AWholePathIsShownWholeAndLoadedByTheNameThatOpensIt) {
  TempFolder folder;
  const std::string whole = platform::Cp932ToUtf8(folder.path()) + u8"\\Sigur Rós 아이유.rt";
  const HANDLE file =
      CreateFileW(platform::win::WideOfWhole({whole}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The file has to exist, since only an existing file can have a short name.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The pane is closed before the settings are filled, so nothing it does while closing can touch
  // these values.
  view.reset();
  settings.SetWholePlayListFile(0, whole);
  settings.SetWholePlayListFile(1, platform::Cp932ToUtf8(File(1)));
  settings.record.playListFileHistoryCount = 2;
  Start();
  // The standard query gives the whole text.
  wchar_t text[300] = {};
  SendMessageW(Combo(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(ui::Utf8OfWide(text), whole);
  EXPECT_EQ(Entries()[1], File(1));
  Choose(0);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], CPlayListHistory::OpeningPath(whole));
  // Code page 932 has no Hangul, so a plain conversion would put a question mark there, which no
  // file name can contain.
  EXPECT_EQ(loads[0].find('?'), std::string::npos) << "the short form, not the system's conversion";
  // Across a restart, whole.
  Restart();
  SendMessageW(Combo(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(ui::Utf8OfWide(text), whole);
  EXPECT_EQ(Selection(), 0);
}

TEST_F(PlayListBaseViewTest, ARightClickOpensAFileAndKeepsIt) {
  FillWith(2);
  std::strcpy(settings.record.playListSaveFolder, "C:\\保存");
  // Queued before the click, because the dialog double answers at once and takes an empty queue as
  // a cancel.
  tools.fileDialogs.answers.push_back(Whole("C:\\new.rt"));
  SendMessageW(Combo(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_EQ(tools.fileDialogs.requests.size(), 1u);
  // Valid only until the next dialog request, which may reallocate the vector.
  const ui::FileDialogRequest& request = tools.fileDialogs.requests[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "ﾒﾃﾞｨｱﾘｽﾄの読み込み");
  EXPECT_EQ(request.filter, "Medialist files(*.rt)|*.rt|All files(*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "rt");
  EXPECT_EQ(request.fileName.text, platform::Cp932ToUtf8("*.rt"));
  EXPECT_EQ(request.initialFolder.text, platform::Cp932ToUtf8("C:\\保存"));
  EXPECT_EQ(loads, (std::vector<std::string>{"C:\\new.rt"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"C:\\new.rt", File(2), File(1)}));
  EXPECT_EQ(Selection(), 0);

  // Cancelled: nothing loads; a failed load is not kept.
  SendMessageW(Combo(), WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(loads.size(), 1u);
  loadAnswer = ViewNotifyAnswer::kFailed;
  tools.fileDialogs.answers.push_back(Whole("C:\\broken.rt"));
  SendMessageW(Combo(), WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(loads.size(), 2u);
  // The failed path was never an entry, so the three already there all stay.
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(PlayListBaseViewTest, APathTooLongForTheSettingsIsNotKeptAndTheUserIsToldOnce) {
  FillWith(1);
  const std::string tooLong = "C:\\" + std::string(130, 'x') + ".rt";
  AddHistory(tooLong);
  // A different path, so the single message below covers two separate refusals and not one path
  // sent twice.
  AddHistory(tooLong + "2");
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(1)}));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kInformation);
  Restart();
  EXPECT_EQ(Entries(), (std::vector<std::string>{File(1)}));
}

TEST_F(PlayListBaseViewTest, OtherCodesAnswerZeroAndDoNothing) {
  FillWith(2);
  EXPECT_EQ(doubles.notifier.ToPlayListCombo(ViewNotifyCode::kShowTable, 0), 0);
  // A history notice with a null path is answered with zero too, and adds no entry.
  EXPECT_EQ(doubles.notifier.ToPlayListCombo(ViewNotifyCode::kAddHistory, 0), 0);
  EXPECT_EQ(Entries().size(), 2u);
}

}  // namespace
