/*
 * Drives the option sheet with window messages, as a user would, and checks what it leaves in the
 * settings, the messages, the view notices and the dialog doubles. A test builds a list of steps
 * and hands it to Run, which blocks inside the sheet's modal loop while a thread timer runs the
 * steps one by one. Steps run on the test's own thread, so they may capture its locals by
 * reference and the test reads them once Run has returned. The list has to end by closing the
 * sheet with OK or Cancel, or the rescue cancels it and the test fails.
 */
#include "app/win/OptionSheet.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "ViewDoubles.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"
#include "views/ViewNotify.h"

namespace {

using platform::MessageKind;
using Step = ModalScript::Step;

// Looks the sheet up afresh by dialog class and title, so no step holds a handle from an earlier
// run. Gives null while no sheet is up, which Run and the range test use as the sign that it has
// closed.
HWND FindSheet() { return FindWindowW(L"#32770", WideOf("ｵﾌﾟｼｮﾝ設定").c_str()); }

HWND CurrentPage() { return reinterpret_cast<HWND>(SendMessageW(FindSheet(), PSM_GETCURRENTPAGEHWND, 0, 0)); }
// The sheet names its current page by window handle, so a second message turns the handle into the
// zero-based index.
int CurrentIndex() {
  return static_cast<int>(SendMessageW(FindSheet(), PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(CurrentPage()), 0));
}

// The page shown now, after selecting it by index (0 to 3). Selecting the
// page shown already would leave it too (the sheet asks it first).
HWND ShowPage(int index) {
  if (CurrentIndex() != index) SendMessageW(FindSheet(), PSM_SETCURSEL, index, 0);
  // Asked again after the selection, because the page being left may refuse to go. The result is
  // then still the old page, as the tests of refused input expect.
  return CurrentPage();
}

// The page and control are looked up when the step runs, since no sheet exists while the list is
// being built. The numbers are captured by value because the arguments are gone by then.
Step Click(int page, int id) {
  return [=] { SendMessageW(GetDlgItem(ShowPage(page), id), BM_CLICK, 0, 0); };
}
// Replaces the whole text of the control. The closure keeps its own copy of the string, so a
// temporary may be passed.
Step Type(int page, int id, const std::string& text) {
  return [=] { ui::SetWindowText(GetDlgItem(ShowPage(page), id), text); };
}
// Going to another page makes the current one check its input first, so this step also serves to
// provoke a refusal.
Step Visit(int page) {
  return [=] { ShowPage(page); };
}
// The sheet may stay open after OK when a page refuses its input. The steps that follow then go on
// in the same sheet.
Step Press(int button) {
  return [=] { SendMessageW(FindSheet(), PSM_PRESSBUTTON, button, 0); };
}
Step Ok() { return Press(PSBTN_OK); }
Step Cancel() { return Press(PSBTN_CANCEL); }

// A control that is not on the page gives a null handle and so reads as disabled.
bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

// Turns the whole record into one string, so that a comparison covers every field at once and a
// write to a field the test did not think of still shows.
std::string Bytes(const SystemDataRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Holds the settings under test, a copy of their starting state, and the doubles that answer for
// the user and record what they were asked. Each test gets a new fixture, so answers and records
// do not carry over.
class OptionSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(views.Create());
    // Distinct colours, so that each swatch shows which index it edits.
    for (std::size_t i = 0; i < SystemDataRecord::kTreeColorCount; ++i)
      settings.record.treeColors[i] = RGB(10 + 20 * i, 200 - 10 * i, 40);
    // The formulas differ in red, green and blue from the tree's, so a mix-up of the two blocks
    // shows as well. List index 8 becomes RGB(168, 94, 120), tree index 4 RGB(90, 160, 40).
    for (std::size_t i = 0; i < SystemDataRecord::kListColorCount; ++i)
      settings.record.listColors[i] = RGB(240 - 9 * i, 30 + 8 * i, 120);
    // Copied after the colours are filled in, so that it matches the settings the sheet starts
    // from. What a test sets in the settings itself later is not in this copy.
    before = settings;
  }
  // Runs the options command with the steps as the user.
  bool Run(std::vector<Step> steps) {
    // Has to exist before RunOptions, which does not return until the sheet closes. The rescue
    // presses Cancel from the 26th tick after the last step, about a second at 40 ms a tick.
    ModalScript script(std::move(steps), [] { SendMessageW(FindSheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0); });
    const bool ok = RunOptions(nullptr, settings, views.notifier);
    // Any rescue means that the steps did not close the sheet, for instance because a page refused
    // the final OK.
    EXPECT_EQ(script.rescues(), 0) << "the sheet stayed open after the last step";
    EXPECT_EQ(FindSheet(), nullptr);
    return ok;
  }
  // The texts in the order shown, so that one comparison checks their number, order and wording.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const RecordingMessages::Shown& shown : messages.shown) texts.push_back(shown.text);
    return texts;
  }

  CSystemData settings;
  CSystemData before;
  NotifierWithDoubles views;
  RecordingMessages messages;
  ShellToolDoubles tools;
  // Short names for the parts of tools, which is declared above them and so is already built when
  // they are bound.
  FolderBrowserDouble& browser = tools.folderBrowser;
  FileDialogsDouble& fileDialogs = tools.fileDialogs;
  ColorDialogDouble& colors = tools.colorDialog;
  HelpDouble& help = tools.help;
};

