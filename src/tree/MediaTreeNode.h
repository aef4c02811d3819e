#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMediaList;
class CRefTable;
struct MediaItemRecord;

// The kind word of a tree node: node type in bits 0-7, the media class of a
// media-list node in bits 8-15, the group mode of a group node in bits
// 16-23, and the unplayable bit. Tree.DAT stores the type and mode values.
using NodeKind = std::uint32_t;

constexpr NodeKind NODE_ROOT = 0;
constexpr NodeKind NODE_MEDIA_LIST = 1;
constexpr NodeKind NODE_GROUP = 2;
constexpr NodeKind NODE_MEDIA_FOLDER = 3;
constexpr NodeKind kNodeTypeMask = 0x000000FF;

constexpr NodeKind MEDIA_FIXED = 0x100;
constexpr NodeKind MEDIA_REMOVABLE = 0x200;
constexpr NodeKind MEDIA_NETWORK = 0x300;
constexpr NodeKind MEDIA_OTHER = 0x400;
constexpr NodeKind kMediaClassMask = 0x0000FF00;

constexpr NodeKind GROUP_ALBUM = 0x10000;
constexpr NodeKind GROUP_ARTIST = 0x20000;
constexpr NodeKind GROUP_FOLDER = 0x30000;
constexpr NodeKind GROUP_GENRE = 0x40000;
constexpr NodeKind kGroupModeMask = 0x00FF0000;

constexpr NodeKind NODE_UNPLAYABLE = 0x80000000;

constexpr NodeKind NodeType(NodeKind kind) { return kind & kNodeTypeMask; }
constexpr NodeKind MediaClass(NodeKind kind) { return kind & kMediaClassMask; }
constexpr NodeKind GroupMode(NodeKind kind) { return kind & kGroupModeMask; }
constexpr bool IsGroupMode(NodeKind mode) {
  return mode == GROUP_ALBUM || mode == GROUP_ARTIST || mode == GROUP_FOLDER || mode == GROUP_GENRE;
}

// The media class of a list from the drive kind its scan recorded (list
// flags); 0 when the flags name none of the five kinds.
NodeKind MediaClassOfList(std::uint32_t listFlags);
// True when no item of the list is playable (an empty list included).
bool HasNoPlayableItem(CMediaList& list);
// The kind of a media-list node for list; 0 when it has no media class.
NodeKind MediaListKind(CMediaList& list);

// The key map index and the item field of each group mode; -1 and nullptr
// for a mode outside the four.
int GroupKeyIndex(NodeKind mode);
// The item's text that labels its group (a view into the record, up to
// its zero); "Error" for a mode outside the four.
const char* GroupLabelText(const MediaItemRecord& record, NodeKind mode, std::size_t* length);

// Whether no referenced item is playable.
bool TableHasNoPlayableItem(const CRefTable& table);

// Images of the tree's image list (one strip of 16x16 cells).
struct NodeImages {
  int image;
  int selected;
};
NodeImages ImagesOf(NodeKind kind);

// The text and background colours of a node from the settings' twelve tree
// colours: normal, abnormal (unplayable, which comes first) and before
// search (a group with an item not yet checked), each unselected and
// selected.
struct NodeColors {
  std::uint32_t text;
  std::uint32_t background;
};
NodeColors ColorsOf(const std::uint32_t (&colors)[12], NodeKind kind, bool unchecked, bool selected);

// Text shown for a node made with an empty text.
constexpr const char* kNoEntryLabel = " No Entry";
// Label of the root, also the parent label Tree.DAT stores for lists
// placed under it.
constexpr const char* kRootLabel = "ﾒﾃﾞｨｱﾙｰﾄ";

// One node of the media tree: the item data of its tree control item. The
// control holds the structure (parent, children, order, expanded and
// selected state); the node says what the item stands for.
class CMediaTreeNode {
 public:
  static constexpr std::size_t kLabelSize = 256;

  CMediaTreeNode() = default;
  virtual ~CMediaTreeNode() = default;

  // Sets the label (cut after its last whole character); an empty text
  // shows " No Entry" and sets emptyLabel.
  void SetLabel(const char* text, std::size_t length);
  // Sets the label from a whole text (UTF-8, any script): label gets its
  // code page 932 form (the system's fallback where code page 932 lacks a
  // character), cut like SetLabel, and wholeLabel the text where it does
  // not fit.
  void SetWholeLabel(std::string_view utf8);
  // The text the item's label stands for (code page 932), and as it shows
  // (UTF-8): the whole label where there is one.
  const char* shownLabel() const { return emptyLabel ? kNoEntryLabel : label; }
  std::string ShownWholeLabel() const;
  // Group nodes: whether some item of the group still waits for the
  // presence check, read from the items. An item loses the mark only while
  // its group stands (what sets it again rebuilds the groups), so the walk
  // goes on where the last one stopped: drawing a large group that was
  // checked costs nothing after the first time.
  bool WaitsForCheck();

  void* tree = nullptr;        // the control (HWND)
  void* item = nullptr;        // its item (HTREEITEM)
  void* parentItem = nullptr;  // the parent's item; none for the root
  NodeKind kind = NODE_ROOT;
  char label[kLabelSize] = {};
  // The label whole (UTF-8) where label holds its code page 932 fallback;
  // empty when label is all of it. Whoever sets label sets this too.
  std::string wholeLabel;
  CMediaList* mediaList = nullptr;  // the list shown (a group: its list), not owned
  CRefTable* groupItems = nullptr;  // group nodes: the key map's table, not owned
  bool emptyLabel = false;
  std::size_t checkedRefs = 0;  // group nodes: the references before it are checked
  // Media-list nodes: their group nodes, in the order of their items.
  std::vector<CMediaTreeNode> groups;
};
