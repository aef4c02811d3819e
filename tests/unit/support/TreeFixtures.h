#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "support/ListFixtures.h"

// Media lists for the tree's tests: a title, the drive kind of the scan and
// one item per album text given (an empty text is an item without album).
namespace fixtures {

inline platform::Guid ListId(int n) {
  platform::Guid id{};
  id.data1 = 0x7100 + static_cast<std::uint32_t>(n);
  id.data4[7] = static_cast<std::uint8_t>(n);
  return id;
}

inline void FillTreeList(CMediaList* list, const std::string& title, std::uint32_t driveFlag, int id,
                         const std::vector<std::string>& albums, std::uint32_t itemFlags = 0) {
  list->items.Reset();
  list->items.header.listFlags = driveFlag | ListFlag::kScanned;
  CopyText(list->items.header.title, sizeof list->items.header.title, title);
  list->items.header.listId = ListId(id);
  int seed = id * 1000;
  for (const std::string& album : albums) {
    CMediaItem item = MakeItem(seed++);
    CopyText(item.record.album, sizeof item.record.album, album);
    item.record.flags = itemFlags;
    item.record.listId = ListId(id);
    item.record.itemId.data1 = static_cast<std::uint32_t>(seed);
    item.record.itemId.data2 = static_cast<std::uint16_t>(id);
    list->items.AddTail(item);
  }
  list->BuildKeyMaps();
}

}  // namespace fixtures
