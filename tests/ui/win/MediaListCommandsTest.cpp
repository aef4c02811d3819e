// The list view's commands, codes, history, saved contents and row drag,
// with the frame and the tree as doubles and the shell tools as doubles.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CollectionFixtures.h"
#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "ViewDoubles.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/WholePath.h"
#include "platform/win/WinText.h"
#include "player/PlayerChannel.h"
#include "res/Resource.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/win/ScreenShot.h"
#include "ui/Text.h"

namespace {

// The parent both list views sit in. WM_NOTIFY sent to it has to reach the view that the
// notification names, which BeginDrag and the right-click test depend on. WS_CLIPCHILDREN keeps
// its own painting off the panes.
class TwoPaneHost : public ui::Window {
 public:
  bool Create() {
    RegisterClass(L"VelmodexListCommandsHost", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return Window::Create(L"VelmodexListCommandsHost", L"list commands", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                          RECT{0, 0, 960, 620}, nullptr, nullptr);
  }
  ~TwoPaneHost() override { Destroy(); }
};

// Two real list views over one collection and one settings record, joined to each other as
// partners and to the rest through the notifier's slots. A test drives them with WM_VIEW_NOTIFY
// codes, routed commands or raw window messages, then reads the result back from the view's rows,
// its history and what the doubles recorded.
class MediaListCommandsTest : public ::testing::Test {
 protected:
  // The temp folder goes into the settings before a view starts, because the views keep their
  // saved contents there (MLV.RT and PLV.RT). The windows must exist before their handles go into
  // the notifier, and the slots are filled before Start, since starting a view can already send
  // notices.
  void SetUp() override {
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());
    fixtures::FillCollection(&collection, fixtures::ThreeLists());
    ASSERT_TRUE(doubles.Create());
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(view.Create(host.hwnd(), 59648));
    ASSERT_TRUE(partner.Create(host.hwnd(), 59649));
    // The panes cover y 0 to 260 and 300 to 560, so a point over one is never over the other. The
    // drag tests need this to tell a drop in the view from a drop in its partner.
    MoveWindow(view.hwnd(), 0, 0, 940, 260, TRUE);
    MoveWindow(partner.hwnd(), 0, 300, 940, 260, TRUE);
    view.SetPartner(&partner);
    partner.SetPartner(&view);
    doubles.notifier.SetWindow(CViewNotifier::kList, view.hwnd());
    doubles.notifier.SetWindow(CViewNotifier::kPlayList, partner.hwnd());
    Start(view, ViewId::kMediaList, settings.record.mediaListColumns);
    Start(partner, ViewId::kPlayList, settings.record.playListColumns);
  }
  // Brings a view up in two steps: its id, which also decides which saved file it uses, then its
  // columns. Both records live on the stack, which is enough because SendMessageW returns after
  // the view has handled them.
  void Start(CMediaListView& target, int id, ColumnEntry* columns) {
    ViewIdRecord idRecord;
    idRecord.id = id;
    SendMessageW(target.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kInitialise, reinterpret_cast<LPARAM>(&idRecord));
    LayoutRecord layout;
    layout.columns = columns;
    SendMessageW(target.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kSetLayout, reinterpret_cast<LPARAM>(&layout));
  }

