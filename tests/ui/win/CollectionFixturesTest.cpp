/*
 * Fills a collection from the three sample specs and checks item counts, list ids counting up from
 * 0x5000 and the list id copied into every item.
 */
#include "CollectionFixtures.h"

#include <gtest/gtest.h>

TEST(CollectionFixtures, ListsHoldTheirItemsUnderTheirOwnIds) {
  CMediaListCollection collection;
  fixtures::FillCollection(&collection, fixtures::ThreeLists());
  ASSERT_EQ(collection.lists().size(), 3u);
  const std::size_t counts[] = {4, 3, 0};
  std::uint32_t id = 0x5000;
  std::size_t i = 0;
  for (CMediaList& list : collection.lists()) {
    EXPECT_EQ(list.items.GetCount(), counts[i]) << i;
    EXPECT_EQ(list.items.header.listId.data1, id) << i;
    // GetNext returns the item and also moves the position on.
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at);) {
      EXPECT_EQ(list.items.GetNext(at).record.listId.data1, id);
    }
    platform::Guid guid = list.items.header.listId;
    // Must be the collection's own list, not an equal copy.
    EXPECT_EQ(collection.FindList(guid), &list);
    ++id;
    ++i;
  }
  EXPECT_STREQ(collection.lists().begin()->items.header.title, "ﾛｯｸ");
}
