// The favourites search over the collection's lists and the request the
// settings make.
#include "references/Favourites.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "support/ListFixtures.h"

namespace {

// A fixed time in seconds in place of the clock, so the window limits can be checked to the
// second.
constexpr std::int64_t kNow = 1800000000;
constexpr std::int64_t kHour = 3600;

struct Play {
  std::uint32_t count;
  std::int64_t lastPlayed;
};

class FavouritesTest : public ::testing::Test {
 protected:
  // A list of the collection with one item per play, titled "Title N" in
  // the order they are added over all lists.
  CMediaList* AddList(const std::vector<Play>& plays) {
    CMediaList list;
    // List ids count from 1, so references into different lists can be told apart by listId.
    list.items.header.listId.data1 = static_cast<std::uint32_t>(collection_.lists().size() + 1);
    for (const Play& play : plays) {
      // The seed runs on over all lists: after a first list of four items, the second list starts
      // with "Title 4".
      CMediaItem item = fixtures::MakeItem(seed_++);
      item.record.playCount = play.count;
      item.record.lastPlayed = play.lastPlayed;
      list.items.AddTail(item);
    }
    // The collection keeps a copy. The pointer returned is to that copy, and it is the one that
    // references found later point to.
    return collection_.AddCopy(list);
  }

  std::vector<std::string> Find(std::int32_t limit, std::int64_t from = 0, std::int64_t to = 0) {
    FavouritesRequest request;
    request.limit = limit;
    request.from = from;
    request.to = to;
    std::vector<std::string> titles;
    // The search returns the collection's own favourites table, which the next search overwrites,
    // so the titles are copied out here.
    for (const ItemRef& ref : FindFavourites(collection_, request))
      titles.emplace_back(FieldText(ref.position->record.title, sizeof ref.position->record.title));
    return titles;
  }

