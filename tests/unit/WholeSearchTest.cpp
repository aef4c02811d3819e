// The key maps, the search, the same-key search and the groups over whole
// texts: folded as code page 932 texts are, accents dropped by the search
// only; code page 932 texts key and search as they always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StringTool.h"
#include "base/TextField.h"
#include "base/WholeFold.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "listview/SameKeySearch.h"
#include "platform/CodePage.h"
#include "support/ListFixtures.h"
#include "support/WholeNameFixtures.h"
#include "tree/GroupEntries.h"

namespace {

// One item as a scan makes it: every text set from its whole text (UTF-8),
// so that the texts code page 932 lacks are kept whole.
struct Texts {
  std::string title, artist, album, folder, file;
};

CMediaItem MakeWholeItem(int seed, const Texts& t) {
  CMediaItem item = fixtures::MakeItem(seed);
  item.SetWholeText(WholeField::kTitle, t.title);
  item.SetWholeText(WholeField::kArtist, t.artist);
  item.SetWholeText(WholeField::kAlbum, t.album);
  item.SetWholeText(WholeField::kFolderName, t.folder);
  item.SetWholeText(WholeField::kFileName, t.file);
  CopyText(item.record.comment, sizeof item.record.comment, "");
  CopyText(item.record.genreName, sizeof item.record.genreName, "");
  return item;
}

// The fixture library's songs, their albums named after the artist, a
// control name in plain Latin, and two Korean albums of the same length
// (the same fallback).
std::vector<Texts> Library() {
  std::vector<Texts> texts;
  for (const auto& songs : {wholenames::SevenSongs(), wholenames::MoreScripts()}) {
    for (const wholenames::Song& song : songs) {
      const std::size_t slash = song.file.find('/');
      const std::string folder = slash == std::string::npos ? "seven" : song.file.substr(0, slash);
      const std::string name = song.file.substr(slash == std::string::npos ? 0 : slash + 1);
      texts.push_back({song.title, song.artist, song.artist + " Album", folder, name.substr(0, name.size() - 4)});
    }
  }
  texts.push_back({"Bjork", "Plain Name", "Bjork", "plain", "Bjork"});
  texts.push_back({u8"봄날", "BTS", u8"날개", "k", "1"});
  texts.push_back({u8"밤편지", "IU", u8"봄비", "k", "2"});
  return texts;
}

void FillList(CMediaList* list, const std::vector<Texts>& texts) {
  list->items.header.listId.data1 = 0x28;
  for (std::size_t i = 0; i < texts.size(); ++i) list->items.AddTail(MakeWholeItem(static_cast<int>(i), texts[i]));
  ASSERT_EQ(list->BuildKeyMaps(), kResultOk);
}

std::string Titles(const CRefTable& table) {
  std::string titles;
  for (const ItemRef& ref : table) titles += ref.position->WholeText(WholeField::kTitle) + "|";
  return titles;
}

class WholeSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMediaList list;
    FillList(&list, Library());
    ASSERT_NE(collection_.AddCopy(list), nullptr);
  }

  std::string Search(int field, const std::string& utf8) {
    SearchRequest request;
    request.fieldIndex = field;
    request.wholeText = utf8;
    CRefTable found;
    const bool any = collection_.Search(request, &found);
    EXPECT_EQ(any, found.GetCount() > 0);
    return Titles(found);
  }

  CMediaListCollection collection_;
};

