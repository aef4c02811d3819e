#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "tree/MediaTree.h"
#include "tree/MediaTreeNode.h"
#include "ui/Window.h"
#include "views/win/ViewNotifier.h"

class CMediaList;
class CMediaListCollection;
class CSystemData;

// The media tree pane: a subclassed tree control whose items carry their
// CMediaTreeNode. The root, the media folders and the media lists are a few
// items; below a media list there is one item per group of the mode it
// shows, and no item per media item.
//
// Groups are always built under a freshly inserted, collapsed media-list
// item, in their sorted order: a tree control inserts slowly under an item
// that is or was expanded, and sorts slowly.
class CMediaTreeView : public ui::Window {
 public:
  CMediaTreeView(CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier);
  ~CMediaTreeView() override;

  // Creates the control as child id of parent and initialises it (image
  // list, root, Tree.DAT). False when the control cannot be made.
  bool Create(HWND parent, int id);

  bool OnCommandRouted(int id) override;
  bool OnUpdateCommand(int id, ui::CommandState* state) override;

  // Where Tree.DAT is read at creation and written at destruction.
  std::string treeFilePath = CMediaTree::kFileName;

  CMediaTree& model() { return model_; }
  HTREEITEM rootItem() const { return static_cast<HTREEITEM>(root_.item); }
  static CMediaTreeNode* NodeOf(HWND tree, HTREEITEM item);
  CMediaTreeNode* NodeOf(HTREEITEM item) const { return NodeOf(hwnd(), item); }
  CMediaTreeNode* SelectedNode() const;
  bool IsBusy() const;

  // Operations of the model (also reached through WM_VIEW_NOTIFY).
  LRESULT PlaceMediaList(CMediaList* list);
  void FinishPlacement();
  void SelectGroupOfItem(const platform::Guid& itemId);
  // Rebuilds the groups of a media-list node for mode; the last group
  // node, or nullptr (no list, an unknown mode, no group, a failure).
  CMediaTreeNode* CreateMediaItems(CMediaTreeNode* listNode, NodeKind mode);
  // The media folder of a name (code page 932, or whole: UTF-8).
  CMediaTreeNode* FindMediaFolder(const char* name) const;
  CMediaTreeNode* FindWholeMediaFolder(const std::string& wholeName) const;
  // The media-list node that shows list; nullptr when none does.
  CMediaTreeNode* FindListNode(const CMediaList* list) const;

  // The end of a drag of a media-list node over target: moves the list
  // below target when target is the root or a media folder other than the
  // node's own parent. Answers whether it moved.
  bool DropListNode(CMediaTreeNode* dragged, HTREEITEM target);
  // A label edit's new text for a media folder or a media list, code page
  // 932 or whole (UTF-8, any script): answers whether the node took it. A
  // list keeps a title code page 932 cannot hold whole beside its fallback.
  bool Rename(CMediaTreeNode* node, const std::string& text);
  bool RenameWhole(CMediaTreeNode* node, const std::string& utf8);

  // What the user may type: a title or a comment fills a 256-byte field; a
  // folder name lives only in Tree.DAT's 128-byte records.
  static constexpr std::size_t kTitleLimit = 255;
  static constexpr std::size_t kFolderNameLimit = 127;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  // Sets the suppress flag for a scope: selection changes made by the tree
  // itself do not show a group.
  class Suppress {
   public:
    explicit Suppress(CMediaTreeView& view) : view_(view), before_(view.suppress_) { view.suppress_ = true; }
    ~Suppress() { view_.suppress_ = before_; }

   private:
    CMediaTreeView& view_;
    bool before_;
  };

  void Initialise();
  HTREEITEM Insert(CMediaTreeNode* node, HTREEITEM parent, HTREEITEM after);
  // The sibling after which node goes among parent's children in sibling
  // order (TVI_FIRST when before all).
  HTREEITEM SortedPlace(HTREEITEM parent, const CMediaTreeNode& node) const;
  CMediaTreeNode* CreateMediaFolder(const std::string& wholeName);
  CMediaTreeNode* CreateMediaListNode(HTREEITEM parent, CMediaList* list, NodeKind kind);
  void Fatal(const char* message);

  static NodeKind ModeOfCommand(int id);
  bool Holds(const CMediaTreeNode* node) const;
  void ShowGroup(CMediaTreeNode* group);
  void SetGroupMode(int command);
  CMediaTreeNode* ModeTarget() const;

  // The commands of the tree's menu.
  CMediaTreeNode* SelectedListNode() const;
  void NewMediaFolder();
  void Modify(bool forced);
  void Recheck();
  void RecheckRemovableLists();
  void DeleteSelected();
  void ShowProperties();
  void ExportCsv();
  void ResetCounters();
  // Gives the node a fresh label, kind and groups in its place, keeping
  // its grouping and expansion; nullptr when it is gone.
  CMediaTreeNode* RebuildListNode(CMediaTreeNode* node);
  void DeleteNode(CMediaTreeNode* node);
  void UpdateItem(const CMediaTreeNode& node);
  void SortChildren(HTREEITEM parent);
  HWND Owner() const;

  bool OnBeginLabelEdit(const NMTVDISPINFOW& info);
  void OnEndLabelEdit(const NMTVDISPINFOW& info);
  void OnBeginDrag(const NMTREEVIEWW& info);
  bool OnDragMessage(UINT message, LPARAM lParam);
  void EndDrag(bool drop, POINT client);
  void OnRightClick();

  const CMediaTreeNode* FindGroupOfItem(HTREEITEM first, const platform::Guid& itemId) const;
  bool ExpandOnly(HTREEITEM parent, const CMediaTreeNode* group);
  void SavePlacements();
  void WalkForSave(HTREEITEM parent, std::vector<TreePlacement>* records, std::vector<PlacementTexts>* texts) const;
  void OnItemDeleted(const NMTREEVIEWW& info);
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw);

  HTREEITEM Child(HTREEITEM item) const;
  HTREEITEM Next(HTREEITEM item) const;
  bool IsExpanded(HTREEITEM item) const;

  CSystemData& settings_;
  CMediaListCollection& collection_;
  const CViewNotifier& notifier_;
  CMediaTree model_;
  CMediaTreeNode root_;
  // Media folders and media lists; a media list owns its group nodes.
  std::list<std::unique_ptr<CMediaTreeNode>> nodes_;
  HIMAGELIST images_ = nullptr;
  std::uint32_t colors_[12] = {};
  bool suppress_ = false;
  bool initialised_ = false;
  bool placementFinished_ = false;  // start-up placed its lists (code 2)
  bool failed_ = false;             // the tree could not go on; the program ends
  bool dragging_ = false;
  CMediaTreeNode* dragged_ = nullptr;
  HIMAGELIST dragImage_ = nullptr;
  // Counts rebuilds and deletions of nodes, so that a handler that let the
  // frame pump messages knows whether its node may be gone.
  unsigned generation_ = 0;
};
