#include "tree/GroupEntries.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/Prefetch.h"
#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "tree/TreeOrder.h"

namespace {

// Where GroupLabelText finds its text, without reading it.
const char* LabelField(const MediaItemRecord& record, NodeKind mode) {
  switch (mode) {
    case GROUP_ARTIST: return record.artist;
    case GROUP_FOLDER: return record.folderName;
    case GROUP_GENRE: return record.genreName;
    default: return record.album;
  }
}

}  // namespace

std::vector<GroupEntry> BuildGroups(CMediaList& list, NodeKind mode) {
  std::vector<GroupEntry> groups;
  const int index = GroupKeyIndex(mode);
  if (index < 0) return groups;
  const WholeField field = CMediaList::WholeFieldOf(index);
  KeyMap& map = list.keyMaps[index];
  groups.reserve(map.size());
  bool anyWhole = false;
  // Each group reads its first item, somewhere in the list's memory: the
  // items a few groups on are asked for while one is read, and the tables'
  // first references a few further.
  constexpr std::size_t kAhead = 8;
  const std::size_t count = map.size();
  auto at = [&](std::size_t i) -> CRefTable& { return map.begin()[i].second; };
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 * kAhead < count && !at(i + 2 * kAhead).IsEmpty()) Prefetch(&at(i + 2 * kAhead)[0]);
    if (i + kAhead < count && !at(i + kAhead).IsEmpty() && at(i + kAhead)[0].list) {
      const CMediaItem& ahead = *at(i + kAhead)[0].position;
      Prefetch(&ahead.record.flags);
      Prefetch(&ahead.wholeTexts);
      Prefetch(LabelField(ahead.record, mode));
    }
    CRefTable& table = at(i);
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
    // Each label's sort key made once, in one buffer.
    std::string keys;
    std::vector<std::size_t> offsets;
    offsets.reserve(groups.size() + 1);
    for (const GroupEntry& group : groups) {
      offsets.push_back(keys.size());
      if (!group.label.empty()) AppendGroupSortKey(group.label, &keys);
    }
    offsets.push_back(keys.size());
    auto key = [&](std::size_t i) { return std::string_view(keys.data() + offsets[i], offsets[i + 1] - offsets[i]); };
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<GroupEntry> sorted;
    sorted.reserve(groups.size());
    for (const std::size_t i : order) sorted.push_back(groups[i]);
    return sorted;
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
