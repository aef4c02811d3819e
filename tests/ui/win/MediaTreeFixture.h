/*
 * Drives a CMediaTreeView in a hidden host window, with doubles in place of the frame and the list
 * view, and reads the result back through tree control messages. A test fills the collection with
 * AddList, may write Tree.DAT, and then calls Start, which sends the start-up codes through the
 * notifier. The reading helpers use the tree pointer, so they need a Start before them and no Stop
 * in between. Stop followed by another Start plays a second run of the program over the same
 * folder, settings and collection.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewDoubles.h"
#include "catalogue/MediaListCollection.h"
#include "settings/SystemData.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"
#include "tree/TreeFile.h"
#include "tree/win/MediaTreeView.h"
#include "ui/Text.h"

using fixtures::ListId;

// A top-level window that holds the tree as the frame's pane does: the
// tree's notifications come back to it through the parent. Hidden: under
// Wine without a window manager a shown window costs seconds.
class TreeHost : public ui::Window {
 public:
  // The class is registered first, since creating a window looks its class up by name; the two
  // strings must stay equal. The style lacks WS_VISIBLE, which is what keeps the window hidden.
  bool Create() {
    RegisterClass(L"VelmodexTreeHost");
    return Window::Create(L"VelmodexTreeHost", L"tree", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 320, 480}, nullptr, nullptr);
  }
};

class MediaTreeViewTest : public testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so tests can use the window handles
  // unchecked.
  void SetUp() override {
    ASSERT_TRUE(views.Create());
    ASSERT_TRUE(host.Create());
  }

  // The list is filled inside the collection, so the returned reference is the very object the
  // tree is later given. The id is what a Record with the same number is matched by.
  CMediaList& AddList(const std::string& title, std::uint32_t drive, int id, const std::vector<std::string>& albums,
                      std::uint32_t itemFlags = 0) {
    collection.lists().emplace_back();
    fixtures::FillTreeList(&collection.lists().back(), title, drive, id, albums, itemFlags);
    return collection.lists().back();
  }

  void WriteTreeFile(const std::vector<TreePlacement>& records) {
    folder.WriteFile("Tree.DAT", TreeFileBytes(records));
  }
  // The defaults mean folded with no group selected. selectedChild counts groups from 0, so 1 is
  // the second group and -1 is none.
  static TreePlacement Record(int id, NodeKind parentType, const char* parent, NodeKind mode, bool expanded = false,
                              int selectedChild = -1) {
    return CMediaTree::MakeRecord("T", parent, parentType, mode, ListId(id), expanded, false, selectedChild);
  }

  // The frame's start-up: create, code 0, code 1 per list, code 2.
  void Start(const std::function<void()>& afterCreate = {}) {
    tree = std::make_unique<CMediaTreeView>(settings, collection, views.notifier);
    // Set before the window and the codes, so that the view works with the temporary folder's
    // file.
    tree->treeFilePath = folder.Join("Tree.DAT");
    ASSERT_TRUE(tree->Create(host.hwnd(), 1));
    // Runs when the control exists but no list has been placed yet, the moment for a test to
    // replace the control's window procedure.
    if (afterCreate) afterCreate();
    MoveWindow(tree->hwnd(), 0, 0, 300, 440, TRUE);
    // The notifier must know the new window before the first ToTree, or the codes would go to the
    // double.
    views.notifier.SetWindow(CViewNotifier::kTree, tree->hwnd());
    views.notifier.ToTree(ViewNotifyCode::kInitialise, nullptr);
    for (CMediaList& list : collection.lists()) {
      MediaListRecord record{&list, nullptr};
      // Answers are kept in the order of the lists. The record lives on the stack for the length
      // of this one call.
      placeAnswers.push_back(views.notifier.ToTree(ViewNotifyCode::kPlaceList, &record));
    }
    views.notifier.ToTree(ViewNotifyCode::kFinishPlacement, nullptr);
  }
  // Destroys the view (it writes Tree.DAT) and forgets what the doubles saw.
  void Stop() {
    tree.reset();
    // Points the notifier back at the double, as the handle it held belongs to a destroyed window.
    views.notifier.SetWindow(CViewNotifier::kTree, views.tree.hwnd());
    views.frame.notices.clear();
    views.list.notices.clear();
    placeAnswers.clear();
  }

  HWND Tree() const { return tree->hwnd(); }
  HTREEITEM Root() const { return tree->rootItem(); }
  std::string Text(HTREEITEM item) const {
    wchar_t buffer[300] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 300;
    // The W message is named outright, so the buffer holds UTF-16 whatever character set the
    // project's macros select.
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return ui::Narrow(buffer);
  }
  // The label whole, as TVM_GETITEMW answers it (UTF-8).
  std::string WholeText(HTREEITEM item) const {
    wchar_t buffer[300] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 300;
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    // Differs from Text in this conversion: UTF-8 keeps characters that a narrow code page has no
    // place for.
    return ui::Utf8OfWide(buffer);
  }
  std::vector<std::string> WholeChildTexts(HTREEITEM parent) const {
    std::vector<std::string> texts;
    for (HTREEITEM item : Children(parent)) texts.push_back(WholeText(item));
    return texts;
  }
  HTREEITEM FindWhole(HTREEITEM parent, const std::string& utf8) const {
    for (HTREEITEM item : Children(parent))
      if (WholeText(item) == utf8) return item;
    return nullptr;
  }
  int Image(HTREEITEM item) const {
    TVITEMW data = {};
    data.mask = TVIF_IMAGE | TVIF_HANDLE;
    data.hItem = item;
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return data.iImage;
  }
  // Follows the sibling chain, so the result is in display order and includes the children of a
  // folded item.
  std::vector<HTREEITEM> Children(HTREEITEM parent) const {
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = TreeView_GetChild(Tree(), parent); item; item = TreeView_GetNextSibling(Tree(), item))
      items.push_back(item);
    return items;
  }
  std::vector<std::string> ChildTexts(HTREEITEM parent) const {
    std::vector<std::string> texts;
    for (HTREEITEM item : Children(parent)) texts.push_back(Text(item));
    return texts;
  }
  // Compares exactly, case included, and gives the first match or null.
  HTREEITEM Find(HTREEITEM parent, const std::string& text) const {
    for (HTREEITEM item : Children(parent))
      if (Text(item) == text) return item;
    return nullptr;
  }
  bool Expanded(HTREEITEM item) const {
    return (TreeView_GetItemState(Tree(), item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  }
  ui::CommandState State(int id) const {
    ui::CommandState state;
    // Cleared beforehand, so an enabled result can come only from the tree's handler.
    state.enabled = false;
    EXPECT_TRUE(tree->OnUpdateCommand(id, &state));
    return state;
  }

  TempFolder folder;
  RecordingMessages messages;
  CSystemData settings;
  CMediaListCollection collection;
  NotifierWithDoubles views;
  TreeHost host;
  std::vector<LRESULT> placeAnswers;
  std::unique_ptr<CMediaTreeView> tree;  // last: goes first
};