// Visiting every page makes each one fill its controls and hand its values back. Equal bytes
// afterwards show that this round trip alone alters nothing.
TEST_F(OptionSheetTest, OkWithoutChangesShowsNothingAndKeepsTheSettings) {
  EXPECT_TRUE(Run({Visit(1), Visit(2), Visit(3), Visit(0), Ok()}));
  EXPECT_EQ(Bytes(settings.record), Bytes(before.record));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(views.list.notices.empty());
  EXPECT_TRUE(views.playList.notices.empty());
}

// Makes a valid change on each of the four pages and leaves each page again before cancelling. The
// sync button is among them, so the empty notice lists show that its work waits for OK.
TEST_F(OptionSheetTest, CancelChangesNothing) {
  colors.answers = {RGB(1, 2, 3)};
  EXPECT_FALSE(Run({Type(0, IDE_OPT_TEMP_FOLDER, "D:\\別の場所"), Click(0, IDX_OPT_SINGLE_INSTANCE), Click(1, 1034),
                    Click(2, IDB_OPT_SYNC_TO_PLAYLIST), Click(2, IDX_OPT_PLAYABLE_FIRST), Type(3, IDE_OPT_DAYS, "5"),
                    Visit(0), Cancel()}));
  EXPECT_EQ(colors.offered.size(), 1u);  // the swatch was used
  EXPECT_EQ(Bytes(settings.record), Bytes(before.record));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(views.list.notices.empty());
  EXPECT_TRUE(views.playList.notices.empty());
}

TEST_F(OptionSheetTest, OneTreeColourChangedGivesTheRestartMessage) {
  colors.answers = {RGB(0, 0, 255)};
  EXPECT_TRUE(Run({Click(1, 1044), Ok()}));
  ASSERT_EQ(colors.offered.size(), 1u);
  // The dialog opens with the colour the swatch has now. Control 1044 stands for tree index 4, so
  // the offer is RGB(90, 160, 40).
  EXPECT_EQ(colors.offered[0], before.record.treeColors[4]);
  EXPECT_EQ(settings.record.treeColors[4], RGB(0, 0, 255));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kInformation);
  EXPECT_EQ(messages.shown[0].text, "ﾌｫﾝﾄ色の変更は Velmorandine の再起動後有効になります。");
}

// Control ids do not follow the colour indexes and recur on both pages: 1043 is tree index 11 on
// page 1 but list index 5 on page 2. Each case therefore names its page, id, block and index.
TEST_F(OptionSheetTest, EachSwatchEditsItsOwnColour) {
  struct Case {
    int page, id;
    bool tree;
    int index;
  };
  const Case cases[] = {
      {2, 1046, false, 8},  {2, 1034, false, 0}, {2, 1043, false, 5}, {2, 1052, false, 14}, {2, 1053, false, 18},
      {2, 1058, false, 23}, {1, 1034, true, 0},  {1, 1035, true, 2},  {1, 1036, true, 3},   {1, 1041, true, 8},
      {1, 1043, true, 11},  {1, 1044, true, 4},  {1, 1045, true, 6},  {1, 1046, true, 7},
  };
  // One sheet, every swatch clicked in turn, each answered with a colour of
  // its own: a swatch that edits another index shows as a wrong colour there.
  std::vector<Step> steps;
  // Receives the same changes as the sheet is asked to make, so the byte comparison at the end
  // also catches a colour written anywhere else.
  SystemDataRecord expected = before.record;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Red 7 occurs in neither starting palette, and blue runs from 10 to 23 over the 14 cases, so
    // a wrong index cannot pass by chance.
    const COLORREF chosen = RGB(7, 8, 10 + i);
    colors.answers.push_back(chosen);
    steps.push_back(Click(c.page, c.id));
    (c.tree ? expected.treeColors : expected.listColors)[c.index] = chosen;
  }
  steps.push_back(Ok());
  EXPECT_TRUE(Run(steps));
  EXPECT_EQ(Bytes(settings.record), Bytes(expected));
  // The loop below indexes the double's records by case, so a differing count has to stop the test
  // here.
  ASSERT_EQ(colors.offered.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.id);
    // Each index occurs in one case only, so the colour offered is still the starting one even
    // though earlier clicks changed others.
    EXPECT_EQ(colors.offered[i], (c.tree ? before.record.treeColors : before.record.listColors)[c.index]);
    EXPECT_EQ(colors.customColorsShown[i], !c.tree);  // the list page's dialog opens whole, the tree's compact
  }
  // Fourteen changed colours still give a single restart message.
  EXPECT_EQ(messages.shown.size(), 1u);
}

