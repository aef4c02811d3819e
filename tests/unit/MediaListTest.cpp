/*
 * Checks how a media list sorts its items into seven key maps, one for each text field, where a
 * normalised key leads to a table of references back into the items. Most tests fill the items,
 * call BuildKeyMaps or run a KeyFeed, and then read keyMaps directly. References hold positions in
 * the item list, so results are compared with a walk from the head position. The later tests cover
 * lifetime: what copying, clearing or rebuilding does to maps, tables and positions that a caller
 * still holds.
 */
#include "catalogue/MediaList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/StringTool.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "engine/EngineJob.h"
#include "support/ListFixtures.h"

namespace {

using fixtures::MakeItem;

// KeyText picks the field by the same key number that picks the map and reports the field's size,
// which bounds the copy. Casting away const is allowed because the record belongs to an item the
// caller may change.
void SetText(CMediaItem* item, int key, const std::string& text) {
  std::size_t size = 0;
  char* field = const_cast<char*>(CMediaList::KeyText(item->record, key, &size));
  CopyText(field, size, text);
}

// Copies the keys into strings of their own and sorts them, so comparisons don't depend on the
// order in which the map yields its entries.
std::vector<std::string> Keys(const KeyMap& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(std::string(entry.first));
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(MediaList, KeyMapsNeedItems) {
  CMediaList list;
  EXPECT_EQ(list.BuildKeyMaps(), kKeyMapsNoItems);
  for (const KeyMap& map : list.keyMaps) EXPECT_TRUE(map.empty());
}

TEST(MediaList, OneAlbumGivesOneTableOfEveryItemInListOrder) {
  CMediaList list;
  // A recognisable identifier set before the build; each reference is expected to carry the list's
  // identifier from the header.
  list.items.header.listId.data1 = 0x77;
  for (int i = 0; i < 5; ++i) {
    CMediaItem item = MakeItem(i);
    SetText(&item, CMediaList::kAlbumKey, "Same Album");
    list.items.AddTail(item);
  }
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  const KeyMap& albums = list.keyMaps[CMediaList::kAlbumKey];
  ASSERT_EQ(albums.size(), 1u);
  // Level 3: full width, no spaces, upper case ("ＳＡＭＥＡＬＢＵＭ").
  EXPECT_EQ(albums.begin()->first, "\x82\x72\x82\x60\x82\x6C\x82\x64\x82\x60\x82\x6B\x82\x61\x82\x74\x82\x6C");
  const CRefTable& table = albums.begin()->second;
  ASSERT_EQ(table.GetCount(), 5u);
  // Steps through the list beside the table, so a reference that is missing, extra or out of order
  // shows up as a position mismatch.
  ItemPosition at = list.items.GetHeadPosition();
  for (const ItemRef& ref : table) {
    EXPECT_EQ(ref.position, at);
    EXPECT_EQ(ref.list, &list);
    EXPECT_EQ(ref.itemId, at->record.itemId);
    EXPECT_EQ(ref.listId.data1, 0x77u);
    EXPECT_EQ(ref.selected, 0);
    ++at;
  }
  // Every item has one entry in each of the seven maps.
  for (const KeyMap& map : list.keyMaps) {
    // Counts references, not keys: the sum is five whether a field gives one shared key or five
    // different ones.
    std::size_t refs = 0;
    for (const auto& entry : map) refs += entry.second.GetCount();
    EXPECT_EQ(refs, 5u);
  }
}

TEST(MediaList, KeysIgnoreCaseWidthAndSpacesAndEmptyTextsShareTheEmptyKey) {
  CMediaList list;
  // Six texts give three keys: the first three normalise to the same full-width ABC, the two empty
  // ones share the empty key, and xyz stands alone, so the tables hold 3, 2 and 1 references.
  const char* artists[] = {"abc", "A B C", "\x82\x81\x82\x82\x82\x83", "", "", "xyz"};  // ａｂｃ
  for (const char* artist : artists) {
    CMediaItem item = MakeItem(1);
    SetText(&item, CMediaList::kArtistKey, artist);
    list.items.AddTail(item);
  }
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  const KeyMap& map = list.keyMaps[CMediaList::kArtistKey];
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"", "\x82\x60\x82\x61\x82\x62", "\x82\x77\x82\x78\x82\x79"}));
  EXPECT_EQ(map.find("")->second.GetCount(), 2u);
  EXPECT_EQ(map.find("\x82\x60\x82\x61\x82\x62")->second.GetCount(), 3u);
}

TEST(MediaList, EachMapIndexesItsOwnField) {
  CMediaList list;
  CMediaItem item = MakeItem(1);
  // A different text for each field, indexed by key number, so a map built from a neighbouring
  // field would show the wrong key.
  const char* texts[] = {"t", "al", "ar", "co", "fo", "ge", "fi"};
  for (int k = 0; k < CMediaList::kKeyMapCount; ++k) SetText(&item, k, texts[k]);
  list.items.AddTail(item);
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  for (int k = 0; k < CMediaList::kKeyMapCount; ++k) {
    char key[CMediaList::kKeySize];
    // The expected key comes from the converter itself, so this test is about which field feeds
    // which map and not about the conversion rules.
    CStringTool::Convert(key, texts[k], sizeof key, CStringTool::kFullWidth);
    EXPECT_EQ(Keys(list.keyMaps[k]), std::vector<std::string>{key}) << k;
  }
}

