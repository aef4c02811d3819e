#include "tree/GroupEntries.h"

#include <algorithm>
#include <numeric>

#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "tree/TreeOrder.h"

std::vector<GroupEntry> BuildGroups(CMediaList& list, NodeKind mode) {
  std::vector<GroupEntry> groups;
  const int index = GroupKeyIndex(mode);
  if (index < 0) return groups;
  const WholeField field = CMediaList::WholeFieldOf(index);
  KeyMap& map = list.keyMaps[index];
  groups.reserve(map.size());
  bool anyWhole = false;
  for (auto& entry : map) {
    CRefTable& table = entry.second;
    if (table.IsEmpty()) continue;
    GroupEntry group;
    group.table = &table;
    const ItemRef& first = table[0];
    if (first.list) {
      const CMediaItem& item = *first.position;
      std::size_t length = 0;
      const char* text = GroupLabelText(item.record, mode, &length);
      const std::string_view whole(text, length);
      group.label = whole.substr(0, WholeCharacterLength(whole, CMediaTreeNode::kLabelSize - 1));
      // A group whose first item keeps the text whole is named by it.
      if (item.HasWholeText(field)) {
        group.wholeLabel = item.wholeTexts.Find(field)->text;
        anyWhole = true;
      }
    }
    group.kind = mode | NODE_GROUP | (TableHasNoPlayableItem(table) ? NODE_UNPLAYABLE : 0);
    groups.push_back(group);
  }
  if (!anyWhole) {
    std::sort(groups.begin(), groups.end(), [](const GroupEntry& a, const GroupEntry& b) {
      return GroupLabelBefore(a.label, a.label.empty(), b.label, b.label.empty());
    });
    return groups;
  }
  // Whole labels sort among the others by their characters' codes, made
  // once a group.
  std::vector<LabelCodes> codes;
  codes.reserve(groups.size());
  for (const GroupEntry& group : groups)
    codes.push_back(group.wholeLabel.empty() ? CodesOfLabel(group.label) : CodesOfWholeLabel(group.wholeLabel));
  std::vector<std::size_t> order(groups.size());
  std::iota(order.begin(), order.end(), 0);
  auto empty = [&](std::size_t i) { return groups[i].label.empty() && groups[i].wholeLabel.empty(); };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return GroupCodesBefore(codes[a], empty(a), codes[b], empty(b)); });
  std::vector<GroupEntry> sorted;
  sorted.reserve(groups.size());
  for (const std::size_t i : order) sorted.push_back(groups[i]);
  return sorted;
}