// No answer is queued for the colour dialog, which stands for the user cancelling it. The one
// recorded offer proves that the dialog did open.
TEST_F(OptionSheetTest, ACancelledColourDialogChangesNothing) {
  EXPECT_TRUE(Run({Click(2, 1046), Ok()}));
  EXPECT_EQ(colors.offered.size(), 1u);
  EXPECT_EQ(Bytes(settings.record), Bytes(before.record));
  EXPECT_TRUE(messages.shown.empty());
}

// A click on a sync button only notes the direction, and OK carries out the last one noted. The
// source view is told to store its layout, the columns are copied over, and the target view is
// told to rebuild from them.
TEST_F(OptionSheetTest, OnlyTheLastColumnSyncButtonIsCarriedOut) {
  struct Case {
    const char* name;
    std::vector<int> buttons;
    bool toPlayList;
  };
  const Case cases[] = {
      {"1024 then 1025", {IDB_OPT_SYNC_TO_PLAYLIST, IDB_OPT_SYNC_TO_MEDIA_LIST}, false},
      {"1025 then 1024", {IDB_OPT_SYNC_TO_MEDIA_LIST, IDB_OPT_SYNC_TO_PLAYLIST}, true},
      {"1024 alone", {IDB_OPT_SYNC_TO_PLAYLIST}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the settings and recorded notices go back to the start for
    // each of them.
    settings = before;
    views.list.notices.clear();
    views.playList.notices.clear();
    // Asked for their layout (code 15), the views store it in the settings.
    views.list.script = [this](int code, LPARAM) {
      // The two views store different widths, 111 and 222, so that the final width tells which one
      // was the source.
      if (code == ViewNotifyCode::kSaveLayout) settings.record.mediaListColumns[0] = {111, 7};
      return LRESULT{0};
    };
    views.playList.script = [this](int code, LPARAM) {
      if (code == ViewNotifyCode::kSaveLayout) settings.record.playListColumns[0] = {222, 9};
      return LRESULT{0};
    };
    std::vector<Step> steps;
    for (int button : c.buttons) steps.push_back(Click(2, button));
    steps.push_back(Ok());
    EXPECT_TRUE(Run(steps));
    const SystemDataRecord& r = settings.record;
    if (c.toPlayList) {
      // The full list of codes is compared: one request to store and none to rebuild shows that an
      // earlier click in the other direction was dropped.
      EXPECT_EQ(views.list.Codes(), std::vector<int>{ViewNotifyCode::kSaveLayout});
      EXPECT_EQ(views.playList.Codes(), std::vector<int>{ViewNotifyCode::kRebuildColumns});
      EXPECT_EQ(std::memcmp(r.playListColumns, r.mediaListColumns, sizeof r.playListColumns), 0);
      // The arrays are equal whichever way they were copied, so the width of 111 is what proves
      // that the media list was the source.
      EXPECT_EQ(r.playListColumns[0].width, 111);
    } else {
      EXPECT_EQ(views.playList.Codes(), std::vector<int>{ViewNotifyCode::kSaveLayout});
      EXPECT_EQ(views.list.Codes(), std::vector<int>{ViewNotifyCode::kRebuildColumns});
      EXPECT_EQ(std::memcmp(r.playListColumns, r.mediaListColumns, sizeof r.playListColumns), 0);
      EXPECT_EQ(r.mediaListColumns[0].width, 222);
    }
    EXPECT_TRUE(messages.shown.empty());
  }
}

// Four inputs are refused in turn: 0 days on OK, 1000 days on a page change, 1000 weeks on OK, and
// empty months on a page change. Each refusal is followed by a note and then by a correction, so
// the last OK can close the sheet.
TEST_F(OptionSheetTest, NumbersOutsideOneTo999GiveTheRangeMessageAndKeepThePage) {
  std::vector<int> pagesSeen;
  bool sheetUp = true;
  auto note = [&] {
    // Taken right after each refusal. Index 3 shows that the page stayed, whether OK or another
    // page was asked for.
    pagesSeen.push_back(CurrentIndex());
    sheetUp = sheetUp && FindSheet() != nullptr;
  };
  const std::string range = "1 から 999 までの整数を入力してください。";
  EXPECT_TRUE(Run({Type(3, IDE_OPT_DAYS, "0"), Ok(), note, Type(3, IDE_OPT_DAYS, "1000"), Visit(0), note,
                   Type(3, IDE_OPT_DAYS, "999"), Type(3, IDE_OPT_WEEKS, "1000"), Ok(), note,
                   Type(3, IDE_OPT_WEEKS, "1"), Type(3, IDE_OPT_MONTHS, ""), Visit(1), note,
                   Type(3, IDE_OPT_MONTHS, "12"), Type(3, IDE_OPT_FAVOURITES_COUNT, "4294967295"), Ok()}));
  EXPECT_TRUE(sheetUp);
  EXPECT_EQ(pagesSeen, (std::vector<int>{3, 3, 3, 3}));
  ASSERT_EQ(messages.shown.size(), 4u);
  for (const RecordingMessages::Shown& shown : messages.shown) {
    EXPECT_EQ(shown.kind, MessageKind::kError);
    EXPECT_EQ(shown.text, range);
  }
  EXPECT_EQ(settings.record.favouritesDays, 999);
  EXPECT_EQ(settings.record.favouritesWeeks, 1);
  EXPECT_EQ(settings.record.favouritesMonths, 12);
  // The count is not held to 999. The cast compares it as unsigned, since this value would read as
  // -1 from a signed 32-bit field.
  EXPECT_EQ(static_cast<std::uint32_t>(settings.record.favouritesCount), 4294967295u);
}

// 4294967296 is one more than 32 bits can hold, so the first OK is refused with a message of its
// own. Zero is accepted, unlike in the fields limited to 1 to 999.
TEST_F(OptionSheetTest, TheCountTakesAnyUnsignedNumberOnly) {
  EXPECT_TRUE(Run({Type(3, IDE_OPT_FAVOURITES_COUNT, "4294967296"), Ok(), Type(3, IDE_OPT_FAVOURITES_COUNT, "0"),
                   Click(3, IDO_OPT_TIME_WEEKS), Ok()}));
  EXPECT_EQ(Texts(), std::vector<std::string>{"符号なし整数を入力してください。"});
  EXPECT_EQ(settings.record.favouritesCount, 0);
  EXPECT_EQ(settings.record.favouritesTimeCondition, 2);
}

TEST_F(OptionSheetTest, M3uAssociationDisablesThePlayerRadiosAndKeepsTheKind) {
  settings.record.playerWord = 0x10002;  // another player with an M3U file, Winamp to the front
  std::vector<bool> enabled;
  // Adds six entries per call: the four player radios, then the Winamp edit and the button for the
  // other program. Those last two stay enabled throughout.
  auto look = [&] {
    const HWND page = CurrentPage();
    for (int id :
         {IDO_OPT_WINAMP, IDO_OPT_SCMPX, IDO_OPT_OTHER_M3U, IDO_OPT_OTHER_FILE, IDE_OPT_WINAMP, IDB_OPT_OTHER_FILE})
      enabled.push_back(Enabled(page, id));
  };
  EXPECT_TRUE(Run({look, Click(0, IDO_OPT_M3U_ASSOCIATION), look, Ok()}));
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, true, true,  //
                                        false, false, false, false, true, true}));
  // The association sets 0x100 and leaves the rest: 0x10002 becomes 0x10102, with kind 2 still in
  // the low bits.
  EXPECT_EQ(settings.record.playerWord, 0x10102u);

  // And back: the radios come back with the kind chosen.
  enabled.clear();
  // The first look comes before any click, so it shows that the stored association disables the
  // radios as soon as the sheet opens. The own-player choice has to come first, as it enables the
  // radio that the next step clicks.
  EXPECT_TRUE(Run({look, Click(0, IDO_OPT_OWN_PLAYER), Click(0, IDO_OPT_SCMPX), look, Ok()}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true, true,  //
                                        true, true, true, true, true, true}));
  // The association bit is gone and the kind is now 1, while 0x10000 has stayed through both runs.
  EXPECT_EQ(settings.record.playerWord, 0x10001u);
}

