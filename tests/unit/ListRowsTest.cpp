/*
 * Checks the rows of a list view: how they are taken from a table of references, sorted, captured,
 * inserted and removed, and how a history of earlier row sets moves back and forward. Fill puts
 * items into the fixture's list and then references to them into its table, and the tests hand
 * that table to CListRows or CListHistory. References and rows point at items inside the list, so
 * the list must stay in place while they are read. Titles numbered in filling order let a test
 * state an expected order as one short text.
 */
#include "listview/ListRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "listview/ListColumns.h"
#include "listview/ListSort.h"
#include "support/ListFixtures.h"

namespace {

class ListRowsTest : public ::testing::Test {
 protected:
  // Items titled 1, 2, ... with these albums, equal in every other key but
  // the title, in that order.
  void Fill(const std::vector<const char*>& albums) {
    int seed = 0;
    for (const char* album : albums) {
      CMediaItem item = fixtures::MakeItem(seed++);
      CopyText(item.record.album, sizeof item.record.album, album);
      item.record.trackNumber = 1;
      CopyText(item.record.artist, sizeof item.record.artist, "x");
      CopyText(item.record.fileName, sizeof item.record.fileName, "f");
      // MakeItem took the old value of seed, so the first item has seed 0 and title 1.
      CopyText(item.record.title, sizeof item.record.title, std::to_string(seed));
      list.items.AddTail(item);
    }
    // Set before ReferToAll, since the references made there carry the list's identifier: tests
    // look for 0x77 in captured rows and history entries.
    list.items.header.listId.data1 = 0x77;
    list.ReferToAll(&table);
  }
  // A blank follows the last title too, so expected texts end in one.
  std::string Titles(const CListRows& rows) {
    std::string titles;
    for (std::size_t i = 0; i < rows.size(); ++i) titles += std::string(rows[i].Item().record.title) + " ";
    return titles;
  }

  CMediaList list;
  CRefTable table;
};

TEST_F(ListRowsTest, RowsFollowTheTableAndSkipUnresolvedReferences) {
  Fill({"b", "a", "c"});
  ItemRef loose;  // a loaded reference not yet resolved
  // The table becomes 1, loose, 2, 3, so index 2 is the item titled 2. With the loose reference
  // skipped, its mark has to turn up at row 1.
  table.InsertBefore(1, loose);
  table[2].selected = 1;
  CListRows rows;
  rows.Assign(table);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Titles(rows), "1 2 3 ");
  EXPECT_FALSE(rows[0].selected);
  EXPECT_TRUE(rows[1].selected);
}

TEST_F(ListRowsTest, SortIsStableAndCarriesTheMarks) {
  Fill({"b", "a", "b", "a", "B"});
  CListRows rows;
  rows.Assign(table);
  rows[2].selected = true;
  rows[4].focused = true;
  // Capitals sort before small letters: B (5) leads, then the a rows 2 and 4, then the b rows 1
  // and 3, each pair in its filled order. The focused row moves from index 4 to 0, the selected
  // one from 2 to 4.
  rows.Sort(ColumnType::kAlbum, false);
  EXPECT_EQ(Titles(rows), "5 2 4 1 3 ");
  // Equal in the one key of the file name sort: the order stays.
  rows.Sort(ColumnType::kFileName, false);
  EXPECT_EQ(Titles(rows), "5 2 4 1 3 ");
  EXPECT_TRUE(rows[0].focused);
  EXPECT_TRUE(rows[4].selected);
  EXPECT_FALSE(rows[3].selected);
}

TEST_F(ListRowsTest, PlayableFirstPutsMissingItemsLast) {
  Fill({"A", "Z"});
  // Album A would come first by its key, so the flag alone can move this item behind Z.
  list.items.GetHeadPosition()->record.flags |= ItemFlag::kMissing;
  CListRows rows;
  rows.Assign(table);
  rows.Sort(ColumnType::kAlbum, true);
  EXPECT_EQ(Titles(rows), "2 1 ");
  rows.Sort(ColumnType::kAlbum, false);
  EXPECT_EQ(Titles(rows), "1 2 ");
}

TEST_F(ListRowsTest, SortOfManyRowsMatchesTheComparison) {
  std::vector<std::string> albums;
  // The factor shares no divisor with 97, so the numbers run through all 97 values in mixed order
  // before they repeat, and 500 rows hold each album five or six times.
  for (int i = 0; i < 500; ++i) albums.push_back(std::string("\x95\x5C") + std::to_string((i * 7919) % 97));
  std::vector<const char*> texts;
  // Pointers are taken once albums is complete, because a push_back that reallocates would leave
  // earlier ones dangling.
  for (const std::string& album : albums) texts.push_back(album.c_str());
  Fill(texts);
  CListRows rows;
  rows.Assign(table);
  rows.Sort(ColumnType::kAlbum, false);
  for (std::size_t i = 1; i < rows.size(); ++i)
    ASSERT_LE(CompareItems(rows[i - 1].Item().record, rows[i].Item().record, ColumnType::kAlbum, false), 0) << i;
}

