/*
 * Turns the data of lists and items into what a tree node shows: its kind word, label, pictures
 * and colours. The kind is put together once from list flags and playability, and ImagesOf and
 * ColorsOf later take it apart by its masks. A node's label, wholeLabel and emptyLabel describe
 * one text and are set together by SetLabel or SetWholeLabel.
 */
#include "tree/MediaTreeNode.h"

#include <cstring>

#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"

// The first matching flag wins, so a list marked both fixed and network is MEDIA_FIXED.
NodeKind MediaClassOfList(std::uint32_t listFlags) {
  if (listFlags & ListFlag::kFixed) return MEDIA_FIXED;
  if (listFlags & ListFlag::kRemovable) return MEDIA_REMOVABLE;
  if (listFlags & ListFlag::kNetwork) return MEDIA_NETWORK;
  if (listFlags & (ListFlag::kRamDisk | ListFlag::kOtherDrive)) return MEDIA_OTHER;
  return 0;
}

bool HasNoPlayableItem(CMediaList& list) {
  for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    // GetNext also moves position on, which is why the loop has no step of its own.
    if (list.items.GetNext(position).IsValid()) return false;
  }
  return true;
}

NodeKind MediaListKind(CMediaList& list) {
  const NodeKind media = MediaClassOfList(list.items.header.listFlags);
  // Left before the unplayable bit is added, so that 0 keeps meaning no media class. A fixed list
  // without playable items gives 0x80000101.
  if (!media) return 0;
  return NODE_MEDIA_LIST | media | (HasNoPlayableItem(list) ? NODE_UNPLAYABLE : 0);
}

int GroupKeyIndex(NodeKind mode) {
  switch (mode) {
    case GROUP_ALBUM: return CMediaList::kAlbumKey;
    case GROUP_ARTIST: return CMediaList::kArtistKey;
    case GROUP_FOLDER: return CMediaList::kFolderNameKey;
    case GROUP_GENRE: return CMediaList::kGenreNameKey;
    default: return -1;
  }
}

// The text is bounded by the field's size, so *length, not a zero byte, marks its end.
const char* GroupLabelText(const MediaItemRecord& record, NodeKind mode, std::size_t* length) {
  std::string_view text;
  switch (mode) {
    case GROUP_ALBUM: text = FieldText(record.album, sizeof record.album); break;
    case GROUP_ARTIST: text = FieldText(record.artist, sizeof record.artist); break;
    case GROUP_FOLDER: text = FieldText(record.folderName, sizeof record.folderName); break;
    case GROUP_GENRE: text = FieldText(record.genreName, sizeof record.genreName); break;
    default: text = "Error"; break;
  }
  *length = text.size();
  return text.data();
}

// References of a key map's tables always name their list's items; a
// reference without a list (not resolved) counts as neither.
bool TableHasNoPlayableItem(const CRefTable& table) {
  for (const ItemRef& ref : table) {
    if (ref.list && ref.position->IsValid()) return false;
  }
  return true;
}

bool CMediaTreeNode::WaitsForCheck() {
  if (!groupItems) return false;
  const CRefTable& table = *groupItems;
  // The table has shrunk since the last walk, so the old mark means nothing: with 10 checked and 4
  // left, the walk starts over.
  if (checkedRefs > table.GetCount()) checkedRefs = 0;
  for (; checkedRefs < table.GetCount(); ++checkedRefs) {
    const ItemRef& ref = table[checkedRefs];
    // Returns without stepping on, so the next call tests this same reference again.
    if (ref.list && (ref.position->record.flags & ItemFlag::kNotChecked)) return true;
  }
  return false;
}

NodeImages ImagesOf(NodeKind kind) {
  // The unplayable picture lies one cell after the normal one: a fixed list has 4, or 5 when
  // unplayable. The root and folders ignore the bit.
  const int unplayable = (kind & NODE_UNPLAYABLE) ? 1 : 0;
  switch (NodeType(kind)) {
    case NODE_ROOT: return {0, 1};
    case NODE_MEDIA_FOLDER: return {2, 3};
    case NODE_MEDIA_LIST: {
      int image = 10;
      switch (MediaClass(kind)) {
        case MEDIA_FIXED: image = 4; break;
        case MEDIA_REMOVABLE: image = 6; break;
        case MEDIA_NETWORK: image = 8; break;
        default: break;
      }
      return {image + unplayable, image + unplayable};
    }
    case NODE_GROUP: {
      int image = 10;
      switch (GroupMode(kind)) {
        case GROUP_ALBUM: image = 12; break;
        case GROUP_ARTIST: image = 15; break;
        case GROUP_FOLDER: image = 18; break;
        case GROUP_GENRE: image = 21; break;
        default: break;
      }
      return {image + unplayable, image + unplayable};
    }
    default: return {10 + unplayable, 10 + unplayable};
  }
}

// The twelve colours are three states of four: text and background unselected, then the same
// selected. A selected group with an unchecked item takes 8 + 2, so entries 10 and 11.
NodeColors ColorsOf(const std::uint32_t (&colors)[12], NodeKind kind, bool unchecked, bool selected) {
  std::size_t base = 0;  // normal
  if (kind & NODE_UNPLAYABLE) {
    base = 4;
  } else if (NodeType(kind) == NODE_GROUP && unchecked) {
    base = 8;
  }
  if (selected) base += 2;
  return {colors[base], colors[base + 1]};
}

void CMediaTreeNode::SetLabel(const char* text, std::size_t length) {
  CopyText(label, sizeof label, std::string_view(text, length));
  emptyLabel = label[0] == '\0';
  wholeLabel.clear();
}

void CMediaTreeNode::SetWholeLabel(std::string_view utf8) {
  std::string narrow;
  const bool fits = platform::Utf8ToCp932Fits(utf8, &narrow);
  SetLabel(narrow.data(), narrow.size());
  // Stored after SetLabel, which clears wholeLabel. An empty label keeps none, so ShownWholeLabel
  // still gives the no-entry text.
  if (!fits && !emptyLabel) wholeLabel = std::string(utf8);
}

std::string CMediaTreeNode::ShownWholeLabel() const {
  return wholeLabel.empty() ? platform::Cp932ToUtf8(shownLabel()) : wholeLabel;
}