  CMediaListCollection collection_;
  int seed_ = 0;
};

using Titles = std::vector<std::string>;

TEST_F(FavouritesTest, MostPlayedFirstEqualCountsInTheOrderMetCutToTheLimit) {
  AddList({{5, kNow}, {9, kNow}, {5, kNow}, {2, kNow}});
  // Title 1 leads with 9 plays, titles 0 and 2 tie at 5 and keep their order, and title 3 with 2
  // plays falls to the limit.
  EXPECT_EQ(Find(3), (Titles{"Title 1", "Title 0", "Title 2"}));
  // Ties across lists keep the collection's order too.
  AddList({{9, kNow}, {0, kNow}, {5, kNow}});
  // The second list adds titles 4, 5 and 6. The order is 9 plays (1, 4), 5 plays (0, 2, 6), 2
  // plays (3); title 5 has no plays.
  EXPECT_EQ(Find(10), (Titles{"Title 1", "Title 4", "Title 0", "Title 2", "Title 6", "Title 3"}))
      << "all played items, the unplayed one left out";
}

TEST_F(FavouritesTest, ManyTiesKeepTheirOrderAcrossTheCut) {
  // 60 items in two lists, played 1, 2, 3, 1, 2, 3, ... times: the 20 played
  // three times, then the first 10 of the 20 played twice.
  std::vector<Play> plays;
  for (std::uint32_t i = 0; i < 60; ++i) plays.push_back({i % 3 + 1, kNow});
  AddList({plays.begin(), plays.begin() + 30});
  // Splitting the items over two lists makes the ties run across the list boundary.
  AddList({plays.begin() + 30, plays.end()});
  Titles expected;
  // The items played twice are 1, 4, ... 28 in the first list and 31 onwards in the second. The
  // limit leaves room for ten, so just those of the first list are expected.
  for (std::uint32_t count : {3u, 2u})
    for (int i = 0; i < 60 && expected.size() < 30; ++i)
      if (plays[i].count == count) expected.push_back("Title " + std::to_string(i));
  EXPECT_EQ(Find(30), expected);
}

TEST_F(FavouritesTest, TheReferencesNameTheirItemsAndLists) {
  // The unplayed item comes first, so the one found is at the second position and not simply at
  // the head.
  CMediaList* list = AddList({{0, 0}, {3, kNow}});
  collection_.favourites.AddTail(ItemRef{});  // a previous result is replaced
  const CRefTable& found = FindFavourites(collection_, FavouritesRequest{5, 0, 0});
  ASSERT_EQ(&found, &collection_.favourites);
  ASSERT_EQ(found.GetCount(), 1u);
  EXPECT_EQ(found[0].list, list);
  EXPECT_EQ(found[0].position, std::next(list->items.GetHeadPosition()));
  EXPECT_EQ(found[0].itemId, found[0].position->record.itemId);
  EXPECT_EQ(found[0].listId, list->items.header.listId);
  EXPECT_EQ(found[0].selected, 0);
}

TEST_F(FavouritesTest, NothingWhenNothingWasPlayedOrTheLimitIsZero) {
  // A play count of 0 rules an item out even when it has a recent lastPlayed.
  AddList({{0, kNow}, {0, 0}});
  EXPECT_TRUE(Find(10).empty());
  AddList({{4, kNow}});
  EXPECT_TRUE(Find(0).empty());
  // The first two items used up seeds 0 and 1, so the only played one is title 2.
  EXPECT_EQ(Find(1), Titles{"Title 2"});
  // The options page edits the count unsigned: 0xFFFFFFFF keeps everything.
  EXPECT_EQ(Find(-1), Titles{"Title 2"});
}

TEST_F(FavouritesTest, TheWindowIncludesBothEnds) {
  // The items lie one second before the window, on its start, on its end, one second after it, and
  // at time 0. Only titles 1 and 2 are inside.
  AddList({{1, kNow - 48 * kHour - 1}, {1, kNow - 48 * kHour}, {1, kNow}, {1, kNow + 1}, {1, 0}});
  EXPECT_EQ(Find(10, kNow - 48 * kHour, kNow), (Titles{"Title 1", "Title 2"}));
  EXPECT_EQ(Find(10).size(), 5u) << "0 to 0 is no window";
}

TEST_F(FavouritesTest, AfterAListsCountersAreResetNoneOfItsItemsIsFound) {
  // The pointer is used again after another list is added, so adding one must not move the lists
  // already there.
  CMediaList* first = AddList({{3, kNow}, {1, kNow}});
  AddList({{2, kNow}});
  first->items.ResetPlayData();
  EXPECT_EQ(Find(10), Titles{"Title 2"});
}

TEST_F(FavouritesTest, ARemovableListsItemsAreReadWithTheDriveTheyAreInNow) {
  CMediaList* list = AddList({{1, kNow}});
  list->items.header.listFlags |= ListFlag::kRemovable;
  // The drive letter belongs to the list, and after the search the item's path must start with it.
  list->items.driveLetter = 'E';
  const CRefTable& found = FindFavourites(collection_, FavouritesRequest{1, 0, 0});
  ASSERT_EQ(found.GetCount(), 1u);
  EXPECT_EQ(found[0].position->record.fullPath[0], 'E');
}

SystemDataRecord Settings(std::int32_t condition, std::int32_t days, std::int32_t weeks, std::int32_t months) {
  // Starts from the default settings and changes only what the request is made from. The count of
  // 7 is there to be found again as the limit.
  SystemDataRecord r = CSystemData().record;
  r.favouritesTimeCondition = condition;
  r.favouritesDays = days;
  r.favouritesWeeks = weeks;
  r.favouritesMonths = months;
  r.favouritesCount = 7;
  return r;
}

TEST(FavouritesRequest, TheWindowOfEachTimeCondition) {
  constexpr std::int64_t kDay = 86400;
  // Weeks count 7 days and months 30: 3 weeks give 21 days, 4 months 120. The 999 months are
  // 2589408000 seconds, more than a signed 32-bit number holds and more than kNow, so the start is
  // negative and needs 64-bit arithmetic. Conditions outside 1 to 3 give no window.
  const struct {
    std::int32_t condition, days, weeks, months;
    std::int64_t from, to;
  } cases[] = {
      {0, 2, 3, 4, 0, 0},
      {1, 2, 3, 4, kNow - 2 * kDay, kNow},
      {2, 2, 3, 4, kNow - 21 * kDay, kNow},   // the weeks', not the days'
      {3, 2, 3, 4, kNow - 120 * kDay, kNow},  // months of 30 days
      {3, 2, 3, 999, kNow - 29970 * kDay, kNow},
      {4, 2, 3, 4, 0, 0},
      {-1, 2, 3, 4, 0, 0},
  };
  for (const auto& c : cases) {
    const FavouritesRequest request = MakeFavouritesRequest(Settings(c.condition, c.days, c.weeks, c.months), kNow);
    EXPECT_EQ(request.from, c.from) << c.condition;
    EXPECT_EQ(request.to, c.to) << c.condition;
    EXPECT_EQ(request.limit, 7);
  }
}

TEST_F(FavouritesTest, TwoDaysFindsAnItemPlayed47HoursAgoButNotOne49HoursAgo) {
  // Two days back from kNow are 48 hours, between the two items. The three weeks used further down
  // take in both.
  AddList({{1, kNow - 49 * kHour}, {1, kNow - 47 * kHour}});
  const FavouritesRequest request = MakeFavouritesRequest(Settings(1, 2, 3, 4), kNow);
  EXPECT_EQ(Find(request.limit, request.from, request.to), Titles{"Title 1"});
  const FavouritesRequest weeks = MakeFavouritesRequest(Settings(2, 2, 3, 4), kNow);
  EXPECT_EQ(Find(weeks.limit, weeks.from, weeks.to), (Titles{"Title 0", "Title 1"}));
}

}  // namespace