// Enough rows for their keys to be made and sorted in parts side by side:
// the parts' merges keep the order of equal rows (stable as one sort), the
// playable ones first where asked, and the rows' marks go with them.
TEST_F(ListRowsTest, ASortInPartsIsTheStableSortOfTheWhole) {
  // 26 file names among 30,000 rows, and the file name sort has no other
  // key: nearly every row has equals.
  Fill(std::vector<const char*>(30000, "album"));
  int n = 0;
  for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at, ++n) {
    // Two prefixes times 13 numbers make the 26 names, about 1,150 rows each. The largest product,
    // 29,999 * 7919, is about 238 million and fits a 32-bit int.
    const std::string name = std::string(n % 2 ? "\x82\x60" : "a") + std::to_string((n * 7919) % 13);
    CopyText(at->record.fileName, sizeof at->record.fileName, name);
    if (n % 5 == 0) at->record.flags |= ItemFlag::kMissing;
  }
  for (const bool playableFirst : {false, true}) {
    CListRows rows;
    rows.Assign(table);
    for (std::size_t i = 0; i < rows.size(); i += 3) rows[i].selected = true;
    // Copied after the marks are set and before the sort, so the marks travel with the rows here
    // as well.
    std::vector<ListRow> expected(rows.begin(), rows.end());
    std::stable_sort(expected.begin(), expected.end(), [&](const ListRow& a, const ListRow& b) {
      return CompareItems(a.Item().record, b.Item().record, ColumnType::kFileName, playableFirst) < 0;
    });
    rows.Sort(ColumnType::kFileName, playableFirst);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The position tells apart items of the same file name; comparing names would miss two equal
      // rows that changed places.
      ASSERT_EQ(rows[i].position, expected[i].position) << i << (playableFirst ? " playable first" : "");
      ASSERT_EQ(rows[i].selected, expected[i].selected) << i;
    }
  }
}

// What the history keeps of shown rows: their places in the rows' order,
// the same as of their capture, and a list that goes leaves them.
TEST_F(ListRowsTest, HistoryOfShownRowsKeepsTheirOrder) {
  Fill({"b", "c", "a"});
  CListRows rows;
  rows.Assign(table);
  // The rows become 3 1 2 while the table stays 1 2 3, so an entry kept in table order would fail
  // below.
  rows.Sort(ColumnType::kAlbum, false);
  CListHistory history;
  history.Add(rows);
  CRefTable captured, current;
  rows.Capture(&captured);
  ASSERT_TRUE(history.Current(&current));
  ASSERT_EQ(current.GetCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(current[i].position, captured[i].position) << i;
    EXPECT_EQ(current[i].list, &list) << i;
  }
  CMediaList other;
  other.items.AddTail(fixtures::MakeItem(9));
  CRefTable more;
  other.ReferToAll(&more);
  history.Add(more);
  history.DropList(&list);
  EXPECT_EQ(history.size(), 1u) << "the entry of its rows alone goes with the list";
}

TEST_F(ListRowsTest, CaptureGivesReferencesWithTheSelectedMarks) {
  Fill({"a", "b"});
  CListRows rows;
  rows.Assign(table);
  rows[1].selected = true;
  CRefTable captured;
  // Capture has to replace what the table held: with this reference kept, the count would be 3.
  captured.AddTail(ItemRef());
  rows.Capture(&captured);
  ASSERT_EQ(captured.GetCount(), 2u);
  EXPECT_EQ(captured[0].list, &list);
  EXPECT_EQ(captured[0].itemId, table[0].itemId);
  EXPECT_EQ(captured[0].listId.data1, 0x77u);
  EXPECT_EQ(captured[0].selected, 0);
  EXPECT_EQ(captured[1].selected, 1);
}

TEST_F(ListRowsTest, InsertPutsRowsAtAnIndex) {
  Fill({"a", "b", "c"});
  CListRows rows;
  rows.Assign(table);
  CRefTable two;
  two.AddTail(table[2]);
  two.AddTail(table[2]);
  EXPECT_EQ(rows.Insert(1, two), 2u);
  EXPECT_EQ(Titles(rows), "1 3 3 2 3 ");
  // An index past the five rows is accepted, and both rows are still added.
  EXPECT_EQ(rows.Insert(99, two), 2u);
  EXPECT_EQ(rows.size(), 7u);
}