TEST_F(WholeSearchTest, AccentsFoldCaseWidthAndSpacesAsEverInEveryScript) {
  const int kTitle = CMediaList::kTitleKey, kArtist = CMediaList::kArtistKey, kAll = SearchRequest::kAllFields;
  const struct {
    int field;
    std::string text;
    std::string titles;
  } cases[] = {
      {kArtist, "bjork", u8"Jóga|"},    // the accent dropped
      {kArtist, u8"björk", u8"Jóga|"},  // the other way round
      {kArtist, u8"BJÖRK", u8"Jóga|"},  // letter case of a letter code page 932 lacks
      {kTitle, "bjork", "Bjork|"},      // the control name, a code page 932 key
      {kTitle, u8"björk", "Bjork|"},    // found by the fold code page 932 holds
      {kTitle, "cafe", u8"Café del Mar|"},
      {kAll, "cafe", u8"Café del Mar|Ame\u0301lie|"},  // the decomposed accent of Amélie's folder
      {kTitle, "amelie", u8"Ame\u0301lie|"},           // and of its title
      {kTitle, u8"Amélie", u8"Ame\u0301lie|"},         // a composed search text
      {kArtist, "sigur ros", u8"Hoppípolla|"},
      {kArtist, u8"ｓｉｇｕｒ　ｒｏｓ", u8"Hoppípolla|"},  // full width and an ideographic space
      {kTitle, u8"좋은", u8"좋은 날|"},                    // Hangul
      {kTitle, u8"좋은날", u8"좋은 날|"},                  // its space folds too
      {kArtist, u8"ヒカル", u8"光|"},                      // Japanese as ever
      {kArtist, u8"ﾋｶﾙ", u8"光|"},                         // half-width kana widen
      {kArtist, u8"ビカル", ""},                           // a sound mark is no accent
      {kTitle, u8"🎵", u8"smile 🎵|"},                       // an emoji
      {kArtist, u8"😀", u8"smile 🎵|"},
      {kArtist, u8"邓丽君", u8"月亮代表我的心|"},  // Chinese outside JIS
      {kTitle, u8"ζορμπας", u8"Ζορμπάς|"},         // Greek, case and tonos
      {kTitle, u8"іжак", u8"Їжак|"},               // Cyrillic, the diaeresis dropped
      {kTitle, "?", ""},                           // no fallback is searched
      {kAll, "nothing like it", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.field, c.text), c.titles) << c.field << " " << c.text;
}

TEST_F(WholeSearchTest, ACodePage932SearchTextFindsWholeTextsToo) {
  // The search box's text arrives as code page 932.
  SearchRequest request;
  request.fieldIndex = CMediaList::kArtistKey;
  CopyText(request.text, sizeof request.text, platform::Utf8ToCp932(u8"ＢＪＯＲＫ"));
  CRefTable found;
  // (The test macros spell their arguments in code page 932.)
  const std::string joga = u8"Jóga|", hikari = u8"光|";
  ASSERT_TRUE(collection_.Search(request, &found));
  EXPECT_EQ(Titles(found), joga);
  CopyText(request.text, sizeof request.text, platform::Utf8ToCp932(u8"宇多田"));
  ASSERT_TRUE(collection_.Search(request, &found));
  EXPECT_EQ(Titles(found), hikari);
}

TEST_F(WholeSearchTest, AllFieldsListAnItemOnce) {
  // "sigur ros" is in the artist, the album and the file name.
  const std::string hoppipolla = u8"Hoppípolla|";
  EXPECT_EQ(Search(SearchRequest::kAllFields, "SIGUR ROS"), hoppipolla);
  for (CMediaList& list : collection_.lists())
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at) EXPECT_EQ(at->searchMark, 0);
}

TEST(WholeKeys, CodePage932TextsKeepTheirKeysAndWholeKeysNeverMeetThem) {
  CMediaList list;
  CMediaItem plain = fixtures::MakeItem(1);
  CopyText(plain.record.album, sizeof plain.record.album, "Same Album");
  CMediaItem whole = MakeWholeItem(2, {u8"Jóga", "Same Album", "Same Album", "f", "x"});
  // A code page 932 text equal to the whole one's fallback.
  CMediaItem fallback = fixtures::MakeItem(3);
  CopyText(fallback.record.title, sizeof fallback.record.title, FieldText(whole.record.title, 128));
  CopyText(fallback.record.album, sizeof fallback.record.album, "SAME ALBUM");
  list.items.AddTail(plain);
  list.items.AddTail(whole);
  list.items.AddTail(fallback);
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  // "ＳＡＭＥＡＬＢＵＭ", the bytes it always had, for all three.
  const KeyMap& albums = list.keyMaps[CMediaList::kAlbumKey];
  ASSERT_EQ(albums.size(), 1u);
  EXPECT_EQ(albums.begin()->first, "\x82\x72\x82\x60\x82\x6C\x82\x64\x82\x60\x82\x6B\x82\x61\x82\x74\x82\x6C");
  EXPECT_EQ(albums.begin()->second.GetCount(), 3u);
  // The whole title keys apart from the fallback's text, behind a zero.
  const KeyMap& titles = list.keyMaps[CMediaList::kTitleKey];
  ASSERT_EQ(titles.size(), 3u);
  const std::string jogaKey = CMediaList::KeyOf(*std::next(list.items.GetHeadPosition()), CMediaList::kTitleKey);
  const std::string wholeKey = std::string(1, '\0') + u8"ＪÓＧＡ";
  EXPECT_EQ(jogaKey, wholeKey);
  ASSERT_NE(titles.find(jogaKey), titles.end());
  EXPECT_EQ(titles.find(jogaKey)->second.GetCount(), 1u);
  EXPECT_EQ(list.Keys(CMediaList::kTitleKey).size(), 2u);
  ASSERT_EQ(list.WholeKeys(CMediaList::kTitleKey).size(), 1u);
  EXPECT_EQ(list.WholeKeys(CMediaList::kTitleKey)[0].folded, u8"ＪＯＧＡ");
  // Every item's key is that of KeyOf; a code page 932 one as the string
  // tool gives it.
  for (int k = 0; k < CMediaList::kKeyMapCount; ++k)
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at) {
      const CMediaItem& item = *at;
      const std::string key = CMediaList::KeyOf(item, k);
      ASSERT_NE(list.keyMaps[k].find(key), list.keyMaps[k].end()) << k;
      if (!CMediaList::IsWholeKey(key)) {
        std::size_t size = 0;
        char expected[CMediaList::kKeySize];
        CStringTool::ConvertInSteps(expected, CMediaList::KeyText(item.record, k, &size), sizeof expected,
                                    CStringTool::kFullWidth);
        EXPECT_EQ(key, expected) << k;
      }
    }
  // A whole text whose fold code page 932 holds keys as that text.
  EXPECT_EQ(CMediaList::KeyOfWholeText(u8"Same\u00A0Album"), albums.begin()->first);
}

TEST(WholeKeys, FoldsOfTheKeyAndOfTheSearch) {
  const struct {
    std::string text, key, search;
  } cases[] = {
      {u8"Björk", u8"ＢＪÖＲＫ", u8"ＢＪＯＲＫ"},
      {u8"Cafe\u0301", u8"ＣＡＦÉ", u8"ＣＡＦＥ"},  // composed for the key
      {u8"Łódź Øyvind straße", u8"ŁÓＤŹØＹＶＩＮＤＳＴＲＡßＥ", u8"ＬＯＤＺＯＹＶＩＮＤＳＴＲＡＳＳＥ"},
      {u8"Sơn Tùng", u8"ＳƠＮＴÙＮＧ", u8"ＳＯＮＴＵＮＧ"},  // Vietnamese, two accents on a letter
      {u8"ς ά", u8"ΣΆ", u8"ΣΑ"},
      {u8"ｶﾞ 좋은 날", u8"ガ좋은날", u8"ガ좋은날"},
      {"\xFF", u8"\uFFFD", u8"\uFFFD"},  // not UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldWholeText(c.text, CStringTool::kFullWidth), c.key) << c.text;
    EXPECT_EQ(FoldWholeTextForSearch(c.text, CStringTool::kFullWidth), c.search) << c.text;
  }
}

TEST(WholeGroups, WholeNamesGroupApartByAccentAndSortBesideTheirBaseLetters) {
  CMediaList list;
  FillList(&list, {
                      {"1", "a", u8"날개", "f", "1"},
                      {"2", "a", u8"봄비", "f", "2"},
                      {"3", "a", u8"Café", "f", "3"},
                      {"4", "a", u8"CAFÉ", "f", "4"},        // letter case folds
                      {"5", "a", u8"Cafe\u0301", "f", "5"},  // so does a decomposed accent
                      {"6", "a", "Cafe", "f", "6"},          // the accent does not
                      {"7", "a", "Blur", "f", "7"},
                      {"8", "a", u8"夜の歌", "f", "8"},
                      {"9", "a", u8"날개", "f", "9"},
                  });
  const std::vector<GroupEntry> groups = BuildGroups(list, GROUP_ALBUM);
  std::vector<std::string> labels;
  std::vector<std::size_t> counts;
  for (const GroupEntry& group : groups) {
    labels.push_back(group.wholeLabel.empty() ? platform::Cp932ToUtf8(group.label) : std::string(group.wholeLabel));
    counts.push_back(group.table->GetCount());
  }
  const std::vector<std::string> sorted{"Blur", "Cafe", u8"Café", u8"夜の歌", u8"날개", u8"봄비"};
  EXPECT_EQ(labels, sorted);
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 3, 1, 2, 1}));
  // The Korean groups' code page 932 labels are one fallback.
  EXPECT_EQ(groups[4].label, groups[5].label);
}

TEST(WholeGroups, SameAlbumOfAWholeAlbumFindsItsItemsOnly) {
  CMediaListCollection collection;
  for (int l = 0; l < 2; ++l) {
    CMediaList list;
    list.items.header.listId.data1 = 0x300 + l;
    list.items.AddTail(MakeWholeItem(10 * l, {"A" + std::to_string(l), "x", u8"날개", "f", "1"}));
    list.items.AddTail(MakeWholeItem(10 * l + 1, {"B" + std::to_string(l), "x", u8"봄비", "f", "2"}));
    list.items.AddTail(MakeWholeItem(10 * l + 2, {"C" + std::to_string(l), "x", u8"Café", "f", "3"}));
    list.items.AddTail(MakeWholeItem(10 * l + 3, {"D" + std::to_string(l), "x", "Cafe", "f", "4"}));
    ASSERT_NE(collection.AddCopy(list), nullptr);
  }
  CMediaList& first = collection.lists().front();
  const struct {
    std::size_t item;
    std::string titles;
  } cases[] = {{0, "A0|A1|"}, {1, "B0|B1|"}, {2, "C0|C1|"}, {3, "D0|D1|"}};
  for (const auto& c : cases) {
    ItemPosition at = first.items.GetHeadPosition();
    std::advance(at, c.item);
    CRefTable found;
    EXPECT_TRUE(FindSameKey(collection, CMediaList::kAlbumKey, *at, &found));
    EXPECT_EQ(Titles(found), c.titles) << c.item;
  }
}

}  // namespace

// A typed text is cut to what the code page 932 limit held: a text code
// page 932 holds where its form is cut, any other never inside a character.
TEST(WholeTextPrefix, CutsAtTheCodePage932LimitOnACharacterBoundary) {
  struct Case {
    const char* text;
    std::size_t limit;
    const char* kept;
  };
  const Case cases[] = {
      {u8"Björk", 255, u8"Björk"}, {u8"Björk", 3, u8"Bj"},    {u8"Björk", 4, u8"Bjö"}, {u8"日本語", 5, u8"日本"},
      {u8"ｶﾞｷﾞ", 3, u8"ｶﾞｷ"},      {u8"😀a", 2, u8"😀"},        {u8"😀a", 1, ""},         {"abc", 0, ""},
      {u8"아이유", 6, u8"아이유"}, {"ab\xE3\x81", 255, "ab"},  // a character cut short is not kept
  };
  for (const Case& c : cases) EXPECT_EQ(WholeTextPrefix(c.text, c.limit), c.kept) << c.text << " " << c.limit;
  // The code page 932 form of a text that fits is cut where CopyText cuts it.
  const std::string mixed = u8"アイウabcｴｵ漢字";
  for (std::size_t limit = 0; limit < 16; ++limit) {
    const std::string narrow = platform::Utf8ToCp932(mixed);
    EXPECT_EQ(platform::Utf8ToCp932(WholeTextPrefix(mixed, limit)),
              narrow.substr(0, WholeCharacterLength(narrow, limit)))
        << limit;
  }
}
