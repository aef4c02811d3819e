#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "support/ListFixtures.h"

// A collection of a few small media lists for the view tests: list i has
// id 0x5000 + i and the fixture items of its seeds (item ids 0x1000 + seed,
// so every item of the collection is distinct).
namespace fixtures {

struct ListSpec {
  std::string title;
  int firstSeed;
  int count;
  std::uint32_t listFlags = 0;
};

inline void FillCollection(CMediaListCollection* collection, const std::vector<ListSpec>& specs) {
  std::uint32_t id = 0x5000;
  for (const ListSpec& spec : specs) {
    CMediaList list;
    MediaListHeader& header = list.items.header;
    CopyText(header.title, sizeof header.title, spec.title);
    header.listFlags = spec.listFlags;
    header.listId.data1 = id++;
    for (int seed = spec.firstSeed; seed < spec.firstSeed + spec.count; ++seed) {
      CMediaItem item = MakeItem(seed);
      item.record.listId = header.listId;
      list.items.AddTail(item);
    }
    collection->AddCopy(list);
  }
}

// Two lists with items and an empty one.
inline std::vector<ListSpec> ThreeLists() { return {{"ﾛｯｸ", 1, 4}, {"ｼﾞｬｽﾞ 表", 10, 3}, {"空のﾘｽﾄ", 0, 0}}; }

}  // namespace fixtures
