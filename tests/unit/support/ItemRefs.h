#pragma once

#include "catalogue/MediaList.h"
#include "references/RefTable.h"

namespace fixtures {

// A reference to the item at position of list, as the key maps make them.
inline ItemRef RefTo(CMediaList* list, ItemPosition position) {
  ItemRef ref;
  ref.position = position;
  ref.list = list;
  ref.itemId = position->record.itemId;
  ref.listId = list->items.header.listId;
  return ref;
}

// References to every item of list, in its order, appended to table.
inline void ReferToAll(CMediaList* list, CRefTable* table) {
  for (ItemPosition at = list->items.GetHeadPosition(); !list->items.IsEnd(at); ++at) table->AddTail(RefTo(list, at));
}

}  // namespace fixtures
