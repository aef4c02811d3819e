#pragma once

#include <cstdint>

#include "catalogue/MediaItemList.h"
#include "platform/Guid.h"

class CMediaList;

// One reference to a catalogued item: where it is (its node in its media
// list and the list) and who it is (item and list ids, which is all a
// reference file keeps). A loaded reference has no list until its owner
// resolves the ids; position means something only while list is set.
struct ItemRef {
  ItemPosition position{};
  CMediaList* list = nullptr;
  platform::Guid itemId{};
  platform::Guid listId{};
  std::int32_t selected = 0;  // the views' selection mark
};