TEST_F(OptionSheetTest, TempFolderChangeIsToldToTakeEffectAtTheNextStart) {
  EXPECT_TRUE(Run({Type(0, IDE_OPT_TEMP_FOLDER, "D:\\曲の表\\Temp"), Ok()}));
  EXPECT_STREQ(settings.record.tempFolder, "D:\\曲の表\\Temp");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kInformation);
  EXPECT_EQ(messages.shown[0].text, ui::LoadText(IDS_OPT_TEMP_RESTART));
  // Comparing with the loaded resource alone would also pass if both texts were empty, so a word
  // of the message is checked too.
  EXPECT_NE(messages.shown[0].text.find("TEMPﾌｫﾙﾀﾞ"), std::string::npos);

  // Another folder of page 1 is no such change.
  messages.shown.clear();
  // The second run starts with the new temp folder already stored, so that folder no longer counts
  // as changed.
  EXPECT_TRUE(Run({Type(0, IDE_OPT_M3U_FOLDER, "D:\\m3u"), Ok()}));
  EXPECT_STREQ(settings.record.m3uSaveFolder, "D:\\m3u");
  EXPECT_TRUE(messages.shown.empty());
}

// Two folders are queued for three buttons, so the third browse ends as cancelled and its setting
// stays as it was.
TEST_F(OptionSheetTest, FolderButtonsBrowseAndWriteTheChoiceAtOnce) {
  std::strcpy(settings.record.playListSaveFolder, "C:\\lists");
  browser.Choose(Whole("D:\\ﾌﾟﾚｲﾘｽﾄ"));
  browser.Choose(Whole("E:\\temp"));
  std::string edit;
  EXPECT_TRUE(Run({Click(0, IDB_OPT_PLAYLIST_FOLDER),
                   [&] { edit = ui::WindowText(GetDlgItem(CurrentPage(), IDE_OPT_PLAYLIST_FOLDER)); },
                   Click(0, IDB_OPT_TEMP_FOLDER), Click(0, IDB_OPT_M3U_FOLDER), Ok()}));
  std::vector<std::string> titles;
  for (const FolderBrowserDouble::Call& call : browser.calls) titles.push_back(call.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"標準のﾌﾟﾚｲﾘｽﾄﾌｫﾙﾀﾞを選んでください。", "TEMPﾌｫﾙﾀﾞを選んでください。",
                                              "標準のM3Uﾌｫﾙﾀﾞを選んでください。"}));
  ASSERT_EQ(browser.calls.size(), 3u);
  EXPECT_EQ(browser.calls[0].start.text, "C:\\lists");
  EXPECT_EQ(edit, "D:\\ﾌﾟﾚｲﾘｽﾄ");
  EXPECT_STREQ(settings.record.playListSaveFolder, "D:\\ﾌﾟﾚｲﾘｽﾄ");
  EXPECT_STREQ(settings.record.tempFolder, "E:\\temp");
  EXPECT_STREQ(settings.record.m3uSaveFolder, "");  // cancelled
  EXPECT_EQ(Texts(), std::vector<std::string>{ui::LoadText(IDS_OPT_TEMP_RESTART)});
}

