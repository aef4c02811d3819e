#include "tree/GroupEntries.h"

#include <algorithm>

#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "tree/TreeOrder.h"

std::vector<GroupEntry> BuildGroups(CMediaList& list, NodeKind mode) {
  std::vector<GroupEntry> groups;
  const int index = GroupKeyIndex(mode);
  if (index < 0) return groups;
  KeyMap& map = list.keyMaps[index];
  groups.reserve(map.size());
  for (auto& entry : map) {
    CRefTable& table = entry.second;
    if (table.IsEmpty()) continue;
    GroupEntry group;
    group.table = &table;
    const ItemRef& first = table[0];
    if (first.list) {
      std::size_t length = 0;
      const char* text = GroupLabelText(first.position->record, mode, &length);
      const std::string_view whole(text, length);
      group.label = whole.substr(0, WholeCharacterLength(whole, CMediaTreeNode::kLabelSize - 1));
    }
    group.kind = mode | NODE_GROUP | (TableHasNoPlayableItem(table) ? NODE_UNPLAYABLE : 0);
    groups.push_back(group);
  }
  std::sort(groups.begin(), groups.end(), [](const GroupEntry& a, const GroupEntry& b) {
    return GroupLabelBefore(a.label, a.label.empty(), b.label, b.label.empty());
  });
  return groups;
}
