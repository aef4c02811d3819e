/*
 * Checks the search that collects, from every list of a collection, the items whose key equals the
 * key of a given text. Fill builds the lists with known albums and artists, FindSameKey adds its
 * matches to a table, and Titles turns that table into a string, so one comparison covers both
 * which items were found and in what order.
 */
#include "listview/SameKeySearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextField.h"
#include "support/ListFixtures.h"

namespace {

// Two lists whose items carry these albums; the titles say list and place.
void Fill(CMediaListCollection* collection, const std::vector<std::vector<const char*>>& albums) {
  // Runs on across the lists, so each item is made from a different number.
  int seed = 0;
  for (std::size_t l = 0; l < albums.size(); ++l) {
    CMediaList list;
    list.items.header.listId.data1 = 0x100 + static_cast<std::uint32_t>(l);
    for (std::size_t i = 0; i < albums[l].size(); ++i) {
      CMediaItem item = fixtures::MakeItem(seed++);
      CopyText(item.record.album, sizeof item.record.album, albums[l][i]);
      CopyText(item.record.artist, sizeof item.record.artist, albums[l][i]);
      CopyText(item.record.title, sizeof item.record.title, std::to_string(l) + "." + std::to_string(i));
      list.items.AddTail(item);
    }
    collection->AddCopy(list);
  }
}

std::string Titles(const CRefTable& table) {
  std::string titles;
  for (const ItemRef& ref : table) titles += std::string(ref.position->record.title) + " ";
  return titles;
}

TEST(SameKeySearch, FindsTheItemsWhoseKeyEqualsTheTextsKey) {
  CMediaListCollection collection;
  Fill(&collection, {{"Blue", "Blue Train", "ｂｌｕｅ", "Kind of Blue"}, {"Blue Train", "BLUE", ""}});
  struct Case {
    int key;
    const char* text;
    std::string titles;
  };
  // A match needs the whole key: Blu does not find Blue. An empty text finds nothing although item
  // 1.2 has an empty album, and kKeyMapCount names no key.
  const Case cases[] = {
      {CMediaList::kAlbumKey, "Blue", "0.0 0.2 1.1 "},  // width and case fold as the key maps fold them
      {CMediaList::kAlbumKey, "Blue Train", "0.1 1.0 "},
      {CMediaList::kArtistKey, "Kind of Blue", "0.3 "},
      {CMediaList::kAlbumKey, "Blu", ""},
      {CMediaList::kAlbumKey, "", ""},
      {CMediaList::kTitleKey, "0.1", "0.1 "},
      {CMediaList::kKeyMapCount, "Blue", ""},
  };
  for (const Case& c : cases) {
    CRefTable found;
    EXPECT_EQ(FindSameKey(collection, c.key, c.text, &found), !c.titles.empty()) << c.text;
    EXPECT_EQ(Titles(found), c.titles) << c.text;
  }
}

}  // namespace