TEST_F(OptionSheetTest, ProgramButtonsOpenTheirFileDialogs) {
  std::strcpy(settings.record.scmpxPath, "C:\\old\\SCMPX.exe");
  // The empty middle answer cancels the SCMPX dialog, so the path stored above has to survive the
  // OK.
  fileDialogs.answers = {Whole("C:\\Program Files\\Winamp\\winamp.exe"), {}, Whole("D:\\ﾌﾟﾚｰﾔ\\play.exe")};
  EXPECT_TRUE(Run({Click(0, IDB_OPT_WINAMP), Click(0, IDB_OPT_SCMPX), Click(0, IDB_OPT_OTHER_FILE), Ok()}));
  ASSERT_EQ(fileDialogs.requests.size(), 3u);
  const ui::FileDialogRequest& winamp = fileDialogs.requests[0];
  EXPECT_FALSE(winamp.save);
  EXPECT_EQ(winamp.title, "Winampを指定してください。");
  EXPECT_EQ(winamp.filter, "Winamp(Winamp.exe)|winamp.exe|All files(*.*)|*.*||");
  EXPECT_EQ(winamp.fileName.text, "Winamp.exe");
  EXPECT_EQ(winamp.defaultExtension, "exe");
  EXPECT_EQ(fileDialogs.requests[1].filter, "SCMPX(SCMPX.exe)|SCMPX.exe|All files(*.*)|*.*||");
  // The dialog is offered the plain program name, not the stored path C:\old\SCMPX.exe.
  EXPECT_EQ(fileDialogs.requests[1].fileName.text, "SCMPX.exe");
  EXPECT_EQ(fileDialogs.requests[2].title, "使用したいﾌﾟﾚｰﾔを指定してください。");
  EXPECT_EQ(fileDialogs.requests[2].filter, "Other player(*.exe)|*.exe|All files(*.*)|*.*||");
  EXPECT_TRUE(fileDialogs.requests[2].fileName.empty());
  EXPECT_STREQ(settings.record.winampPath, "C:\\Program Files\\Winamp\\winamp.exe");
  EXPECT_STREQ(settings.record.scmpxPath, "C:\\old\\SCMPX.exe");
  EXPECT_STREQ(settings.record.otherPlayerFilePath, "D:\\ﾌﾟﾚｰﾔ\\play.exe");
  EXPECT_TRUE(messages.shown.empty());
}

