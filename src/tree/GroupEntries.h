#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tree/MediaTreeNode.h"

class CMediaList;
class CRefTable;

// One group of a media list as the tree shows it: the key map's table, the
// label (the grouped field of the table's first item, a view into that
// item, which does not move), and its kind. Whether an item still waits
// for the presence check is asked of the node when it is drawn.
struct GroupEntry {
  CRefTable* table = nullptr;
  std::string_view label;  // empty: the group shows " No Entry"
  // The whole text (UTF-8) of the label, a view into the first item's
  // whole texts; empty when the label is all of it.
  std::string_view wholeLabel;
  NodeKind kind = 0;  // mode | NODE_GROUP, with NODE_UNPLAYABLE when no item is playable
};

// The groups of list for mode, in the order the tree shows them (see
// GroupLabelBefore; with whole labels, GroupCodesBefore), one per entry of the mode's key map. Empty for a mode
// outside the four or a list without items.
std::vector<GroupEntry> BuildGroups(CMediaList& list, NodeKind mode);
