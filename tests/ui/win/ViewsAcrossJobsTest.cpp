// The list views' rows across the tree's jobs, with the real frame, tree
// and views: what the user had in both views comes back after a modify, a
// forced modify, a recheck, a CD-ROM recheck and the delete of another
// list, and is what the views save at the end.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "app/win/MainFrame.h"
#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "res/Resource.h"
#include "support/AudioFixtures.h"
#include "support/JobFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/win/ScreenShot.h"
#include "ui/Text.h"

namespace {

using platform::MessageAnswer;

class ViewsAcrossJobsTest : public testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryW(MAX_PATH, before_);
    // The cases change the current folder: the picture's folder is found first.
    if (const char* folder = std::getenv("VEL_SCREENSHOTS")) {
      wchar_t full[MAX_PATH] = {};
      if (GetFullPathNameW(ui::Wide(folder).c_str(), MAX_PATH, full, nullptr)) shotFolder = full;
    }
  }
  void TearDown() override {
    frame.reset();
    SetCurrentDirectoryW(before_);
  }
  // Two lists in the TEMP folder, which is also the current folder (the
  // tree's Tree.DAT): "A" of four songs on a fixed disk, "B" of three
  // marked as a list of a removable medium (which is in no drive). Each
  // case starts from the same files.
  struct Catalogue {
    TempFolder temp;
    TempFolder musicA;
    TempFolder musicB;
  };
  void MakeCatalogue() {
    frame.reset();
    catalogue = std::make_unique<Catalogue>();
    ASSERT_TRUE(SetCurrentDirectoryW(WideOf(catalogue->temp.path()).c_str()));
    settings = CSystemData();
    settings.record.mainWindow = {10, 20, 1010, 740};
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, catalogue->temp.path());
    Store(catalogue->musicA, "A", {"A1", "A2", "A3", "A4"}, 0);
    Store(catalogue->musicB, "B", {"B1", "B2", "B3"}, ListFlag::kRemovable);
  }
  void Store(const TempFolder& music, const std::string& album, const std::vector<std::string>& titles,
             std::uint32_t removable) {
    for (const std::string& title : titles) music.WriteFile(title + ".mp3", Mp3File(title, "奏者", album));
    CMediaList list;
    ASSERT_TRUE(ScanFolder(list, music.path()));
    MediaListHeader& header = list.items.header;
    CopyText(header.title, sizeof header.title, album);
    if (removable) header.listFlags = (header.listFlags & ~0x1Fu) | removable;
    ASSERT_EQ(list.items.Save(catalogue->temp.Join(album + ".MLF").c_str()), kResultOk);
  }
  CMainFrame& Open() {
    frame = std::make_unique<CMainFrame>(settings);
    EXPECT_TRUE(frame->LoadFrame());
    Pump();
    return *frame;
  }
  CMediaList& List(const std::string& title) {
    for (CMediaList& list : frame->Collection().lists())
      if (FieldText(list.items.header.title, sizeof list.items.header.title) == title) return list;
    ADD_FAILURE() << "no list " << title;
    return frame->Collection().lists().front();
  }
  // References to the lists' items by title ("A3", "B1" ...), in order.
  CRefTable Refs(const std::vector<std::string>& titles) {
    CRefTable table;
    for (const std::string& title : titles) {
      CRefTable all;
      List(title.substr(0, 1)).ReferToAll(&all);
      for (const ItemRef& ref : all)
        if (FieldText(ref.position->record.title, sizeof ref.position->record.title) == title) table.AddTail(ref);
    }
    return table;
  }
  static std::vector<std::string> Titles(const CMediaListView& view) {
    std::vector<std::string> titles;
    for (const ListRow& row : view.Rows()) titles.emplace_back(FieldText(row.Item().record.title, 128));
    return titles;
  }
  static void Select(const CMediaListView& view, int row) {
    LVITEMW state = {};
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageW(view.hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  static std::vector<int> SelectedRows(const CMediaListView& view) {
    std::vector<int> rows;
    for (int i = -1; (i = static_cast<int>(SendMessageW(view.hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
      rows.push_back(i);
    return rows;
  }
  void SelectInTree(const CMediaList& list) {
    CMediaTreeView* tree = frame->TreeView();
    CMediaTreeNode* node = tree->FindListNode(&list);
    ASSERT_NE(node, nullptr);
    TreeView_SelectItem(tree->hwnd(), static_cast<HTREEITEM>(node->item));
    Pump();
  }
  // How many references a view saved.
  std::size_t SavedCount(const char* name) {
    CRefTable saved;
    const Result result = saved.LoadFile(catalogue->temp.Join(name).c_str());
    EXPECT_TRUE(result == kResultOk || result == kRefFileEmpty) << name;
    return saved.GetCount();
  }

  std::unique_ptr<Catalogue> catalogue;
  CSystemData settings;
  RecordingMessages messages;
  std::unique_ptr<CMainFrame> frame;
  std::wstring shotFolder;

 private:
  wchar_t before_[MAX_PATH] = {};
};

}  // namespace

TEST_F(ViewsAcrossJobsTest, BothViewsKeepTheirRowsInOrderWithTheirSelection) {
  struct Case {
    const char* name;
    int command;
    const char* list;  // the list the tree has selected
    std::vector<MessageAnswer> answers;
    // The rows left of the upper view's A1 A2 B1 A3 B2 (A2 and B1 selected)
    // and of the playlist's B3 A3 A1 B1 (A1 selected), once A3's file is
    // gone: a modify takes the item out of its list, a recheck keeps it.
    std::vector<std::string> upper;
    std::vector<int> upperSelected;
    std::vector<std::string> lower;
    std::vector<int> lowerSelected;
  } cases[] = {
      {"modify",
       ID_TREE_MODIFY,
       "A",
       {MessageAnswer::kYes, MessageAnswer::kNo},
       {"A1", "A2", "B1", "B2"},
       {1, 2},
       {"B3", "A1", "B1"},
       {1}},
      {"forced modify",
       ID_TREE_FORCED_MODIFY,
       "A",
       {MessageAnswer::kYes, MessageAnswer::kNo},
       {"A1", "A2", "B1", "B2"},
       {1, 2},
       {"B3", "A1", "B1"},
       {1}},
      {"recheck", ID_TREE_RECHECK, "A", {}, {"A1", "A2", "B1", "A3", "B2"}, {1, 2}, {"B3", "A3", "A1", "B1"}, {2}},
      {"CD-ROM recheck",
       ID_TREE_CDROM_RECHECK,
       "B",
       {},
       {"A1", "A2", "B1", "A3", "B2"},
       {1, 2},
       {"B3", "A3", "A1", "B1"},
       {2}},
      // A list deleted takes its rows along, and only those.
      {"delete", ID_TREE_DELETE, "B", {MessageAnswer::kYes}, {"A1", "A2", "A3"}, {1}, {"A3", "A1"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(MakeCatalogue());
    Open();
    CMediaListView& upper = *frame->ListView();
    CMediaListView& lower = *frame->PlayListView();
    // The user's rows: neither is what the view captured last.
    upper.Show(Refs({"A1", "A2", "B1", "A3", "B2"}), false);
    Select(upper, 1);
    Select(upper, 2);
    lower.Show(Refs({"B3", "A3", "A1", "B1"}), false);
    Select(lower, 2);
    Pump();
    SelectInTree(List(c.list));
    ASSERT_TRUE(DeleteFileW(WideOf(catalogue->musicA.Join("A3.mp3")).c_str()));
    messages.shown.clear();
    messages.answers.assign(c.answers.begin(), c.answers.end());

    EXPECT_TRUE(frame->TreeView()->OnCommandRouted(c.command));
    Pump();
    EXPECT_EQ(messages.shown.size(), c.answers.size());
    EXPECT_EQ(Titles(upper), c.upper);
    EXPECT_EQ(SelectedRows(upper), c.upperSelected);
    EXPECT_EQ(Titles(lower), c.lower);
    EXPECT_EQ(SelectedRows(lower), c.lowerSelected);
    // The rows are the lists' items as they are now.
    for (const CMediaListView* view : {&upper, &lower})
      for (const ListRow& row : view->Rows()) {
        const CRefTable now = Refs({std::string(FieldText(row.Item().record.title, 128))});
        ASSERT_EQ(now.GetCount(), 1u);
        EXPECT_EQ(&row.Item(), &*now[0].position);
      }
    if (!shotFolder.empty() && c.command == ID_TREE_MODIFY) {
      ShowWindow(frame->hwnd(), SW_SHOWNORMAL);
      RedrawWindow(frame->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
      shots::WriteWindowArea(frame->hwnd(), shotFolder + L"\\views-after-modify.bmp");
    }
    // What the views show is what they keep for the next start.
    const std::size_t upperCount = upper.Rows().size();
    const std::size_t lowerCount = lower.Rows().size();
    frame.reset();
    EXPECT_EQ(SavedCount("MLV.RT"), upperCount);
    EXPECT_EQ(SavedCount("PLV.RT"), lowerCount);
  }
}