// A program and a folder of names code page 932 lacks, chosen or typed:
// the edits show them whole, the settings keep them whole beside fields
// that still open them (the short forms), through a save and a load and a
// second run of the sheet.
TEST_F(OptionSheetTest, ProgramsAndFoldersOfAnyNameAreKeptWhole) {
  TempFolder temp;
  const std::string folder = platform::Cp932ToUtf8(temp.path()) + u8"\\Sigur Rós";
  // The folder and the program have to exist on disk, because Windows has short names only for
  // existing files.
  ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole({folder}).c_str(), nullptr));
  const std::string player = folder + u8"\\Björk.exe";
  const HANDLE file =
      CreateFileW(platform::win::WideOfWhole({player}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The file was opened without sharing, so the handle has to be closed before anything else can
  // open or delete it.
  CloseHandle(file);
  const std::string typed = u8"D:\\아이유\\play.exe";  // no such file: kept whole all the same
  fileDialogs.answers = {{player}};
  browser.Choose({folder});
  std::string shownPlayer, shownFolder;
  // Type goes through the other text setter, so this step sets the edit with the whole-name one.
  const Step type = [&] { ui::SetWholeWindowText(GetDlgItem(ShowPage(0), IDE_OPT_OTHER_FILE), typed); };
  EXPECT_TRUE(Run({Click(0, IDB_OPT_WINAMP), Click(0, IDB_OPT_M3U_FOLDER), type,
                   [&] {
                     shownPlayer = ui::WholeWindowText(GetDlgItem(CurrentPage(), IDE_OPT_WINAMP));
                     shownFolder = ui::WholeWindowText(GetDlgItem(CurrentPage(), IDE_OPT_M3U_FOLDER));
                   },
                   Ok()}));
  EXPECT_EQ(shownPlayer, player);
  EXPECT_EQ(shownFolder, folder);
  EXPECT_EQ(settings.WholePath(SettingsPath::kWinamp), player);
  EXPECT_EQ(settings.WholePath(SettingsPath::kM3uSaveFolder), folder);
  EXPECT_EQ(settings.WholePath(SettingsPath::kOtherPlayerFile), typed);
  // The field a code page 932 reader takes still opens the program.
  EXPECT_NE(GetFileAttributesW(ui::Wide(settings.record.winampPath).c_str()), INVALID_FILE_ATTRIBUTES)
      << settings.record.winampPath;
  EXPECT_NE(GetFileAttributesW(ui::Wide(settings.record.m3uSaveFolder).c_str()), INVALID_FILE_ATTRIBUTES);

  const std::string ini = temp.Join("Velmodex.ini");
  ASSERT_EQ(settings.Save(ini.c_str()), 0);
  // A fresh object, so that the whole names can only come from the saved file and not from memory.
  CSystemData loaded;
  ASSERT_EQ(loaded.Load(ini.c_str()), SettingsLoad::kOk);
  EXPECT_EQ(loaded.WholePath(SettingsPath::kWinamp), player);
  EXPECT_EQ(loaded.WholePath(SettingsPath::kOtherPlayerFile), typed);

  // Shown whole when the sheet opens again; OK keeps every one.
  shownPlayer.clear();
  EXPECT_TRUE(Run({[&] { shownPlayer = ui::WholeWindowText(GetDlgItem(ShowPage(0), IDE_OPT_WINAMP)); }, Ok()}));
  EXPECT_EQ(shownPlayer, player);
  EXPECT_EQ(settings.WholePath(SettingsPath::kWinamp), player);
  EXPECT_EQ(settings.WholePath(SettingsPath::kOtherPlayerFile), typed);
  // The file goes first, since RemoveDirectoryW removes only an empty folder.
  DeleteFileW(platform::win::WideOfWhole({player}).c_str());
  RemoveDirectoryW(platform::win::WideOfWhole({folder}).c_str());
}

// The typed path has 303 characters. Leaving the page is refused, so the index noted is still 0,
// where -1 would mean that the step never ran. The short path typed next lets OK through.
TEST_F(OptionSheetTest, APathLongerThanItsFieldIsRefusedNotCut) {
  int pageAfterRefusal = -1;
  EXPECT_TRUE(Run({Type(0, IDE_OPT_OTHER_M3U, "C:\\" + std::string(300, 'a')), Visit(2),
                   [&] { pageAfterRefusal = CurrentIndex(); }, Type(0, IDE_OPT_OTHER_M3U, "C:\\p.exe"), Ok()}));
  EXPECT_EQ(pageAfterRefusal, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{ui::LoadText(IDS_OPT_PATH_TOO_LONG)});
  EXPECT_STREQ(settings.record.otherPlayerM3uPath, "C:\\p.exe");
}

TEST_F(OptionSheetTest, ChecksAndRadiosReachTheirBits) {
  // Two flags start set and are clicked off, while four others are clicked on, so the test sees
  // bits both cleared and set.
  settings.record.optionFlags = OptionFlag::kTreeCommentTips | OptionFlag::kListChangesToTree;
  settings.record.initialSort = 1;
  std::vector<bool> exclusiveEnabled;
  auto look = [&] { exclusiveEnabled.push_back(Enabled(CurrentPage(), IDX_OPT_EXCLUSIVE_EXPAND)); };
  bool otherFormatsShown = false;
  auto lookFormats = [&] { otherFormatsShown = IsDlgButtonChecked(ShowPage(0), IDX_OPT_OTHER_FORMATS) == BST_CHECKED; };
  EXPECT_TRUE(Run({lookFormats, Click(0, IDX_OPT_OTHER_FORMATS), Click(0, IDX_OPT_SINGLE_INSTANCE),
                   Click(0, IDX_OPT_PLAYER_TOOLBAR), Click(1, IDX_OPT_COMMENT_TIPS), Visit(2), look,
                   Click(2, IDX_OPT_EXCLUSIVE_EXPAND), Click(2, IDX_OPT_FOLLOW_IN_TREE), look,
                   Click(2, IDX_OPT_PLAYABLE_FIRST), Click(2, IDO_OPT_SORT_FILE), Ok()}));
  // Unchecking the follow box disables the exclusive one, yet the check made before that is kept
  // and its bit is stored.
  EXPECT_EQ(exclusiveEnabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(settings.record.optionFlags, OptionFlag::kSingleInstance | OptionFlag::kPlayerToolbar |
                                             OptionFlag::kExclusiveTreeExpand | OptionFlag::kPlayableFirst);
  EXPECT_EQ(settings.record.initialSort, 2);
  // The default takes the other formats; unchecked, the scans take MP3 and
  // APE files only.
  EXPECT_TRUE(otherFormatsShown);
  EXPECT_EQ(settings.record.scanWord, ScanWord::kMp3Only);
  // Option flags are no colour: no message.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OptionSheetTest, SystemColourButtonsAskAndSetOnlyTheirOwnBlock) {
  CSystemData systemColors;  // the defaults are the system colours
  // The tree page's question is answered no and the list page's yes. The button id is the same on
  // both pages, so the page alone decides which block is set.
  messages.answers = {platform::MessageAnswer::kNo, platform::MessageAnswer::kYes};
  EXPECT_TRUE(Run({Click(1, IDB_OPT_SYSTEM_COLORS), Click(2, IDB_OPT_SYSTEM_COLORS), Ok()}));
  ASSERT_GE(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kQuestion);
  EXPECT_EQ(messages.shown[0].text, "文字の配色をｼｽﾃﾑ色に設定しますがよろしいですか?");
  EXPECT_EQ(std::memcmp(settings.record.treeColors, before.record.treeColors, sizeof settings.record.treeColors), 0);
  EXPECT_EQ(std::memcmp(settings.record.listColors, systemColors.record.listColors, sizeof settings.record.listColors),
            0);
  // The restart message comes after the two questions, on OK, because the list colours did change.
  EXPECT_EQ(Texts().back(), "ﾌｫﾝﾄ色の変更は Velmorandine の再起動後有効になります。");
}

TEST_F(OptionSheetTest, F1OnAPageOpensTheHelpAtItsContext) {
  // Builds the step for one page. The inner closure copies the page number, which is gone once
  // this call returns.
  auto f1 = [](int page) -> Step {
    return [=] {
      const HWND hwnd = ShowPage(page);
      HELPINFO info = {};
      info.cbSize = sizeof info;
      info.iContextType = HELPINFO_WINDOW;
      info.hItemHandle = GetDlgItem(hwnd, page == 3 ? IDE_OPT_DAYS : IDB_OPT_SYSTEM_COLORS);
      // Sent rather than posted, so the structure on the stack is still there while the page
      // handles it.
      SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    };
  };
  EXPECT_FALSE(Run({f1(0), f1(1), f1(2), f1(3), Cancel()}));
  ASSERT_EQ(help.calls.size(), 4u);
  const DWORD contexts[] = {22, 55, 23, 59};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(help.calls[i].file, "velmodex.CHM");
    EXPECT_EQ(help.calls[i].command, ui::HelpCommand::kContext);
    EXPECT_EQ(help.calls[i].context, contexts[i]);
  }
}

// Carries the sheet into the window enumeration and the tool tip found back out, through the
// callback's single parameter.
struct ToolTipSearch {
  HWND sheet, tip;
};
BOOL CALLBACK FindToolTip(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<ToolTipSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  // The thread may have other tool tip windows, so the owner has to match too. Class names are
  // compared without regard to case.
  if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(hwnd, GW_OWNER) == search->sheet) search->tip = hwnd;
  // Returning false ends the enumeration at the first match.
  return search->tip == nullptr;
}

// The text of the sheet's tool tip for a control of the page.
std::string ToolTipOf(HWND page, int id) {
  ToolTipSearch search = {GetParent(page), nullptr};
  // A tool tip is a popup owned by the sheet and not its child, so it is searched for among the
  // thread's top-level windows.
  EnumThreadWindows(GetCurrentThreadId(), &FindToolTip, reinterpret_cast<LPARAM>(&search));
  // No case expects this text, so the failed comparison states the cause by itself.
  if (!search.tip) return "(no tool tip control)";
  wchar_t text[256] = {};
  TOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = page;
  // The tool is identified by the page together with the control's window handle, not by the
  // control's id.
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(page, id));
  tool.lpszText = text;
  SendMessageW(search.tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return ui::Narrow(text);
}

TEST_F(OptionSheetTest, ControlsCarryTheirToolTips) {
  struct Case {
    int page, id;
    const char* tip;
  };
  const Case cases[] = {
      {0, IDE_OPT_TEMP_FOLDER, "ﾒﾃﾞｨｱﾘｽﾄなどを格納するﾌｫﾙﾀﾞを設定してください。"},
      {0, IDE_OPT_SCMPX, "ﾌﾟﾚｰﾔのﾌﾙﾊﾟｽを指定してください。"},
      {0, IDX_OPT_PLAYER_TOOLBAR, "簡易ﾌﾟﾚｰﾔｰｺﾝﾄﾛｰﾙを使用します。(再起動後有効)"},
      {0, IDX_OPT_OTHER_FORMATS, "ﾒﾃﾞｨｱﾘｽﾄの作成と更新で、FLAC、Ogg(Vorbis、Opus)、MP4(AAC、ALAC)のﾌｧｲﾙも登録します。"},
      {1, IDB_OPT_SYSTEM_COLORS, "文字の配色をｼｽﾃﾑｶﾗｰに設定します。"},
      {2, IDB_OPT_SYNC_TO_PLAYLIST, "ﾌﾟﾚｲﾘｽﾄのｶﾗﾑ設定をﾒﾃﾞｨｱﾘｽﾄと同じにします。"},
      {2, IDO_OPT_SORT_ARTIST, "ﾘｽﾄが更新された場合の初期ｿｰﾄです。"},
      {3, IDO_OPT_TIME_WEEKS, "～週間前から検索"},
      {3, IDE_OPT_MONTHS, "今日から何ヶ月前"},
      {3, IDE_OPT_FAVOURITES_COUNT, "検索される最大数"},
  };
  std::vector<std::string> tips;
  std::vector<Step> steps;
  // The texts are only collected here, while the sheet is up, and compared after it has closed.
  for (const Case& c : cases) steps.push_back([&tips, c] { tips.push_back(ToolTipOf(ShowPage(c.page), c.id)); });
  steps.push_back(Cancel());
  EXPECT_FALSE(Run(steps));
  ASSERT_EQ(tips.size(), std::size(cases));
  for (std::size_t i = 0; i < tips.size(); ++i) EXPECT_EQ(tips[i], cases[i].tip) << i;
}