TEST_F(ListRowsTest, HistoryBackAfterThreeShowsTheSecondAndAFourthDropsTheThird) {
  Fill({"a", "b", "c", "d"});
  auto one = [&](std::size_t i) {
    CRefTable single;
    single.AddTail(table[i]);
    return single;
  };
  auto title = [](const CRefTable& shown) { return std::string(shown[0].position->record.title); };
  CListHistory history;
  CRefTable shown;
  EXPECT_FALSE(history.Current(&shown));
  EXPECT_FALSE(history.CanGoBack());
  for (std::size_t i = 0; i < 3; ++i) history.Add(one(i));
  ASSERT_TRUE(history.CanGoBack());
  EXPECT_FALSE(history.CanGoForward());
  ASSERT_TRUE(history.Back(&shown));
  EXPECT_EQ(title(shown), "2");
  EXPECT_TRUE(history.CanGoForward());
  // The second entry is current here, so the third gives way to the new one: the entries are 1, 2,
  // 4 and the size stays 3.
  history.Add(one(3));
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.size(), 3u);
  ASSERT_TRUE(history.Back(&shown));
  EXPECT_EQ(title(shown), "2");
  ASSERT_TRUE(history.Forward(&shown));
  EXPECT_EQ(title(shown), "4");
  // A Forward that fails leaves the caller's table alone, so shown still holds 4.
  EXPECT_FALSE(history.Forward(&shown));
  EXPECT_EQ(title(shown), "4");
  history.Clear();
  EXPECT_EQ(history.size(), 0u);
  EXPECT_FALSE(history.Back(&shown));
}

TEST_F(ListRowsTest, HistoryEntriesAreCopiesInTableOrderOfResolvedReferences) {
  Fill({"b", "a"});
  CListHistory history;
  CRefTable given = table;
  given.AddTail(ItemRef());  // names no loaded item
  history.Add(given);
  given.RemoveAll();
  CRefTable shown;
  ASSERT_TRUE(history.Current(&shown));
  ASSERT_EQ(shown.GetCount(), 2u);
  EXPECT_EQ(shown[0].itemId, table[0].itemId);
  EXPECT_EQ(shown[1].itemId, table[1].itemId);
  EXPECT_EQ(shown[1].list, &list);
  EXPECT_EQ(shown[1].listId.data1, 0x77u);
}

TEST_F(ListRowsTest, RemoveTakesRowsByIndexAndRemoveListByListIdentifier) {
  Fill({"a", "b", "c", "d", "e"});
  CMediaList other;
  CMediaItem item = fixtures::MakeItem(9);
  CopyText(item.record.title, sizeof item.record.title, "x");
  other.items.AddTail(item);
  other.items.header.listId.data1 = 0x78;
  // Appends to the table, so x becomes row 5 behind the five rows of the first list.
  other.ReferToAll(&table);
  CListRows rows;
  rows.Assign(table);
  // The indexes all mean places before the call: rows 1, 3 and x go. Taken one after another,
  // index 2 would hit title 4 once row 0 was gone.
  rows.Remove({0, 2, 5});
  EXPECT_EQ(Titles(rows), "2 4 5 ");
  rows.Assign(table);
  rows.Remove({});
  EXPECT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows.RemoveList(list.items.header.listId), 5u);
  EXPECT_EQ(Titles(rows), "x ");
  EXPECT_EQ(rows.RemoveList(list.items.header.listId), 0u);
}

TEST_F(ListRowsTest, HistoryDropListLeavesOutItsPlacesAndTheEntriesOfItAlone) {
  Fill({"a", "b"});
  CMediaList other;
  other.items.AddTail(fixtures::MakeItem(7));
  CRefTable mine = table, theirs, mixed = table;
  other.ReferToAll(&theirs);
  mixed.Append(theirs);
  auto titles = [](const CRefTable& shown) {
    std::string text;
    for (const ItemRef& ref : shown) text += std::string(ref.position->record.title) + " ";
    return text;
  };
  struct Case {
    std::vector<const CRefTable*> entries;
    int back;  // steps back before the drop
    std::size_t size;
    std::string current;
    bool canGoBack, canGoForward;
  };
  const CRefTable empty;
  // In the first case mixed is current and keeps its rows 1 and 2, while theirs goes. In the last,
  // theirs is current with no entry after it, so the empty entry before it becomes current.
  const Case cases[] = {
      {{&mine, &theirs, &mixed}, 0, 2, "1 2 ", true, false},
      {{&mine, &theirs, &mixed}, 1, 2, "1 2 ", true, false},  // the current entry goes: the next one takes its place
      {{&theirs, &mine}, 1, 1, "1 2 ", false, false},
      {{&theirs}, 0, 0, "", false, false},
      {{&empty, &theirs}, 0, 1, "", false, false},  // an entry empty already stays
  };
  for (const Case& c : cases) {
    CListHistory history;
    for (const CRefTable* entry : c.entries) history.Add(*entry);
    CRefTable shown;
    for (int i = 0; i < c.back; ++i) history.Back(&shown);
    history.DropList(&other);
    EXPECT_EQ(history.size(), c.size) << c.entries.size() << c.back;
    // Clears what the Back calls left, so the text compared below comes from Current alone.
    shown.RemoveAll();
    history.Current(&shown);
    EXPECT_EQ(titles(shown), c.current) << c.entries.size() << c.back;
    EXPECT_EQ(history.CanGoBack(), c.canGoBack) << c.entries.size() << c.back;
    EXPECT_EQ(history.CanGoForward(), c.canGoForward) << c.entries.size() << c.back;
    for (const ItemRef& ref : shown) EXPECT_NE(ref.list, &other);
  }
}

}  // namespace