TEST(MediaList, LongFileNamesStillGiveAKeyThatFits) {
  CMediaList list;
  CMediaItem item = MakeItem(1);
  // At two bytes for each full-width letter, 259 letters would need 518 bytes. The key must also
  // leave room for a terminating zero, hence the strict less-than below.
  SetText(&item, CMediaList::kFileNameKey, std::string(259, 'a'));
  list.items.AddTail(item);
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  const std::string_view key = list.keyMaps[CMediaList::kFileNameKey].begin()->first;
  EXPECT_LT(key.size(), CMediaList::kKeySize);
  EXPECT_EQ(key.size() % 2, 0u);  // whole full-width characters only
}

TEST(MediaList, ALargeListIndexesEveryItemOnceInListOrder) {
  // Large enough for the maps to be built side by side; built twice over
  // the items at once, then fed the items one by one as a scan does.
  CMediaList list;
  const int count = 5000;
  for (int i = 0; i < count; ++i) {
    CMediaItem item = MakeItem(i);
    // Ten neighbours share an album: items 0 to 9 give "Album 0", items 4990 to 4999 give "Album
    // 499", 500 keys in all.
    SetText(&item, CMediaList::kAlbumKey, "Album " + std::to_string(i / 10));
    // Two items in three have no comment and land under the empty key. The others take c0 to c6,
    // which makes eight keys; item 9 gives "c2", item 10 gives an empty text.
    SetText(&item, CMediaList::kCommentKey, i % 3 ? "" : "c" + std::to_string(i % 7));
    list.items.AddTail(item);
  }
  for (int round = 0; round < 3; ++round) {
    if (round < 2) {
      // The second build has to replace the first. If it appended, refs would come to 10000
      // instead of 5000.
      ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
    } else {
      // Creating the feed already empties the maps of the previous round, which is checked before
      // the first Add.
      CMediaList::KeyFeed feed(list);
      for (int k = 0; k < CMediaList::kKeyMapCount; ++k) ASSERT_TRUE(list.keyMaps[k].empty());
      for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at) feed.Add(at);
      ASSERT_EQ(feed.Finish(), kResultOk);
    }
    for (int k = 0; k < CMediaList::kKeyMapCount; ++k) {
      std::size_t refs = 0;
      for (const auto& entry : list.keyMaps[k]) {
        const CRefTable& table = entry.second;
        refs += table.GetCount();
        char key[CMediaList::kKeySize];
        for (std::size_t i = 0; i < table.GetCount(); ++i) {
          std::size_t size = 0;
          const char* field = CMediaList::KeyText(table[i].position->record, k, &size);
          // Works out the key again from the item's own field, so a reference filed in the wrong
          // table is caught.
          CStringTool::Convert(key, std::string(FieldText(field, size)).c_str(), sizeof key, CStringTool::kFullWidth);
          ASSERT_EQ(entry.first, key) << k;
          ASSERT_EQ(table[i].itemId, table[i].position->record.itemId);
          // List order: item ids grow along the list.
          if (i > 0) {
            ASSERT_LT(table[i - 1].itemId.data1, table[i].itemId.data1);
          }
        }
      }
      // Together with the checks above this proves each item is there exactly once: strict order
      // rules out a repeat within a table, the key match rules out a second table, and the sum
      // rules out a gap.
      EXPECT_EQ(refs, static_cast<std::size_t>(count)) << k;
      // Every key finds its own entry, and a key no item gives finds none.
      for (const auto& entry : list.keyMaps[k]) ASSERT_EQ(list.keyMaps[k].find(entry.first), &entry) << k;
      EXPECT_EQ(list.keyMaps[k].find("no such key"), list.keyMaps[k].end()) << k;
      // The array of keys holds the map's entries, in the map's order.
      const std::vector<CMediaList::KeyEntry>& keys = list.Keys(k);
      ASSERT_EQ(keys.size(), list.keyMaps[k].size()) << k;
      std::size_t n = 0;
      for (const auto& entry : list.keyMaps[k]) {
        EXPECT_EQ(keys[n].key, entry.first);
        // Compares addresses: the array points at the tables inside the map and holds no copies,
        // so its entries are good only as long as the map's.
        EXPECT_EQ(keys[n].table, &entry.second);
        ++n;
      }
    }
  }
  EXPECT_EQ(list.keyMaps[CMediaList::kAlbumKey].size(), 500u);
  EXPECT_EQ(list.keyMaps[CMediaList::kTitleKey].size(), static_cast<std::size_t>(count));
  EXPECT_EQ(list.keyMaps[CMediaList::kCommentKey].size(), 8u);
  list.ClearKeyMaps();
  // The key arrays must be emptied with the maps, or their entries would point at tables that are
  // gone.
  for (int k = 0; k < CMediaList::kKeyMapCount; ++k) EXPECT_TRUE(list.Keys(k).empty());
}