// The colour the screen shows at the middle of a control.
COLORREF ColourAtMiddle(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // The device context of the whole screen matches the screen coordinates from GetWindowRect. It
  // reads what is really displayed, so a window lying over the control would be read instead.
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ReleaseDC(nullptr, screen);
  return color;
}

TEST_F(OptionSheetTest, ScreenshotsOfTheFourPagesWithTheirSwatches) {
  std::vector<bool> written;
  std::vector<std::pair<COLORREF, COLORREF>> shown;  // (drawn, expected)
  // The page and name are copied into the step because they end with this call, while the result
  // lists are the test's own locals and are reached by reference.
  auto shoot = [&](int page, const wchar_t* name) -> Step {
    return [&, page, name] {
      const HWND hwnd = ShowPage(page);
      // Paints the sheet and its children at once, before the pause, since no messages are handled
      // while the thread sleeps. The pause gives the screen time to show the result.
      RedrawWindow(FindSheet(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(100);
      // Tree index 6 is RGB(130, 140, 40) from SetUp. With the two list swatches below, this makes
      // the three pairs checked at the end.
      if (page == 1) shown.push_back({ColourAtMiddle(GetDlgItem(hwnd, 1045)), before.record.treeColors[6]});
      if (page == 2) {
        shown.push_back({ColourAtMiddle(GetDlgItem(hwnd, 1046)), before.record.listColors[8]});
        shown.push_back({ColourAtMiddle(GetDlgItem(hwnd, 1058)), before.record.listColors[23]});
      }
      written.push_back(WriteWindowBitmap(FindSheet(), name));
    };
  };
  EXPECT_FALSE(Run({shoot(0, L"option-page1.bmp"), shoot(1, L"option-page2.bmp"), shoot(2, L"option-page3.bmp"),
                    shoot(3, L"option-page4.bmp"), Cancel()}));
  EXPECT_EQ(written, (std::vector<bool>{true, true, true, true}));
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& [drawn, expected] : shown) EXPECT_EQ(drawn, expected);
}

}  // namespace