  // The index counts the lists present now, so removing a list moves the later ones down by one.
  // It must be below the number of lists; nothing here checks it.
  CMediaList& List(int i) {
    auto it = collection.lists().begin();
    std::advance(it, i);
    return *it;
  }
  // References to the items of list i (seeds from), count of them.
  CRefTable Items(int i, int from = 0, int count = 100) {
    // The end is cut to the table's size, so the default count means the rest of the list:
    // Items(0, 1, 2) gives Title 2 and Title 3, Items(1) gives Title 10 to 12. A reference holds a
    // position in the media list, so a write through position->record changes the collection's own
    // item, not a copy.
    CRefTable all, some;
    List(i).ReferToAll(&all);
    for (int k = from; k < static_cast<int>(all.GetCount()) && k < from + count; ++k) some.AddTail(all[k]);
    return some;
  }
  LRESULT Notify(CMediaListView& target, int code, void* record) {
    return SendMessageW(target.hwnd(), WM_VIEW_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(record));
  }
  // The table is a by-value parameter and the record points at it, so it lasts just until Notify
  // returns; the view has to take what it needs during the call. A sort other than 0 asks for the
  // order named by settings.record.initialSort.
  void Show(CMediaListView& target, CRefTable table, int sort = 0) {
    ShowTableRecord record{&table, sort};
    Notify(target, ViewNotifyCode::kShowTable, &record);
  }
  // Reads the view's rows from top to bottom, so one string checks both which items are shown and
  // their order. The 128 is the size of the title field, which bounds the read.
  static std::string Titles(const CMediaListView& target) {
    std::string texts;
    for (std::size_t i = 0; i < target.Rows().size(); ++i)
      texts += (i ? " " : "") + std::string(FieldText(target.Rows()[i].Item().record.title, 128));
    return texts;
  }
  // Adds to the selection: rows selected before stay selected, and the focus moves to this row.
  // With on false the row loses both states. Row -1 makes the list control apply the change to all
  // its rows.
  static void Select(const CMediaListView& target, int row, bool on = true) {
    LVITEMW state = {};
    state.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(target.hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  static std::vector<int> SelectedRows(const CMediaListView& target) {
    std::vector<int> rows;
    // LVM_GETNEXTITEM looks past the index it is given, so -1 starts at row 0 and each hit is the
    // next start. It answers -1 when no selected row is left, which ends the loop; the rows come
    // out in ascending order.
    for (int i = -1; (i = static_cast<int>(SendMessageW(target.hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
      rows.push_back(i);
    return rows;
  }
  // Fails the test when the view does not know the command at all, so a false answer here means
  // known but disabled.
  bool Enabled(CMediaListView& target, int id) {
    ui::CommandState state;
    EXPECT_TRUE(target.OnUpdateCommand(id, &state)) << id;
    return state.enabled;
  }
  // The plays the frame was asked for: (replace flag, titles).
  struct PlayRequest {
    int replace;
    std::string titles;
  };
  // The titles are copied to text inside the call, as the record belongs to the sender and need
  // not outlive the notice. The other codes are not recorded, but they get frameAnswer too, so a
  // test using this also answers presence checks with it.
  void RecordPlays() {
    doubles.frame.script = [this](int code, LPARAM record) -> LRESULT {
      if (code == ViewNotifyCode::kPlay) {
        const auto* play = reinterpret_cast<const PlayRecord*>(record);
        std::string titles;
        for (const ItemRef& ref : *play->items)
          titles += (titles.empty() ? "" : " ") + std::string(FieldText(ref.position->record.title, 128));
        plays.push_back(PlayRequest{play->replace, titles});
      }
      return frameAnswer;
    };
  }
  // LVM_GETITEMRECT takes the wanted part of the row in rect.left and overwrites it with the
  // result. The point is in target's client coordinates, halfway down the row.
  POINT RowPoint(const CMediaListView& target, int row) const {
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    SendMessageW(target.hwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    POINT point = {200, (rect.top + rect.bottom) / 2};
    return point;
  }
  // A mouse move of a drag, at a point of target's client area.
  void MoveTo(const CMediaListView& target, POINT client) {
    POINT screen = client;
    ClientToScreen(target.hwnd(), &screen);
    POINT own = screen;
    ScreenToClient(view.hwnd(), &own);
    SendMessageW(view.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(own.x, own.y));
  }
  // Sends the parent the notification that the list control would send once the mouse has moved
  // far enough with the button down. The dragged rows come from the selection, so select them
  // first; iItem is the first selected row, or 0 with none.
  void BeginDrag(CMediaListView& source) {
    NMLISTVIEW begin = {};
    begin.hdr.hwndFrom = source.hwnd();
    begin.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(source.hwnd()));
    begin.hdr.code = LVN_BEGINDRAG;
    begin.iItem = SelectedRows(source).empty() ? 0 : SelectedRows(source)[0];
    SendMessageW(host.hwnd(), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
  }

  // Members are destroyed in reverse order: the views go first, then the host, then the notifier,
  // collection and settings that the views were built with. The temp folder and the message
  // recorder outlast them, so a late save or message still has somewhere to go.
  RecordingMessages messages;
  TempFolder temp;
  ShellToolDoubles tools;
  CSystemData settings;
  CMediaListCollection collection;
  NotifierWithDoubles doubles;
  TwoPaneHost host;
  CMediaListView view{settings, collection, doubles.notifier};
  CMediaListView partner{settings, collection, doubles.notifier};
  std::vector<PlayRequest> plays;
  // The answer given to the sender of every notice once RecordPlays has set the script.
  LRESULT frameAnswer = ViewNotifyAnswer::kDone;
};

// An item that was read completely but whose file is marked missing. The tests below use it as the
// unplayable row: it is left out of playing and of file drags, yet it is still exported to an M3U
// file.
constexpr std::uint32_t kMissing = ItemFlag::kId3v11 | ItemFlag::kReadComplete | ItemFlag::kMissing;

TEST_F(MediaListCommandsTest, CodeTable) {
  // Each code to the media list view and what it leaves: rows (titles),
  // history entries and the answer.
  CRefTable three = Items(0, 0, 3);
  CRefTable two = Items(1, 0, 2);
  ShowTableRecord show{&three, 0};
  ShowTableRecord insert{&two, 1};
  SameKeyRecord album{0, "Album 0"};
  SameKeyRecord artist{0, "Artist 0"};
  MediaListRecord drop{nullptr, &List(1)};
  const std::string missingFile = temp.Join("none.rt");
  TextRecord load{0, missingFile.c_str()};
  const std::string goodFile = temp.Join("one.rt");
  CRefTable one = Items(0, 0, 1);
  ASSERT_EQ(one.SaveFile(goodFile.c_str()), 0);
  TextRecord good{0, goodFile.c_str()};
  struct Case {
    int code;
    void* record;
    std::string titles;
    std::size_t history;
    LRESULT answer;
  };
  const Case cases[] = {
      {ViewNotifyCode::kShowTable, &show, "Title 1 Title 2 Title 3", 1, 0},
      {ViewNotifyCode::kInsertRows, &insert, "Title 1 Title 10 Title 11 Title 2 Title 3", 1, 0},
      {ViewNotifyCode::kCapture, nullptr, "Title 1 Title 10 Title 11 Title 2 Title 3", 1, 0},
      {ViewNotifyCode::kDropList, &drop, "Title 1 Title 2 Title 3", 1, 0},
      // Same album (the even seeds have "Album 0"), shown sorted by file name.
      {ViewNotifyCode::kSameAlbum, &album, "Title 10 Title 12 Title 2 Title 4", 2, 0},
      // Same artist ("Artist 0": seeds 3 and 12).
      {ViewNotifyCode::kSameArtist, &artist, "Title 12 Title 3", 3, 0},
      {ViewNotifyCode::kLoadFile, &load, "Title 12 Title 3", 3, 2},  // the view keeps what it showed
      {ViewNotifyCode::kLoadFile, &good, "Title 1", 4, 0},
      // Restore: the work list (the loaded file), history from it alone.
      {ViewNotifyCode::kRestore, nullptr, "Title 1", 1, 0},
      {ViewNotifyCode::kRebuildColumns, nullptr, "Title 1", 1, 0},
      {ViewNotifyCode::kSaveLayout, nullptr, "Title 1", 1, 0},
      {ViewNotifyCode::kPlay, nullptr, "Title 1", 1, 0},  // not the view's: nothing
      {99, nullptr, "Title 1", 1, 0},
  };
  settings.record.initialSort = 2;  // file name
  for (const Case& c : cases) {
    EXPECT_EQ(Notify(view, c.code, c.record), c.answer) << c.code;
    EXPECT_EQ(Titles(view), c.titles) << c.code;
    EXPECT_EQ(view.History().size(), c.history) << c.code;
  }
  EXPECT_EQ(view.WorkList().GetCount(), 1u);
  // The missing file was reported by the reader, once.
  ASSERT_EQ(messages.shown.size(), 1u);
  // Code 0 and code 3 were the fixture's: the ids.
  EXPECT_EQ(view.ViewId(), ViewId::kMediaList);
  EXPECT_EQ(partner.ViewId(), ViewId::kPlayList);
}

TEST_F(MediaListCommandsTest, BackAndForwardOverThreeListsNeverSort) {
  settings.record.initialSort = 1;  // artist
  Show(view, Items(0, 0, 2));
  // The sort must give an order other than the list's own, or the steps below could not tell a
  // kept order from a fresh one. Seed 3 has the lowest artist, so Title 3 moves to the front.
  Show(view, Items(0, 0, 4), 1);  // sorted by artist
  const std::string sorted = Titles(view);
  EXPECT_EQ(sorted.substr(0, 8), "Title 3 ");  // "Artist 0"
  Show(view, Items(1));
  EXPECT_EQ(Titles(view), "Title 10 Title 11 Title 12");
  EXPECT_FALSE(Enabled(view, ID_LIST_FORWARD));
  ASSERT_TRUE(Enabled(view, ID_LIST_BACK));
  view.OnCommandRouted(ID_LIST_BACK);
  EXPECT_EQ(Titles(view), sorted);
  // Reorders the rows on show but must leave the history entry alone; the forward step below comes
  // back to this entry and finds its first order.
  view.SortByColumnType(ColumnType::kTitle);
  view.OnCommandRouted(ID_LIST_BACK);
  EXPECT_EQ(Titles(view), "Title 1 Title 2");
  EXPECT_FALSE(Enabled(view, ID_LIST_BACK));
  view.OnCommandRouted(ID_LIST_FORWARD);
  // In the order it had when first shown, not the header sort's.
  EXPECT_EQ(Titles(view), sorted);
  EXPECT_EQ(view.History().size(), 3u);
  // A fourth list drops the third: forward is off.
  Show(view, Items(0, 3, 1));
  // The second of three entries was current, so showing a list cut the third and added the new
  // one: 3 - 1 + 1 is 3 again.
  EXPECT_EQ(view.History().size(), 3u);
  EXPECT_FALSE(Enabled(view, ID_LIST_FORWARD));
  view.OnCommandRouted(ID_LIST_FORWARD);  // disabled: nothing
  EXPECT_EQ(Titles(view), "Title 4");
}

// Four entries are built: list 1 alone, a mix of both lists, list 0, and one item of list 1.
// Deleting list 1 must remove the first and last, trim the mix and keep the current entry current.
TEST_F(MediaListCommandsTest, AfterAMediaListIsDeletedBackAndForwardShowNoneOfItsItems) {
  CRefTable mixed = Items(0, 0, 2);
  mixed.Append(Items(1, 0, 2));
  Show(view, Items(1));
  Show(view, mixed);
  Show(view, Items(0));
  Show(view, Items(1, 2, 1));
  view.OnCommandRouted(ID_LIST_BACK);  // list 0 shown, current in the middle
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3 Title 4");

  // The tree deletes list 1: code 13 to both views, then the list goes.
  MediaListRecord drop{nullptr, &List(1)};
  // The views have to drop their rows and history references while the list still exists, since
  // these refer to its items. Hence the notice comes first and Remove second.
  doubles.notifier.ToBothLists(ViewNotifyCode::kDropList, &drop);
  // Taken before the removal because List(1) would name another list afterwards. From then on the
  // pointer is just compared, not followed.
  CMediaList* gone = &List(1);
  collection.Remove(gone);
  // The entries of list 1 alone are gone; the mixed one keeps list 0's part.
  EXPECT_EQ(view.History().size(), 2u);
  // The current entry was the third of four and is now the second of two, so its number had to
  // move along with it. It is also the last now, which turns forward off.
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3 Title 4");
  EXPECT_FALSE(Enabled(view, ID_LIST_FORWARD));
  view.OnCommandRouted(ID_LIST_BACK);
  EXPECT_EQ(Titles(view), "Title 1 Title 2");
  for (const ListRow& row : view.Rows()) EXPECT_NE(row.list, gone);
  view.OnCommandRouted(ID_LIST_FORWARD);
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3 Title 4");
  for (const ItemRef& ref : view.WorkList()) EXPECT_NE(ref.list, gone);
}

TEST_F(MediaListCommandsTest, RestoreAfterARecheckResolvesTheCapturedRowsInTheRebuiltList) {
  settings.record.initialSort = 2;  // file name
  Show(view, Items(1));
  Show(view, Items(0, 1, 2));
  Select(view, 1);
  Pump();
  // Capture has to come before the list is replaced: it keeps the rows in a form that can be
  // looked up again by id, while positions in the old list end with it.
  Notify(view, ViewNotifyCode::kCapture, nullptr);
  // The recheck copies the list back: new nodes under the same ids.
  CMediaList* old = &List(0);
  CMediaList copy;
  copy.CopyFrom(*old);
  collection.Remove(old);
  CMediaList* rebuilt = collection.AddCopy(copy);
  std::vector<int> codes;
  doubles.frame.script = [&](int code, LPARAM) -> LRESULT {
    codes.push_back(code);
    return 0;
  };
  Notify(view, ViewNotifyCode::kRestore, nullptr);
  // A restore asks the frame once for a presence check before it shows rows. The answer 0 lets it
  // go on without a message.
  EXPECT_EQ(codes, std::vector<int>{ViewNotifyCode::kPresenceCheck});
  EXPECT_EQ(Titles(view), "Title 2 Title 3");
  for (const ListRow& row : view.Rows()) EXPECT_EQ(row.list, rebuilt);
  // The selected row was captured with the rows and is set again after they are rebuilt.
  EXPECT_EQ(SelectedRows(view), std::vector<int>{1});
  // Two lists had been shown before, but the restore starts the history again with its own entry,
  // so back has nowhere to go.
  EXPECT_EQ(view.History().size(), 1u);
  EXPECT_FALSE(Enabled(view, ID_LIST_BACK));

  // The frame busy: told, and the rows shown all the same.
  doubles.frame.script = [](int, LPARAM) -> LRESULT { return ViewNotifyAnswer::kBusy; };
  Notify(view, ViewNotifyCode::kRestore, nullptr);
  EXPECT_EQ(Titles(view), "Title 2 Title 3");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "他の動作でｽﾚｯﾄﾞが動作中なためﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。");

  // A restore whose items are all gone empties the view and its history.
  collection.Remove(rebuilt);
  Notify(view, ViewNotifyCode::kRestore, nullptr);
  EXPECT_TRUE(view.Rows().empty());
  EXPECT_EQ(view.History().size(), 0u);
}

// Rows 1 and 2 go, and the row that moves up to index 1, Title 4, is selected. Deleting that one
// leaves index 1 past the end, so the selection falls back to row 0. A second press of delete thus
// continues from the same place.
TEST_F(MediaListCommandsTest, DeleteReselectsTheRowAtTheFirstDeletedIndex) {
  Show(view, Items(0));
  EXPECT_FALSE(Enabled(view, ID_LIST_DELETE));
  Select(view, 1);
  Select(view, 2);
  view.OnCommandRouted(ID_LIST_DELETE);
  EXPECT_EQ(Titles(view), "Title 1 Title 4");
  EXPECT_EQ(SelectedRows(view), std::vector<int>{1});
  // The row is selected again without a focused cell, so no column is taken over from the deleted
  // row.
  EXPECT_EQ(view.FocusedColumn(), -1);
  view.OnCommandRouted(ID_LIST_DELETE);  // the last row: the one before is selected
  EXPECT_EQ(Titles(view), "Title 1");
  EXPECT_EQ(SelectedRows(view), std::vector<int>{0});
  EXPECT_EQ(List(0).items.GetCount(), 4u);  // the media list is not changed
}

TEST_F(MediaListCommandsTest, M3uExportAsksForAFileAndWritesTheSelectedRows) {
  CopyText(settings.record.m3uSaveFolder, sizeof settings.record.m3uSaveFolder, "C:\\m3u");
  CRefTable rows = Items(0);
  rows[1].position->record.flags = kMissing;  // exported all the same
  Show(view, rows);
  const std::string path = temp.Join("out.m3u");
  // No selection: the message after the dialog, no file.
  tools.fileDialogs.answers.push_back(Whole(path));
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  ASSERT_EQ(tools.fileDialogs.requests.size(), 1u);
  const ui::FileDialogRequest& request = tools.fileDialogs.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "M3U書き出し");
  EXPECT_EQ(request.filter, "M3U files(*.m3u)|*.m3u|All files(*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "m3u");
  EXPECT_EQ(request.fileName.text, platform::Cp932ToUtf8("*.m3u"));
  EXPECT_EQ(request.initialFolder.text, platform::Cp932ToUtf8("C:\\m3u"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, path + "\nM3Uﾌｧｲﾙの作成に失敗しました。");
  EXPECT_EQ(GetFileAttributesW(ui::Wide(path.c_str()).c_str()), INVALID_FILE_ATTRIBUTES);

  Select(view, 3);
  Select(view, 1);
  tools.fileDialogs.answers.push_back(Whole(path));
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  EXPECT_EQ(temp.ReadFile("out.m3u"), "D:\\music\\Album\\track2.mp3\r\nD:\\music\\Album\\track4.mp3\r\n");
  EXPECT_EQ(rows[1].position->record.playCount, 4u);  // not counted
  // Cancelled: nothing.
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The playlist file itself may have any name: written by it, and its UTF-8
// form's name is the whole name with "8".
TEST_F(MediaListCommandsTest, M3uExportWritesAFileOfAnyNameByItsWholeName) {
  CRefTable rows = Items(0, 0, 2);
  Show(view, rows);
  Select(view, 0);
  const std::string folder = platform::Cp932ToUtf8(temp.path());
  const std::string named = folder + u8"\\Björk.m3u";
  tools.fileDialogs.answers.push_back({named});
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  EXPECT_TRUE(messages.shown.empty());
  std::string expected = "D:\\music\\Album\\track1.mp3\r\n";
  auto read = [](const std::string& path) {
    std::string bytes(4096, '\0');
    DWORD done = 0;
    const HANDLE file = CreateFileW(platform::win::WideOfWhole({path}).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string("(none)");
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    bytes.resize(done);
    return bytes;
  };
  EXPECT_EQ(read(named), expected);

  const std::string gone = folder + u8"\\\ud55c\uad6d.mp3";  // no short form: the UTF-8 question
  rows[1].position->SetWholeText(WholeField::kFullPath, gone);
  Select(view, 1);
  messages.answers.push_back(platform::MessageAnswer::kYes);
  tools.fileDialogs.answers.push_back({named});
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].whole.find(named + "8"), std::string::npos) << messages.shown[0].whole;
  EXPECT_EQ(read(named + "8"), expected + gone + "\r\n");
  DeleteFileW(platform::win::WideOfWhole({named}).c_str());
  DeleteFileW(platform::win::WideOfWhole({named + "8"}).c_str());
}

// A whole path goes into the code page 932 file by its short form; one
// without a short form (no such file here) gets the question, whose Yes
// writes the UTF-8 .m3u8 beside the chosen name and whose No writes nothing.
TEST_F(MediaListCommandsTest, M3uExportOfWholePathsByShortFormOrAsUtf8) {
  CRefTable rows = Items(0, 0, 2);
  const std::string folder = platform::Cp932ToUtf8(temp.path());
  const std::string there = folder + u8"\\Bj\u00f6rk.mp3";
  const HANDLE file =
      CreateFileW(platform::win::WideOfWhole({there}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  rows[0].position->SetWholeText(WholeField::kFullPath, there);
  std::string shortPath;
  ASSERT_TRUE(platform::ShortPathCp932(there, &shortPath));
  Show(view, rows);
  Select(view, 0);
  tools.fileDialogs.answers.push_back(Whole(temp.Join("short.m3u")));
  view.OnCommandRouted(ID_LIST_M3U_EXPORT);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(temp.ReadFile("short.m3u"), shortPath + "\r\n");

  const std::string gone = folder + u8"\\\ud55c\uad6d.mp3";
  rows[1].position->SetWholeText(WholeField::kFullPath, gone);
  Select(view, 1);
  for (const platform::MessageAnswer answer : {platform::MessageAnswer::kNo, platform::MessageAnswer::kYes}) {
    messages.shown.clear();
    messages.answers.push_back(answer);
    tools.fileDialogs.answers.push_back(Whole(temp.Join("both.M3U")));
    view.OnCommandRouted(ID_LIST_M3U_EXPORT);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kQuestion);
    EXPECT_NE(messages.shown[0].whole.find(gone), std::string::npos) << "the file is named whole";
    EXPECT_EQ(messages.shown[0].whole.find(there), std::string::npos) << "a file with a short form is not";
    EXPECT_NE(messages.shown[0].whole.find(platform::Cp932ToUtf8(temp.Join("both.M3U8"))), std::string::npos);
  }
  EXPECT_EQ(GetFileAttributesW(ui::Wide(temp.Join("both.M3U").c_str()).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(temp.ReadFile("both.M3U8"), there + "\r\n" + gone + "\r\n");
}

TEST_F(MediaListCommandsTest, SelectAllThenCopyTakesTheWholeCellTextFromTheItem) {
  CRefTable rows = Items(0, 0, 2);
  // The longest full path a record holds: past the 255 bytes a cell shows.
  std::string longPath = "D:\\";
  while (longPath.size() < 250) longPath += "表ソ能\\";
  longPath += "track.mp3";
  longPath.resize(259);
  CopyText(rows[0].position->record.fullPath, 260, longPath);
  Show(view, rows);
  for (int c = 1; c <= 10; ++c) SendMessageW(view.hwnd(), LVM_SETCOLUMNWIDTH, c, 60);
  EXPECT_FALSE(Enabled(view, ID_LIST_COPY_TEXT));
  doubles.tree.notices.clear();
  view.OnCommandRouted(ID_LIST_SELECT_ALL);
  Pump();
  EXPECT_EQ(SelectedRows(view), (std::vector<int>{0, 1}));
  EXPECT_EQ(doubles.tree.CountOf(ViewNotifyCode::kSelectGroup), 1);  // one notice for all rows
  EXPECT_FALSE(Enabled(view, ID_LIST_COPY_TEXT));                    // select all clears the focused cell
  // The focused row is the one the tree was told of (the first); a
  // shift-click on its full path cell (control column 11) sets the column.
  EXPECT_EQ(view.FocusedRow(), 0);
  RECT cell = {};
  cell.top = 11;
  cell.left = LVIR_LABEL;
  SendMessageW(view.hwnd(), LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  const LPARAM at = MAKELPARAM(cell.left + 3, (cell.top + cell.bottom) / 2);
  SendMessageW(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
  SendMessageW(view.hwnd(), WM_LBUTTONUP, MK_SHIFT, at);
  Pump();
  ASSERT_EQ(view.FocusedRow(), 0);
  ASSERT_EQ(view.FocusedColumn(), 11);
  ASSERT_TRUE(Enabled(view, ID_LIST_COPY_TEXT));
  view.OnCommandRouted(ID_LIST_COPY_TEXT);
  ASSERT_EQ(tools.clipboard.texts.size(), 1u);
  EXPECT_EQ(tools.clipboard.texts[0].size(), longPath.size());
  EXPECT_EQ(tools.clipboard.texts[0], longPath);
  EXPECT_FALSE(SelectedRows(view).empty());
  // A right-aligned cell without its mark: the bit rate (column 8).
  for (int i = 0; i < 3; ++i) SendMessageW(view.hwnd(), WM_KEYDOWN, VK_LEFT, 0);
  view.OnCommandRouted(ID_LIST_COPY_TEXT);
  EXPECT_EQ(tools.clipboard.texts.back(), "128");
  EXPECT_EQ(tools.clipboard.wholeTexts.back(), "128");
  EXPECT_EQ(tools.clipboard.wholeTexts[0], platform::Cp932ToUtf8(longPath)) << "a text that fits is the same";
  // A whole path: whole on the clipboard, the item's fallback beside it.
  const std::string whole = u8"D:\\Bj\u00f6rk \ud55c\uad6d.mp3";
  const_cast<CMediaItem&>(*rows[0].position).SetWholeText(WholeField::kFullPath, whole);
  for (int i = 0; i < 3; ++i) SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  view.OnCommandRouted(ID_LIST_COPY_TEXT);
  EXPECT_EQ(tools.clipboard.wholeTexts.back(), whole);
  EXPECT_EQ(tools.clipboard.texts.back(), std::string(FieldText(rows[0].position->record.fullPath, 260)));
}

TEST_F(MediaListCommandsTest, RowsDraggedWithinTheViewMoveAfterTheDropRow) {
  Show(view, Items(0));
  CRefTable more = Items(1, 0, 1);
  // Index 4 is one past the last of four rows, so the row is appended. Inserting changes the list
  // on show and adds no history entry.
  ShowTableRecord add{&more, 4};
  Notify(view, ViewNotifyCode::kInsertRows, &add);
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3 Title 4 Title 10");
  EXPECT_EQ(view.History().size(), 1u);
  Select(view, 1);
  Select(view, 2);
  BeginDrag(view);
  ASSERT_TRUE(view.IsDragging());
  EXPECT_EQ(GetCapture(), view.hwnd());
  MoveTo(view, RowPoint(view, 2));
  // The drop row follows the latest move, so 4 replaces 2. The dragged rows 1 and 2 land after
  // Title 10, in their own order.
  MoveTo(view, RowPoint(view, 4));
  EXPECT_EQ(view.DropRow(), 4);
  // The button-up carries the point 0, 0, yet the rows go after row 4: the drop uses the row
  // remembered from the last move, not this message's coordinates.
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(view.IsDragging());
  EXPECT_EQ(Titles(view), "Title 1 Title 4 Title 10 Title 2 Title 3");
  EXPECT_EQ(view.DropRow(), -1);
  EXPECT_NE(GetCapture(), view.hwnd());

  // No drop row ever: to the top. Esc ends a drag with nothing moved.
  Select(view, 4);
  BeginDrag(view);
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Titles(view), "Title 3 Title 1 Title 4 Title 10 Title 2");
  Select(view, 4);
  BeginDrag(view);
  MoveTo(view, RowPoint(view, 1));
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(view.IsDragging());
  EXPECT_EQ(view.DropRow(), -1);
  EXPECT_EQ(Titles(view), "Title 3 Title 1 Title 4 Title 10 Title 2");
}

// A drag uses two links to the playlist. The insertion mark goes through the partner pointer; the
// rows go through the notifier's playlist slot. Pointing the slot at a double therefore shows the
// code sent while the mark still appears in the real partner.
TEST_F(MediaListCommandsTest, RowsDraggedIntoThePlaylistAreInsertedAfterItsDropRow) {
  Show(view, Items(0));
  Show(partner, Items(1));
  Select(view, 0);
  Select(view, 3);
  // First the playlist slot is a double: the code and its record.
  int index = -100;
  std::string dragged;
  doubles.notifier.SetWindow(CViewNotifier::kPlayList, doubles.playList.hwnd());
  doubles.playList.script = [&](int code, LPARAM record) -> LRESULT {
    if (code != ViewNotifyCode::kInsertRows) return 0;
    const auto* insert = reinterpret_cast<const ShowTableRecord*>(record);
    // The insertion index is the drop row plus one: dropped on row 0 it is 1. The table is read
    // within the call, as it belongs to the sender.
    index = insert->value;
    for (const ItemRef& ref : *insert->table) dragged += std::string(FieldText(ref.position->record.title, 128)) + ";";
    return 0;
  };
  BeginDrag(view);
  MoveTo(partner, RowPoint(partner, 0));
  EXPECT_TRUE(partner.ShowsInsertionMark());
  EXPECT_EQ(partner.DropRow(), 0);
  EXPECT_EQ(view.DropRow(), -1);
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(dragged, "Title 1;Title 4;");
  EXPECT_FALSE(partner.ShowsInsertionMark());

  // Then the real playlist list: copied in after row 1; the source keeps its rows.
  doubles.notifier.SetWindow(CViewNotifier::kPlayList, partner.hwnd());
  BeginDrag(view);
  MoveTo(partner, RowPoint(partner, 1));
  // With the mouse back over the source, the partner must lose its mark, or two lists would claim
  // the drop. The next move sets it again.
  MoveTo(view, RowPoint(view, 2));  // out of the playlist again: its mark goes
  EXPECT_FALSE(partner.ShowsInsertionMark());
  MoveTo(partner, RowPoint(partner, 1));
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Titles(partner), "Title 10 Title 11 Title 1 Title 4 Title 12");
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3 Title 4");

  // An empty playlist takes them at the top; the playlist list itself has
  // no drop partner and moves its own rows.
  Show(partner, CRefTable());
  // Rows 0 and 3 are still selected, since a drop into the playlist leaves the source as it was.
  // With row 1 added, Title 1, 2 and 4 are dragged.
  Select(view, 1);
  BeginDrag(view);
  MoveTo(partner, POINT{100, 100});
  EXPECT_TRUE(partner.ShowsInsertionMark());
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Titles(partner), "Title 1 Title 2 Title 4");
}

TEST_F(MediaListCommandsTest, DraggingOutOfTheMainWindowOffersThePlayableFilesOnly) {
  CRefTable rows = Items(0, 0, 3);
  rows[1].position->record.flags = kMissing;
  Show(view, rows);
  view.OnCommandRouted(ID_LIST_SELECT_ALL);
  RECT main = {};
  GetWindowRect(host.hwnd(), &main);
  auto moveToScreen = [&](POINT screen) {
    ScreenToClient(view.hwnd(), &screen);
    SendMessageW(view.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
  };
  // Dropped somewhere outside: the drag is over.
  tools.fileDrag.answer = DROPEFFECT_COPY;
  BeginDrag(view);
  moveToScreen(POINT{main.left + 100, main.top + 100});
  moveToScreen(POINT{main.right + 50, main.top + 100});
  ASSERT_EQ(tools.fileDrag.drags.size(), 1u);
  EXPECT_EQ(tools.fileDrag.drags[0],
            (std::vector<std::string>{"D:\\music\\Album\\track1.mp3", "D:\\music\\Album\\track3.mp3"}));
  // Started by the left button; back inside the main window the row drag
  // takes over again.
  EXPECT_EQ(tools.fileDrag.starts[0].button, static_cast<DWORD>(MK_LBUTTON));
  EXPECT_EQ(tools.fileDrag.starts[0].handBack, GetAncestor(view.hwnd(), GA_ROOT));
  EXPECT_EQ(tools.fileDrag.starts[0].handBack, host.hwnd());
  EXPECT_FALSE(view.IsDragging());

  // Refused outside with the cursor still out: the row drag ends too, it
  // does not go on with the button up.
  tools.fileDrag.answer = DROPEFFECT_NONE;
  SetCursorPos(main.right + 50, main.top + 100);
  BeginDrag(view);
  moveToScreen(POINT{main.left + 100, main.top + 100});
  moveToScreen(POINT{main.right + 50, main.top + 100});
  EXPECT_EQ(tools.fileDrag.drags.size(), 2u);
  EXPECT_FALSE(view.IsDragging());
  EXPECT_EQ(Titles(view), "Title 1 Title 2 Title 3");

  // Nothing playable: no file drag at all.
  Select(view, -1, false);
  Select(view, 1);
  BeginDrag(view);
  moveToScreen(POINT{main.left + 100, main.top + 100});
  moveToScreen(POINT{main.right + 50, main.top + 100});
  EXPECT_EQ(tools.fileDrag.drags.size(), 2u);
  EXPECT_TRUE(view.IsDragging());
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(MediaListCommandsTest, EnterPlaysWithCtrlAllAndWithAltAddsOnlyWhenThePlayerAllowsIt) {
  RecordPlays();
  CRefTable rows = Items(0);
  rows[2].position->record.flags = kMissing;
  Show(view, rows);
  // Nothing playable selected: Enter, with or without Ctrl, hands the
  // frame an empty list (it says there is nothing to play).
  Select(view, 2);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  for (const BYTE control : {0, 0x80}) {
    keys[VK_CONTROL] = control;
    SetKeyboardState(keys);
    SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  }
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_EQ(plays.size(), 2u);
  for (const PlayRequest& play : plays) {
    EXPECT_EQ(play.replace, 1);
    EXPECT_EQ(play.titles, "");
  }
  plays.clear();
  Select(view, 1);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].replace, 1);
  EXPECT_EQ(plays[0].titles, "Title 2");  // the unplayable row is left out
  // A double-click on a row selects it and plays it.
  const POINT row3 = RowPoint(view, 3);
  SendMessageW(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row3.x, row3.y));
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(row3.x, row3.y));
  SendMessageW(view.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row3.x, row3.y));
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(row3.x, row3.y));
  Pump();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].titles, "Title 4");
  plays.pop_back();
  Select(view, 3, false);
  Select(view, 2);
  Select(view, 1);

  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].titles, "Title 1 Title 2 Title 4");  // every playable row

  // Alt+Enter: the default player word (M3U association on) does not add.
  struct Case {
    std::uint32_t word;
    bool adds;
  };
  const Case cases[] = {
      {PlayerWord::kUseM3uAssociation | PlayerWord::kKindWinamp, false},
      {PlayerWord::kKindWinamp, true},
      {PlayerWord::kKindScmpx, true},
      {PlayerWord::kKindOtherM3u, false},
      {PlayerWord::kKindOtherFile, false},
  };
  for (const Case& c : cases) {
    settings.record.playerWord = c.word;
    plays.clear();
    EXPECT_EQ(Enabled(view, ID_LIST_PLAY_ADD), c.adds) << c.word;
    SendMessageW(view.hwnd(), WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_EQ(plays.size(), c.adds ? 1u : 0u) << c.word;
    if (c.adds) {
      EXPECT_EQ(plays[0].replace, 0);
    }
  }
  // Busy: nothing plays, whatever asks.
  doubles.frame.busy = [] { return true; };
  plays.clear();
  EXPECT_FALSE(Enabled(view, ID_LIST_PLAY));
  view.OnCommandRouted(ID_LIST_PLAY);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(plays.empty());
}

TEST_F(MediaListCommandsTest, SameAlbumFindsTheEqualKeyOnlyAndThePlaylistAsksTheMediaListView) {
  settings.record.initialSort = 2;  // file name
  CopyText(List(0).items.GetHeadPosition()->record.album, 128, "Blue");
  auto second = List(0).items.GetHeadPosition();
  ++second;
  CopyText(second->record.album, 128, "Blue Train");
  auto third = second;
  ++third;
  CopyText(third->record.album, 128, "ｂｌｕｅ");  // the same key after normalisation
  for (CMediaList& list : collection.lists()) {
    list.ClearKeyMaps();
    list.BuildKeyMaps();
  }
  Show(partner, Items(0, 0, 1));
  Select(partner, 0);
  ASSERT_TRUE(Enabled(partner, ID_LIST_SAME_ALBUM));
  partner.OnCommandRouted(ID_LIST_SAME_ALBUM);
  EXPECT_EQ(Titles(view), "Title 1 Title 3");
  EXPECT_EQ(Titles(partner), "Title 1");  // the playlist does not search itself
  EXPECT_EQ(doubles.frame.CountOf(ViewNotifyCode::kPresenceCheck), 1);
  // Albums kept whole: the playlist asks by its item, so "Homogénic" finds
  // its own key and not "Homogenic", which code page 932 holds.
  const std::string accented = u8"Homogénic";
  second->SetWholeText(WholeField::kAlbum, accented);
  third->SetWholeText(WholeField::kAlbum, accented);
  CopyText(List(0).items.GetHeadPosition()->record.album, 128, "Homogenic");
  for (CMediaList& list : collection.lists()) {
    list.ClearKeyMaps();
    list.BuildKeyMaps();
  }
  Show(partner, Items(0, 1, 1));
  Select(partner, 0);
  partner.OnCommandRouted(ID_LIST_SAME_ALBUM);
  EXPECT_EQ(Titles(view), "Title 2 Title 3");
  // An empty album disables the command.
  Show(view, Items(1, 0, 1));
  Select(view, 0);
  CopyText(List(1).items.GetHeadPosition()->record.album, 128, "");
  EXPECT_FALSE(Enabled(view, ID_LIST_SAME_ALBUM));
  EXPECT_TRUE(Enabled(view, ID_LIST_SAME_ARTIST));
}

TEST_F(MediaListCommandsTest, SavedContentsRoundTripWithThePresenceCheck) {
  Show(view, Items(0, 1, 2));
  Select(view, 1);
  Pump();
  // Destroying the window makes the view write its contents. The file has 38 bytes of head and 36
  // for each reference: two rows give 110.
  DestroyWindow(view.hwnd());
  const std::string saved = temp.ReadFile("MLV.RT");
  ASSERT_EQ(saved.size(), 38u + 2 * 36u);
  EXPECT_EQ(saved.substr(0, 30), "Velmorandine_RefTableDatasREFT");

  CMediaListView next(settings, collection, doubles.notifier);
  ASSERT_TRUE(next.Create(host.hwnd(), 59650));
  // The slot must name the new window before Start, because the old handle in it has been
  // destroyed.
  doubles.notifier.SetWindow(CViewNotifier::kList, next.hwnd());
  doubles.frame.notices.clear();
  Start(next, ViewId::kMediaList, settings.record.mediaListColumns);
  // A start that finds saved contents asks for the same presence check as a restore, once, and
  // then shows the rows with their saved selection as the first history entry.
  EXPECT_EQ(doubles.frame.Codes(), std::vector<int>{ViewNotifyCode::kPresenceCheck});
  EXPECT_EQ(Titles(next), "Title 2 Title 3");
  EXPECT_EQ(SelectedRows(next), std::vector<int>{1});
  EXPECT_EQ(next.History().size(), 1u);
  EXPECT_TRUE(messages.shown.empty());

  // The frame busy: the message, the view empty.
  CMediaListView busy(settings, collection, doubles.notifier);
  ASSERT_TRUE(busy.Create(host.hwnd(), 59651));
  doubles.frame.script = [](int, LPARAM) -> LRESULT { return ViewNotifyAnswer::kBusy; };
  Start(busy, ViewId::kMediaList, settings.record.mediaListColumns);
  EXPECT_TRUE(busy.Rows().empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "他の動作でｽﾚｯﾄﾞが動作中なためﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。");
  // Which leaves the file as it was at its shutdown.
  DestroyWindow(busy.hwnd());
  EXPECT_EQ(temp.ReadFile("MLV.RT"), saved);
}

// A first session has no TEMP folder until its first list: the view's rows
// are stored all the same, without a word.
TEST_F(MediaListCommandsTest, SavedContentsOfAFirstSessionWithoutItsTempFolder) {
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.Join("fresh"));
  CMediaListView view(settings, collection, doubles.notifier);
  ASSERT_TRUE(view.Create(host.hwnd(), 59652));
  Start(view, ViewId::kPlayList, settings.record.playListColumns);
  Show(view, Items(0, 1));
  const std::size_t rows = view.Rows().size();
  DestroyWindow(view.hwnd());
  EXPECT_EQ(temp.ReadFile("fresh\\PLV.RT").size(), 38u + rows * 36u);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MediaListCommandsTest, ALoadThatResolvesNothingKeepsTheFileUnlessTheViewChanged) {
  Show(partner, Items(1));
  DestroyWindow(partner.hwnd());
  const std::string saved = temp.ReadFile("PLV.RT");
  ASSERT_EQ(saved.size(), 38u + 3 * 36u);
  collection.Remove(&List(1));  // its list is gone at the next start

  // The unchanged pass must run first: it leaves the file as saved for the second pass, which
  // shows a row and so overwrites it on closing.
  for (const bool changed : {false, true}) {
    CMediaListView next(settings, collection, doubles.notifier);
    ASSERT_TRUE(next.Create(host.hwnd(), 59650));
    Start(next, ViewId::kPlayList, settings.record.playListColumns);
    EXPECT_TRUE(next.Rows().empty());
    if (changed) Show(next, Items(0, 0, 1));
    DestroyWindow(next.hwnd());
    EXPECT_EQ(temp.ReadFile("PLV.RT") == saved, !changed) << changed;
  }
  EXPECT_TRUE(messages.shown.empty());
}

// Two windows on one folder: each view writes its rows at shutdown, and the
// one closed last keeps the other's file unless it changed its own rows.
TEST_F(MediaListCommandsTest, ASavedContentsFileAnotherWindowWroteStandsUnlessThisViewChangedItsRows) {
  Show(view, Items(0, 0, 2));
  DestroyWindow(view.hwnd());
  const std::string ours = temp.ReadFile("MLV.RT");
  ASSERT_EQ(ours.size(), 38u + 2 * 36u);
  const std::string path = temp.Join("MLV.RT");
  struct Case {
    const char* what;
    bool fileAtStart;
    bool changeRows;
    bool moveSelection;
    bool theirsStands;
  };
  const Case cases[] = {
      {"rows as read", true, false, false, true},
      {"only the selection moved", true, false, true, true},
      {"rows changed", true, true, false, false},
      {"no file at the start and no rows since", false, false, false, true},
      {"no file at the start, rows shown since", false, true, false, false},
  };
  for (const Case& c : cases) {
    if (c.fileAtStart)
      temp.WriteFile("MLV.RT", ours);
    else
      platform::RemoveFile(path.c_str());
    CMediaListView next(settings, collection, doubles.notifier);
    ASSERT_TRUE(next.Create(host.hwnd(), 59650));
    doubles.notifier.SetWindow(CViewNotifier::kList, next.hwnd());
    Start(next, ViewId::kMediaList, settings.record.mediaListColumns);
    EXPECT_EQ(next.Rows().size(), c.fileAtStart ? 2u : 0u) << c.what;
    // The other window closes first.
    CRefTable theirs = Items(1, 0, 1);
    ASSERT_EQ(theirs.SaveFile(path.c_str()), kResultOk);
    const std::string theirBytes = temp.ReadFile("MLV.RT");
    if (c.changeRows) Show(next, Items(0, 1, 3));
    if (c.moveSelection) Select(next, 1);
    DestroyWindow(next.hwnd());
    const std::string saved = temp.ReadFile("MLV.RT");
    if (c.theirsStands) {
      EXPECT_EQ(saved, theirBytes) << c.what;
    } else {
      EXPECT_EQ(saved.size(), 38u + 3 * 36u) << c.what;
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MediaListCommandsTest, ReferenceFilesAreSavedAndLoadedInThePlaylistOnly) {
  CopyText(settings.record.playListSaveFolder, sizeof settings.record.playListSaveFolder, "C:\\lists");
  Show(view, Items(0));
  Show(partner, Items(0, 2, 2));
  EXPECT_FALSE(Enabled(view, ID_LIST_SAVE));
  EXPECT_FALSE(Enabled(view, ID_LIST_LOAD));
  ASSERT_TRUE(Enabled(partner, ID_LIST_SAVE));
  const std::string path = temp.Join("mine.rt");
  tools.fileDialogs.answers.push_back(Whole(path));
  partner.OnCommandRouted(ID_LIST_SAVE);
  ASSERT_EQ(tools.fileDialogs.requests.size(), 1u);
  EXPECT_EQ(tools.fileDialogs.requests[0].title, "ﾒﾃﾞｨｱﾘｽﾄの保存");
  EXPECT_EQ(tools.fileDialogs.requests[0].filter, "Medialist files(*.rt)|*.rt|All files(*.*)|*.*||");
  EXPECT_EQ(tools.fileDialogs.requests[0].defaultExtension, "RT");
  EXPECT_EQ(tools.fileDialogs.requests[0].fileName.text, platform::Cp932ToUtf8("*.rt"));
  EXPECT_EQ(tools.fileDialogs.requests[0].initialFolder.text, platform::Cp932ToUtf8("C:\\lists"));
  EXPECT_TRUE(tools.fileDialogs.requests[0].save);
  EXPECT_EQ(temp.ReadFile("mine.rt").size(), 38u + 2 * 36u);

  Show(partner, Items(1));
  tools.fileDialogs.answers.push_back(Whole(path));
  partner.OnCommandRouted(ID_LIST_LOAD);
  EXPECT_EQ(tools.fileDialogs.requests[1].title, "ﾒﾃﾞｨｱﾘｽﾄの読み込み");
  EXPECT_FALSE(tools.fileDialogs.requests[1].save);
  EXPECT_EQ(Titles(partner), "Title 3 Title 4");
  ASSERT_EQ(doubles.combo.notices.size(), 1u);
  EXPECT_EQ(doubles.combo.notices[0].code, ViewNotifyCode::kAddHistory);
}

// An empty view is saved as a table of no references: loaded again it is an
// empty view, not a failure.
TEST_F(MediaListCommandsTest, AnEmptyReferenceFileLoadsAsAnEmptyView) {
  Show(partner, CRefTable());
  DestroyWindow(partner.hwnd());
  ASSERT_EQ(temp.ReadFile("PLV.RT").size(), 38u);
  CMediaListView next(settings, collection, doubles.notifier);
  ASSERT_TRUE(next.Create(host.hwnd(), 59650));
  Start(next, ViewId::kPlayList, settings.record.playListColumns);
  EXPECT_TRUE(next.Rows().empty());

  Show(next, Items(1));
  ASSERT_FALSE(next.Rows().empty());
  tools.fileDialogs.answers.push_back(Whole(temp.Join("PLV.RT")));
  next.OnCommandRouted(ID_LIST_LOAD);
  EXPECT_TRUE(next.Rows().empty());
  ASSERT_EQ(doubles.combo.notices.size(), 1u);
  EXPECT_EQ(doubles.combo.notices[0].code, ViewNotifyCode::kAddHistory);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MediaListCommandsTest, ResetCountersShowInExplorerAndTheContextMenu) {
  Show(view, Items(0));
  Select(view, 1);
  Select(view, 3);
  view.OnCommandRouted(ID_LIST_RESET_COUNTERS);
  const CRefTable rows = Items(0);
  auto number = [](auto value) { return static_cast<long long>(value); };
  EXPECT_EQ(number(rows[0].position->record.playCount), 2);
  EXPECT_EQ(number(rows[1].position->record.playCount), 0);
  EXPECT_EQ(number(rows[1].position->record.lastPlayed), 0);
  EXPECT_EQ(number(rows[1].position->record.playReserve), 0);
  EXPECT_EQ(number(rows[3].position->record.playCount), 0);
  EXPECT_EQ(number(rows[2].position->record.playReserve), 5);
  EXPECT_TRUE(List(0).items.IsModified());
  EXPECT_FALSE(List(1).items.IsModified());

  std::vector<std::string> opened;
  view.shellOpen = [&](const char* file, const char* parameters) {
    opened.push_back(std::string(file) + " " + parameters);
    return 42;
  };
  view.OnCommandRouted(ID_LIST_SHOW_IN_EXPLORER);
  EXPECT_EQ(opened, std::vector<std::string>{"explorer /select,\"D:\\music\\Album\\track2.mp3\""});

  int shownAt = 0;
  doubles.frame.script = [&](int code, LPARAM record) -> LRESULT {
    if (code == ViewNotifyCode::kContextMenu && reinterpret_cast<ContextMenuRecord*>(record)->menu == 2) ++shownAt;
    return ViewNotifyAnswer::kDone;
  };
  NMITEMACTIVATE click = {};
  click.hdr.hwndFrom = view.hwnd();
  click.hdr.idFrom = 59648;
  click.hdr.code = NM_RCLICK;
  SendMessageW(host.hwnd(), WM_NOTIFY, 59648, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(shownAt, 1);
}

TEST_F(MediaListCommandsTest, FavouritesShowTheMostPlayedFirstInTheMediaListView) {
  settings.record.favouritesCount = 3;
  settings.record.favouritesTimeCondition = 0;
  Show(view, Items(1, 0, 1));
  ASSERT_TRUE(Enabled(partner, ID_FAVOURITES_SEARCH));
  partner.OnCommandRouted(ID_FAVOURITES_SEARCH);
  // Play counts are twice the seeds: 12, 11, 10.
  EXPECT_EQ(Titles(view), "Title 12 Title 11 Title 10");
  EXPECT_TRUE(partner.Rows().empty());
  doubles.frame.busy = [] { return true; };
  EXPECT_FALSE(Enabled(view, ID_FAVOURITES_SEARCH));
}

// For the eye: both lists with their row styles, a missing item, a
// selection, a focused cell and a drag into the playlist with its mark,
// saved where VEL_LISTCMDS_SHOT says.
TEST_F(MediaListCommandsTest, Screenshot) {
  const char* shot = std::getenv("VEL_LISTCMDS_SHOT");
  if (!shot) GTEST_SKIP() << "VEL_LISTCMDS_SHOT names no file";
  CRefTable rows = Items(0);
  rows[1].position->record.flags = kMissing;
  CopyText(rows[0].position->record.title, 128, "夜明けのスキャット");
  CopyText(rows[0].position->record.artist, 128, "山田太郎");
  Show(view, rows);
  Show(partner, Items(1));
  ShowWindow(host.hwnd(), SW_SHOW);
  Select(view, 2);
  RECT cell = {};
  // Column 2 of row 3, as input to LVM_GETSUBITEMRECT; the shift-click on it gives the picture its
  // focused cell.
  cell.top = 2;
  cell.left = LVIR_LABEL;
  SendMessageW(view.hwnd(), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell));
  const LPARAM at = MAKELPARAM(cell.left + 3, (cell.top + cell.bottom) / 2);
  SendMessageW(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
  SendMessageW(view.hwnd(), WM_LBUTTONUP, MK_SHIFT, at);
  Pump();
  BeginDrag(view);
  MoveTo(view, RowPoint(view, 0));
  MoveTo(partner, RowPoint(partner, 1));
  UpdateWindow(host.hwnd());
  Pump();
  EXPECT_TRUE(partner.ShowsInsertionMark());
  EXPECT_TRUE(shots::WriteClientArea(host.hwnd(), ui::Wide(shot)));
  // Ends the drag without a drop, so no rows are inserted and the mouse capture is released before
  // the windows go.
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace
