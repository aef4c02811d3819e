// The frame's commands: new media list from a scanned folder, search,
// help, options; saving the lists when the window goes.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "FrameFixtures.h"
#include "platform/File.h"
#include "ui/Text.h"

namespace {

class MainFrameCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    settings.record.mainWindow = {10, 20, 810, 620};
    library.UseIn(settings);
  }
  std::unique_ptr<TestFrame> Open() {
    auto frame = std::make_unique<TestFrame>(settings);
    EXPECT_TRUE(frame->LoadFrame());
    Pump();
    return frame;
  }
  void Command(CMainFrame& frame, int id) { SendMessageW(frame.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void SetSearch(CMainFrame& frame, const std::string& text, int field) {
    ui::SetWindowText(frame.SearchTextBox()->hwnd(), text);
    SendMessageW(frame.SearchFieldBox(), CB_SETCURSEL, field, 0);
  }

  CSystemData settings;
  Library library;
  RecordingMessages messages;  // before any frame opens: loading may report
};

}  // namespace

TEST_F(MainFrameCommandsTest, ANewListFromAScannedFolderIsStoredUnderAUniqueNameAndPlaced) {
  library.AddSong("a.mp3", "一");
  library.AddSong("b.mp3", "二");
  CopyText(settings.record.lastCreationFolder, sizeof settings.record.lastCreationFolder, "C:\\前回");
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {true, true, library.music.path()};
  frame->told.clear();

  for (int scan = 0; scan < 2; ++scan) {
    Command(*frame, ID_TREE_NEW_LIST);
    ASSERT_TRUE(PumpUntil([&] { return frame->CodesTo(CViewNotifier::kTree).size() == std::size_t(scan + 1); }));
    ASSERT_TRUE(PumpUntil([&] { return !frame->IsBusy(); }));
  }
  EXPECT_EQ(browser.owners[0], frame->hwnd());
  EXPECT_EQ(browser.starts[0], "C:\\前回");
  EXPECT_EQ(browser.starts[1], library.music.path());
  EXPECT_EQ(std::string(FieldText(settings.record.lastCreationFolder, 260)), library.music.path());
  EXPECT_TRUE(messages.shown.empty());

  ASSERT_EQ(frame->Collection().lists().size(), 2u);
  auto told = frame->ToldTo(CViewNotifier::kTree);
  auto list = frame->Collection().lists().begin();
  for (int i = 0; i < 2; ++i, ++list) {
    EXPECT_EQ(told[i].code, ViewNotifyCode::kPlaceList);
    EXPECT_EQ(told[i].list, &*list);
    EXPECT_EQ(list->items.GetCount(), 2u);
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
  EXPECT_EQ(frame->WorkingList().items.GetCount(), 0u);
}

TEST_F(MainFrameCommandsTest, ANewListThatCannotBeSavedStaysModifiedAndSaysSo) {
  library.AddSong("a.mp3", "一");
  // The TEMP folder is a file: no list can be written below it.
  library.temp.WriteFile("blocked", "x");
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, library.temp.Join("blocked"));
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {true, true, library.music.path()};
  messages.shown.clear();
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_TRUE(PumpUntil([&] { return frame->Collection().lists().size() == 1 && !frame->IsBusy(); }));
  CMediaList& list = frame->Collection().lists().front();
  EXPECT_TRUE(list.items.IsModified());
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().text.rfind("ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。", 0), 0u) << messages.shown.back().text;
  EXPECT_EQ(frame->CodesTo(CViewNotifier::kTree).back(), ViewNotifyCode::kPlaceList);
}

TEST_F(MainFrameCommandsTest, TheFolderBrowserThatDoesNotStartIsReportedAndACancelDoesNothing) {
  auto frame = Open();
  FrameBrowserDouble browser;
  browser.answer = {false, false, ""};
  Command(*frame, ID_TREE_NEW_LIST);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "ﾌｫﾙﾀﾞﾌﾞﾗｳｻﾞの起動に失敗しました。");
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  browser.answer = {true, false, ""};
  Command(*frame, ID_TREE_NEW_LIST);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_FALSE(frame->IsBusy());
  // While busy the command does not even ask for a folder.
  BusyList busy(frame->WorkingList());
  Command(*frame, ID_TREE_NEW_LIST);
  EXPECT_EQ(browser.owners.size(), 2u);
}

TEST_F(MainFrameCommandsTest, SearchShowsWhatItFoundAndNothingElse) {
  library.AddSong("a.mp3", "Blue Moon", "夜");
  library.AddSong("b.mp3", "Red Sun", "昼");
  library.StoreList("a.MLF");
  auto frame = Open();
  frame->told.clear();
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
    EXPECT_EQ(told[0].value, 1);
    EXPECT_EQ(frame->ResultTable().GetCount(), c.found);
  }
}

TEST_F(MainFrameCommandsTest, EnterInTheSearchBoxSearchesAndABusyFrameDoesNot) {
  library.AddSong("a.mp3", "Blue Moon");
  library.StoreList("a.MLF");
  auto frame = Open();
  frame->told.clear();
  SetSearch(*frame, "moon", 0);
  ToolBarNotify enter = {IDC_SEARCH_TEXT, 3, 1, ToolBarNotifyCode::kEnter, 0, frame->SearchTextBox()};
  const std::string text = "moon";
  enter.value = reinterpret_cast<std::intptr_t>(text.c_str());
  SendMessageW(frame->hwnd(), WM_TOOLBAR_NOTIFY, reinterpret_cast<WPARAM>(&enter), 0);
  EXPECT_EQ(frame->CodesTo(CViewNotifier::kList), (std::vector<int>{ViewNotifyCode::kShowTable}));
  // The items found were checked for presence first: none is unchecked now.
  EXPECT_EQ(frame->ResultTable().GetCount(), 1u);

  frame->told.clear();
  BusyList busy(frame->WorkingList());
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
  const std::string before = library.temp.ReadFile("saved.MLF");
  const std::string nowhere = library.temp.Join("gone\\lost.MLF");
  for (CMediaList& list : frame->Collection().lists()) {
    const std::string path(FieldText(list.items.header.savePath, 260));
    if (path == kept) continue;
    list.items.GetAt(list.items.GetHeadPosition()).record.playCount = 7;
    list.items.SetModified();
    if (path == lost) CopyText(list.items.header.savePath, 260, nowhere);
  }
  DestroyWindow(frame->hwnd());
  EXPECT_NE(library.temp.ReadFile("saved.MLF"), before);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().text,
            "ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。\n修正されたﾒﾃﾞｨｱﾌｧｲﾙは保存されませんでした。\n" + nowhere);
}

TEST_F(MainFrameCommandsTest, EndAtOnceSavesTheModifiedListsAndEndsWithoutTheBusyQuestion) {
  library.AddSong("a.mp3", "一");
  library.StoreList("a.MLF");
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  list.items.GetAt(list.items.GetHeadPosition()).record.playCount = 5;
  list.items.SetModified();
  BusyList busy(frame->WorkingList());
  frame->EndAtOnce();
  EXPECT_FALSE(list.items.IsModified());  // saved before anything else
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
  for (int i = 0; i < 150; ++i) path += "表";
  CopyText(record.text, sizeof record.text, path);
  SendMessageW(frame->hwnd(), WM_ENGINE_EVENT, EngineEvent::kItemChecked, reinterpret_cast<LPARAM>(&record));
  const std::string shown = ui::Narrow(frame->StatusBar().Text(0).c_str());
  EXPECT_EQ(shown.size(), 254u);
  EXPECT_EQ(shown.substr(shown.size() - 2), "表");
}