TEST(MediaList, AKeyFeedWithoutItemsOrLeftUnfinishedLeavesNoMaps) {
  CMediaList list;
  list.items.AddTail(MakeItem(1));
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  {
    // The maps are full from the build above, so this shows that a feed drops them even when no
    // item is added. Finish then gives the same result as a build over an empty list.
    CMediaList::KeyFeed feed(list);
    EXPECT_EQ(feed.Finish(), kKeyMapsNoItems);
  }
  for (const KeyMap& map : list.keyMaps) EXPECT_TRUE(map.empty());
  {
    // A job cancelled halfway drops its feed.
    CMediaList::KeyFeed feed(list);
    feed.Add(list.items.GetHeadPosition());
  }
  for (const KeyMap& map : list.keyMaps) EXPECT_TRUE(map.empty());
  // A feed left unfinished must not get in the way of the next one, nor leave its item behind: one
  // item gives one key in each map.
  CMediaList::KeyFeed feed(list);
  feed.Add(list.items.GetHeadPosition());
  ASSERT_EQ(feed.Finish(), kResultOk);
  for (const KeyMap& map : list.keyMaps) ASSERT_EQ(map.size(), 1u);
}

TEST(MediaList, CopyFromGivesKeyMapsOverItsOwnItems) {
  CMediaList original;
  for (int i = 0; i < 3; ++i) original.items.AddTail(MakeItem(i));
  original.errorLog.Add(1, "f", "m");
  ASSERT_EQ(original.BuildKeyMaps(), kResultOk);

  CMediaList copy;
  // The target starts with an item and a log entry of its own, so CopyFrom must replace and not
  // append: three items and one entry with code 1 remain.
  copy.items.AddTail(MakeItem(9));
  copy.errorLog.Add(2, "g", "n");
  ASSERT_EQ(copy.CopyFrom(original), kResultOk);
  EXPECT_EQ(copy.items.GetCount(), 3u);
  ASSERT_EQ(copy.errorLog.entries().size(), 1u);
  EXPECT_EQ(copy.errorLog.entries()[0].code, 1);
  for (const KeyMap& map : copy.keyMaps) {
    for (const auto& entry : map) {
      for (const ItemRef& ref : entry.second) {
        EXPECT_EQ(ref.list, &copy);
        // Looking the position up through the copy's items must reach the very object the position
        // refers to.
        EXPECT_EQ(&copy.items.GetAt(ref.position), &*ref.position);
      }
    }
  }
  // Positions into the original stay good while the copy changes.
  const ItemRef first = *original.keyMaps[CMediaList::kTitleKey].begin()->second.begin();
  // Keeps the title in a string of its own, to compare with the original's record after the copy
  // has been cleared.
  const std::string title = first.position->record.title;
  EXPECT_EQ(first.list, &original);
  copy.Clear();
  EXPECT_EQ(original.items.GetAt(first.position).record.title, title);

  CMediaList empty;
  // Copying a list without items passes on the result of building maps over nothing.
  EXPECT_EQ(copy.CopyFrom(empty), kKeyMapsNoItems);
}

// The maps' tables live in the maps' memory: a copy of one taken by a caller
// must stay whole when the maps are cleared or built again.
TEST(MediaList, ACopyOfAKeyMapTableOutlivesTheMaps) {
  CMediaList list;
  for (int i = 0; i < 3; ++i) {
    CMediaItem item = MakeItem(i);
    SetText(&item, CMediaList::kGenreNameKey, "Jazz");
    list.items.AddTail(item);
  }
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  const KeyMap& genres = list.keyMaps[CMediaList::kGenreNameKey];
  ASSERT_EQ(genres.size(), 1u);
  CRefTable copy = genres.begin()->second;
  CRefTable assigned;
  // Copy construction and Assign are separate ways of taking a table, so both are put through the
  // same rebuild and clear.
  assigned.Assign(genres.begin()->second);
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  list.ClearKeyMaps();
  for (const CRefTable* table : {&copy, &assigned}) {
    ASSERT_EQ(table->GetCount(), 3u);
    ItemPosition at = list.items.GetHeadPosition();
    for (const ItemRef& ref : *table) {
      EXPECT_EQ(ref.position, at);
      EXPECT_EQ(ref.itemId, at->record.itemId);
      ++at;
    }
  }
  // The detached table can still grow after the maps are gone, here with one of its own elements.
  copy.AddTail(copy[0]);
  EXPECT_EQ(copy.GetCount(), 4u);
}

TEST(MediaList, ClearEmptiesMapsItemsAndLog) {
  CMediaList list;
  list.items.AddTail(MakeItem(1));
  list.errorLog.Add(1, "f", "m");
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  list.Clear();
  EXPECT_EQ(list.items.GetCount(), 0u);
  EXPECT_TRUE(list.errorLog.entries().empty());
  for (const KeyMap& map : list.keyMaps) EXPECT_TRUE(map.empty());
  // Clear must also leave the list's job idle and its result at kResultOk.
  EXPECT_FALSE(JobOf(list).worker.IsBusy());
  EXPECT_EQ(JobOf(list).result, kResultOk);
}

}  // namespace
