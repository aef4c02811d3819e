// The collection: loading every list of the TEMP folder with its messages,
// saving, searching, resolving references, playable paths, unique names.
#include "catalogue/MediaListCollection.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/PlayResults.h"
#include "engine/CollectionLoader.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/JobFixtures.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Holds a small music folder, a list scanned from it, and a separate folder for the list files, so
// that loading a collection does not meet the music files.
class MediaListCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The subfolder is made through the host path with a forward slash, while the files below are
    // named with the backslash of the program's own paths.
    fs::create_directories(music_.hostPath() + "/rock");
    music_.WriteFile("rock\\a.mp3", Mp3File("Blue Sky", "Band", "Day Trip"));
    // The album has two spaces between its words. The search for "BLUE sky" still has to find it,
    // so the number of spaces must not matter.
    music_.WriteFile("rock\\b.mp3", Mp3File("Night", "Band", "blue  sky"));
    music_.WriteFile("rock\\c.mp3", Mp3File("Rain", "Solo", "Weather"));
    ASSERT_TRUE(ScanFolder(scanned_, music_.Join("rock")));
  }

  // Saves the scanned list as name below the TEMP folder.
  void Store(const std::string& name) { ASSERT_EQ(scanned_.items.Save(temp_.Join(name).c_str()), kResultOk) << name; }

  // Collects the save paths of the lists, not their titles, in the order the collection holds
  // them.
  std::vector<std::string> Titles(const CMediaListCollection& collection) {
    std::vector<std::string> titles;
    for (const CMediaList& list : collection.lists()) titles.push_back(Text(list.items.header.savePath, 260));
    return titles;
  }

  TempFolder music_, temp_;
  CMediaList scanned_;
  RecordingMessages messages_;
};

// Temporary files of saves that were killed are removed when the folder is
// loaded; those of a save still writing, those written a moment ago (a save
// between writing and replacing) and every other file stay.
TEST_F(MediaListCollectionTest, LoadingRemovesOnlyTheStaleTemporaryFilesOfKilledSaves) {
  Store("one.MLF");
  fs::create_directories(temp_.hostPath() + "/sub");
  Store("sub\\two.MLF");
  // Two forms of temporary name count: ~vel with four hex digits, and a list's name followed by
  // twelve hex digits, both ending in .tmp. One lies in a subfolder, so the cleaning has to go
  // below the top folder.
  const char* stale[] = {"~vel0a1b.tmp", "sub\\~velffff.tmp", "one.MLF.0123456789ab.tmp"};
  // Each name misses a form by one detail: another extension, letters that are no hex digits, no
  // leading tilde, no hex part, or something after .tmp. All are made old as well, so that just
  // the name keeps them.
  const char* kept[] = {"~vel0a1b.txt", "~velxyz1.tmp", "vel0a1b.tmp", "one.MLF.tmp", "~vel0a1b.tmp.MLF"};
  for (const char* name : stale) temp_.WriteFile(name, "cut");
  for (const char* name : kept) temp_.WriteFile(name, "mine");
  // The name fits a temporary file of a save, but it is left out of the ageing below, so its
  // recent time alone must keep it.
  temp_.WriteFile("~vel1234.tmp", "just written");
  std::vector<std::string> old(std::begin(stale), std::end(stale));
  old.insert(old.end(), std::begin(kept), std::end(kept));
  for (const std::string& name : old) {
    // The standard library needs host paths, so the backslashes of the program's names are turned
    // into slashes first.
    std::string host = temp_.hostPath() + "/" + name;
    std::replace(host.begin(), host.end(), '\\', '/');
    // Set back an hour from the time the file has, which makes it old without the test having to
    // wait.
    fs::last_write_time(fs::u8path(host), fs::last_write_time(fs::u8path(host)) - std::chrono::hours(1));
  }
  // Stands for a save in progress: the file is open and partly written, and stays so while the
  // collection is loaded.
  platform::ReplacingFile live(temp_.Join("one.MLF"));
  ASSERT_EQ(live.Open(), platform::kFileOk);
  ASSERT_EQ(live.Write("live", 4), platform::kFileOk);
  const std::string livePath = live.temporaryPath();
  {
    // Swaps the program's form of the folder for the host's and keeps the rest of the path, which
    // works because the temporary file lies below the folder it will replace a file in.
    std::string host = temp_.hostPath() + livePath.substr(temp_.path().size());
    std::replace(host.begin(), host.end(), '\\', '/');
    // Old too, where the system lets anybody but its writer touch it (not on
    // Windows): only the writer's hold keeps it then.
    std::error_code notShared;
    fs::last_write_time(fs::u8path(host), fs::last_write_time(fs::u8path(host)) - std::chrono::hours(1), notShared);
  }

  CMediaListCollection collection;
  ASSERT_TRUE(LoadAll(collection, temp_.path()));
  // The kept file that ends in .MLF holds "mine" and is no list, so it does not add to the two
  // stored ones.
  EXPECT_EQ(collection.lists().size(), 2u);
  for (const char* name : stale) EXPECT_FALSE(platform::FileExists(temp_.Join(name).c_str())) << name;
  for (const char* name : kept) EXPECT_TRUE(platform::FileExists(temp_.Join(name).c_str())) << name;
  EXPECT_TRUE(platform::FileExists(temp_.Join("~vel1234.tmp").c_str()));
  EXPECT_TRUE(platform::FileExists(livePath.c_str())) << "a live writer's file stays";
  // Committing after the load proves that the writer's file was left usable, not merely present:
  // its content takes the place of one.MLF.
  ASSERT_EQ(live.Commit(), platform::kFileOk);
  EXPECT_EQ(temp_.ReadFile("one.MLF"), "live");
}

TEST_F(MediaListCollectionTest, LoadsListsBelowTheFolderWhateverTheirExtensionsCase) {
  Store("one.MLF");
  fs::create_directories(temp_.hostPath() + "/sub");
  // Tests two things at once: an extension in small letters and a list that lies in a subfolder.
  Store("sub\\two.mlf");
  temp_.WriteFile("notes.txt", "no list");
  CMediaListCollection collection;
  ASSERT_TRUE(LoadAll(collection, temp_.path()));
  EXPECT_TRUE(messages_.shown.empty());
  ASSERT_EQ(collection.lists().size(), 2u);
  std::vector<std::string> paths = Titles(collection);
  // Sorted before comparing, so the test does not depend on the order in which the folder is read.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{temp_.Join("one.MLF"), temp_.Join("sub\\two.mlf")}));
  for (const CMediaList& list : collection.lists()) {
    EXPECT_EQ(list.items.GetCount(), 3u);
    EXPECT_FALSE(list.keyMaps[0].empty()) << "the copy has its key maps";
  }
  // Loading must not leave a list marked as busy.
  EXPECT_FALSE(collection.IsAnyBusy());
}

TEST_F(MediaListCollectionTest, ADamagedFileAmongThreeIsReportedOnceAndSkipped) {
  Store("a.MLF");
  // The file begins with the right magic, so it takes more than a look at the first four bytes to
  // refuse it.
  temp_.WriteFile("b.MLF", "TDLE garbage that is no media list");
  Store("c.MLF");
  CMediaListCollection collection;
  ASSERT_TRUE(LoadAll(collection, temp_.path()));
  // One bad file neither stops the load nor makes it fail: LoadAll still answers true, and the
  // files before and after it are in the collection.
  EXPECT_EQ(collection.lists().size(), 2u);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].kind, platform::MessageKind::kError);
  EXPECT_NE(messages_.shown[0].text.find(temp_.Join("b.MLF")), std::string::npos);
}

TEST_F(MediaListCollectionTest, EachLoadFailureHasItsMessage) {
  Store("good.MLF");
  const std::string good = temp_.ReadFile("good.MLF");
  // Overwrites bytes of the good file without changing its length, so just the field at that
  // offset is wrong.
  auto patched = [&](std::size_t offset, const std::string& bytes) {
    std::string file = good;
    file.replace(offset, bytes.size(), bytes);
    return file;
  };
  // The header has its magic at 0, its size at 4 and its version at 8; the first record starts at
  // 1160, with its own version 8 bytes in. The words are little-endian: 89 04 00 00 is 1161, one
  // above the valid size, and 03 00 02 00 is 0x00020003, one above the current version. They
  // contain zero bytes, so the strings are built with an explicit length.
  const struct {
    std::string bytes;
    std::string text;  // %s is the path
  } cases[] = {
      {patched(0, "XDLE"), "Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-2\n%s"},
      {patched(4, std::string("\x89\x04\0\0", 4)), "Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-1\n%s"},
      {patched(8, std::string("\x03\0\x02\0", 4)), "ﾊﾞｰｼﾞｮﾝ不整合です。\n%s"},
      {good.substr(0, good.size() - 100), "ﾌｧｲﾙｴﾗｰです。\n%s\nOS Error code > 14"},
      {patched(1160 + 8, std::string("\x01\0\x02\0", 4)), "致命的なｴﾗｰが発生しました。\n%s"},  // item version
      {patched(1160, "XPTI"), "致命的なｴﾗｰが発生しました。\n%s"},                              // item magic
  };
  for (const auto& c : cases) {
    // A new folder per case keeps the good list and earlier bad files out of the load, so exactly
    // one message can be expected.
    TempFolder folder;
    folder.WriteFile("bad.MLF", c.bytes);
    messages_.shown.clear();
    CMediaListCollection collection;
    ASSERT_TRUE(LoadAll(collection, folder.path()));
    EXPECT_TRUE(collection.lists().empty());
    ASSERT_EQ(messages_.shown.size(), 1u) << c.text;
    // The path is known just now, after the folder was made, so it is put into the expected text
    // here.
    std::string expected = c.text;
    expected.replace(expected.find("%s"), 2, folder.Join("bad.MLF"));
    EXPECT_EQ(messages_.shown[0].text, expected);
  }
}

TEST_F(MediaListCollectionTest, LoadAllHandsTheCurrentFoldersGenreFileToListsOfTheFirstVersion) {
  CMediaItem tagged = fixtures::MakeItem(1);
  tagged.record.flags = ItemFlag::kId3v10;
  tagged.record.genreName[0] = 0;
  tagged.record.genreCode = 3;
  const CMediaItemList header;
  temp_.WriteFile("v0.MLF",
                  fixtures::HeaderBytes(header, 0x00020000, 1) + fixtures::RecordBytes(tagged.record, 0x00020000));
  temp_.WriteFile("v1.MLF",
                  fixtures::HeaderBytes(header, 0x00020001, 1) + fixtures::RecordBytes(tagged.record, 0x00020002));
  // The genre file is looked up by its bare name in the current folder.
  TempFolder current;
  current.WriteFile("genres.txt", "3.Dance\r\n");
  // The current folder belongs to the whole process, so the test has to put it back for the tests
  // that follow.
  const std::string before = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(current.path().c_str()));
  CMediaListCollection collection;
  const bool loaded = LoadAll(collection, temp_.path());
  // Restored before the first assertion on the load, because a failing ASSERT returns from the
  // test at once and would skip it.
  platform::SetCurrentFolder(before.c_str());

  ASSERT_TRUE(loaded);
  ASSERT_EQ(collection.lists().size(), 2u);
  for (CMediaList& list : collection.lists()) {
    // The lists are told apart by their save path, so the check holds in whichever order the
    // folder was read.
    const bool first = Text(list.items.header.savePath, 260) == temp_.Join("v0.MLF");
    EXPECT_STREQ(list.items.GetAt(list.items.GetHeadPosition()).record.genreName, first ? "Dance" : "")
        << Text(list.items.header.savePath, 260);
  }
}

// What a list's key maps hold, key by key: the ids of the items of each
// table in its order. Every reference must name the list and one of its own
// items (a reference into another list, or into a copy the load made, would
// go stale when that goes).
std::map<std::string, std::vector<std::uint32_t>> MapContents(CMediaList& list, int k) {
  // The addresses of the list's own items. A reference that leads to an equal item elsewhere fails
  // the check, which comparing ids could not show.
  std::set<const CMediaItem*> own;
  for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at) own.insert(&*at);
  std::map<std::string, std::vector<std::uint32_t>> contents;
  for (const auto& entry : list.keyMaps[k]) {
    std::vector<std::uint32_t>& ids = contents[std::string(entry.first)];
    for (const ItemRef& ref : entry.second) {
      EXPECT_EQ(ref.list, &list);
      EXPECT_EQ(own.count(&*ref.position), 1u);
      EXPECT_EQ(ref.itemId, ref.position->record.itemId);
      // The first part of the id stands for the item in the result, so the items of a list need
      // different values there for the comparison to mean much.
      ids.push_back(ref.itemId.data1);
    }
  }
  return contents;
}

// The genre names of codes, as a user's genre file gives them.
class CodeGenres : public IGenreNames {
 public:
  bool ApplyGenreName(CMediaItem* item) const override {
    // An existing name is left alone and the answer is false; true means that this call has filled
    // the name in. Code 3 gives "Genre 3".
    if (item->record.genreName[0] != 0) return false;
    CopyText(item->record.genreName, sizeof item->record.genreName, "Genre " + std::to_string(item->record.genreCode));
    return true;
  }
};

// A list joins the collection as it was read: its key maps are those
// BuildKeyMaps makes of the same file, whether its texts were walked as the
// records came or afterwards (whole texts and the genre names of the first
// version come after the records and change them), large enough for the
// maps to be built side by side or not, and refer to the list in the
// collection.
TEST_F(MediaListCollectionTest, ALoadedListHasTheKeyMapsOfItsOwnItems) {
  const struct {
    const char* name;
    int count;
    bool whole;
    bool firstVersion;
  } cases[] = {
      {"large", 3000, false, false},
      {"small", 5, false, false},
      {"whole texts", 3000, true, false},
      {"first version", 3000, false, true},
  };
  const CodeGenres genres;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CMediaList made;
    made.items.header.listId.data1 = 0x51;
    for (int i = 0; i < c.count; ++i) {
      CMediaItem item = fixtures::MakeItem(i);
      // Ids run from 1 to the count, so each item can be recognised in the map contents.
      item.record.itemId.data1 = static_cast<std::uint32_t>(i) + 1;
      // Ten items in a row share an album, so keys with several references come about: 3000 items
      // give 300 albums.
      CopyText(item.record.album, sizeof item.record.album, "Album " + std::to_string(i / 10));
      // Two items in three get an empty comment. The rest repeat a few texts: item 3 gets "c3",
      // item 9 gets "c2".
      CopyText(item.record.comment, sizeof item.record.comment, i % 3 ? "" : "c" + std::to_string(i % 7));
      item.record.genreCode = i % 5;
      if (c.firstVersion) item.record.genreName[0] = 0;
      // The title contains a character that code page 932 lacks, so the record's field cannot hold
      // it and the whole text is kept beside it. Item 0 is among these, which the last check of
      // the loop uses.
      if (c.whole && i % 7 == 0) item.SetWholeText(WholeField::kTitle, u8"Song \U0001F600 " + std::to_string(i % 4));
      made.items.AddTail(item);
    }
    const std::string path = folder.Join("list.MLF");
    if (c.firstVersion) {
      // Save writes today's version, so a file of the first version is put together by hand from a
      // header and old records.
      std::string bytes = fixtures::HeaderBytes(made.items, 0x00020000, static_cast<std::uint32_t>(c.count));
      for (ItemPosition at = made.items.GetHeadPosition(); !made.items.IsEnd(at); ++at)
        bytes += fixtures::RecordBytes(at->record, 0x00020000);
      folder.WriteFile("list.MLF", bytes);
    } else {
      ASSERT_EQ(made.items.Save(path.c_str()), kResultOk);
    }

    // The reference: the same file loaded on its own, with its maps built in a separate step
    // afterwards. AddFromFile has to arrive at the same maps.
    CMediaList afterwards;
    ASSERT_EQ(afterwards.items.Load(path.c_str(), &genres), kResultOk);
    ASSERT_EQ(afterwards.BuildKeyMaps(), kResultOk);
    CMediaListCollection collection;
    // Both start at -1, so the check of the result shows that AddFromFile has written it.
    Result result = -1;
    int cause = -1;
    CMediaList* loaded = collection.AddFromFile(path.c_str(), &genres, &result, &cause);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(loaded, &collection.lists().back());
    ASSERT_EQ(loaded->items.GetCount(), static_cast<std::size_t>(c.count));
    // Compares the maps of each key kind in turn; MapContents also checks on the way that the
    // references belong to the list it was given.
    for (int k = 0; k < CMediaList::kKeyMapCount; ++k)
      EXPECT_EQ(MapContents(*loaded, k), MapContents(afterwards, k)) << k;
    if (c.firstVersion) {
      EXPECT_STREQ(loaded->items.GetHeadPosition()->record.genreName, "Genre 0");
      // The codes are i % 5, so the names run from "Genre 0" to "Genre 4". They are added after
      // the records are read, and the map must hold them and not the empty names of the file.
      EXPECT_EQ(loaded->keyMaps[CMediaList::kGenreNameKey].size(), 5u);
    }
    EXPECT_EQ(loaded->items.GetHeadPosition()->HasWholeText(WholeField::kTitle), c.whole);
  }
}

// A file that cannot be loaded adds nothing and says why.
TEST_F(MediaListCollectionTest, AFileThatCannotBeLoadedAddsNoList) {
  Store("a.MLF");
  CMediaListCollection collection;
  Result result = 0;
  int cause = 0;
  ASSERT_NE(collection.AddFromFile(temp_.Join("a.MLF").c_str(), nullptr, &result, &cause), nullptr);
  // The cut lies 100 bytes into the first record, so the load fails before a single item is
  // complete.
  temp_.WriteFile("b.MLF", temp_.ReadFile("a.MLF").substr(0, 1160 + 100));  // a record cut short
  EXPECT_EQ(collection.AddFromFile(temp_.Join("b.MLF").c_str(), nullptr, &result, &cause), nullptr);
  EXPECT_EQ(result, kListFileError);
  EXPECT_EQ(cause, platform::kFileEndOfFile);
  EXPECT_EQ(collection.AddFromFile(temp_.Join("none.MLF").c_str(), nullptr, &result, &cause), nullptr);
  // A missing file has the same result as a cut one; the cause, returned separately, is what can
  // tell them apart.
  EXPECT_EQ(result, kListFileError);
  ASSERT_EQ(collection.lists().size(), 1u);
  EXPECT_EQ(collection.lists().front().items.GetCount(), 3u);
}

// Deleting a loaded list leaves every other list's maps on its own items.
TEST_F(MediaListCollectionTest, RemovingALoadedListLeavesTheOthersMapsWhole) {
  Store("a.MLF");
  Store("b.MLF");
  Store("c.MLF");
  CMediaListCollection collection;
  ASSERT_TRUE(LoadAll(collection, temp_.path()));
  ASSERT_EQ(collection.lists().size(), 3u);
  // Taken before the removal, one entry per list in the collection's order.
  std::vector<std::map<std::string, std::vector<std::uint32_t>>> before;
  for (CMediaList& list : collection.lists()) before.push_back(MapContents(list, CMediaList::kTitleKey));
  // Takes out the middle list, so there are neighbours on both sides that could be disturbed.
  EXPECT_TRUE(collection.Remove(&*std::next(collection.lists().begin())));
  before.erase(before.begin() + 1);
  std::size_t i = 0;
  // The three files hold the same items, so equal ids alone would not reveal a mix-up. The checks
  // inside MapContents do: they require references into this very list.
  for (CMediaList& list : collection.lists()) EXPECT_EQ(MapContents(list, CMediaList::kTitleKey), before[i++]);
}

TEST_F(MediaListCollectionTest, LoadAllOfAFolderThatIsNotThereFails) {
  CMediaListCollection collection;
  EXPECT_FALSE(LoadAll(collection, temp_.Join("missing")));
}

TEST_F(MediaListCollectionTest, SearchFindsAnItemOnceUnderItsFirstField) {
  CMediaListCollection collection;
  ASSERT_NE(collection.AddCopy(scanned_), nullptr);
  SearchRequest request;
  // Differs from the stored texts in letter case and spacing, both of which the search has to
  // overlook.
  CopyText(request.text, sizeof request.text, "BLUE sky");
  request.fieldIndex = SearchRequest::kAllFields;
  CRefTable found;
  ASSERT_TRUE(collection.Search(request, &found));
  // a.mp3 has it in title and album ("Day Trip" no), b.mp3 in its album only.
  ASSERT_EQ(found.GetCount(), 2u);
  CMediaList& list = collection.lists().front();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < found.GetCount(); ++i) {
    ItemPosition p = found[i].position;
    names.push_back(Text(list.items.GetAt(p).record.fileName, 260));
    EXPECT_EQ(list.items.GetAt(p).searchMark, 0) << "the marks are cleared at the end";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"})) << "titles first, then albums";

  // The field index limits the search to one field: 0 is the title, 1 the album, 2 the artist. The
  // full-width letters find the plain "blue" of an album, so character width is ignored like
  // letter case. "rock" finds three items, as all files lie in that folder, and index 8 finds
  // nothing.
  const struct {
    int field;
    const char* text;
    std::size_t count;
  } cases[] = {
      {0, "blue", 1}, {1, "ＢＬＵＥ", 1}, {2, "band", 2}, {6, "C", 1}, {4, "rock", 3}, {0, "nothing", 0}, {8, "a", 0},
  };
  for (const auto& c : cases) {
    request.fieldIndex = c.field;
    CopyText(request.text, sizeof request.text, c.text);
    // The table is reused from case to case, so a search must replace the earlier hits. Its answer
    // is true just when something was found.
    EXPECT_EQ(collection.Search(request, &found), c.count > 0) << c.field << " " << c.text;
    EXPECT_EQ(found.GetCount(), c.count) << c.field << " " << c.text;
  }
}

TEST_F(MediaListCollectionTest, SearchRespectsDoubleByteCharacters) {
  // ソ is 83 5C: its trail byte is a backslash, and 表 (95 5C) likewise.
  CMediaList list;
  list.CopyFrom(scanned_);
  ItemPosition p = list.items.GetHeadPosition();
  CopyText(list.items.GetAt(p).record.comment, 128, "ソ");
  // The maps were made from the old texts; after a field is changed directly they have to be built
  // again before a search can see it.
  ASSERT_EQ(list.BuildKeyMaps(), kResultOk);
  SearchRequest request;
  // Field 3 is the comment. Staying with it matters, because paths contain real backslashes and
  // would give a hit.
  request.fieldIndex = 3;
  CopyText(request.text, sizeof request.text, "\\");
  CRefTable found;
  EXPECT_EQ(CMediaListCollection::SearchList(list, request, &found), kSearchNothingFound)
      << "a trail byte is no character of its own";
  CopyText(request.text, sizeof request.text, "ソ");
  EXPECT_EQ(CMediaListCollection::SearchList(list, request, &found), kResultOk);
}

TEST_F(MediaListCollectionTest, ResolveReferencesAndPlayablePaths) {
  CMediaListCollection collection;
  CMediaList* list = collection.AddCopy(scanned_);
  ASSERT_NE(list, nullptr);
  CRefTable table;
  // An empty table has its own result, different from that of a table whose references all fail to
  // resolve.
  EXPECT_EQ(collection.ResolveReferences(&table), kResolveEmptyTable);
  std::vector<platform::WholePath> paths;
  EXPECT_EQ(collection.PlayablePaths(table, &paths), kPlayEmptyList);

  for (ItemPosition p = list->items.GetHeadPosition(); !list->items.IsEnd(p); ++p) {
    ItemRef ref = list->RefTo(p);
    ref.list = nullptr;  // as read from a file: ids only
    table.AddTail(ref);
  }
  // Flipping the lowest bit of the id makes a reference that has the right list but matches none
  // of its items.
  ItemRef stranger = table[0];
  stranger.itemId.data1 ^= 1;
  table.AddTail(stranger);
  EXPECT_EQ(collection.ResolveReferences(&table), kResultOk);
  ASSERT_EQ(table.GetCount(), 3u) << "the reference to no item is dropped";
  EXPECT_EQ(table[0].list, list);

  ItemPosition second = table[1].position;
  CMediaItem& missing = list->items.GetAt(second);
  missing.record.flags |= ItemFlag::kMissing;
  // The last one's path is whole: it goes so, the others as their fields.
  list->items.GetAt(table[2].position).SetWholeText(WholeField::kFullPath, u8"D:\\Bj\u00f6rk.mp3");
  EXPECT_EQ(collection.PlayablePaths(table, &paths), kResultOk);
  std::vector<std::string> got, expected;
  for (const platform::WholePath& path : paths) got.push_back(path.text);
  ItemPosition first = table[0].position;
  // A path held in the record's field is in code page 932 and comes out as UTF-8, the same form as
  // the whole text of the other item.
  expected.push_back(platform::Cp932ToUtf8(Text(list->items.GetNext(first).record.fullPath, 260)));
  expected.push_back(u8"D:\\Bj\u00f6rk.mp3");
  EXPECT_EQ(got, expected) << "in the table's order, without the missing item";
  for (ItemPosition p = list->items.GetHeadPosition(); !list->items.IsEnd(p);)
    list->items.GetNext(p).record.flags |= ItemFlag::kMissing;
  // With all items missing the result says so, and the two paths of the previous call must be gone
  // from the vector.
  EXPECT_EQ(collection.PlayablePaths(table, &paths), kPlayNothingPlayable);
  EXPECT_TRUE(paths.empty());

  CRefTable nobody;
  nobody.AddTail(stranger);
  EXPECT_EQ(collection.ResolveReferences(&nobody), kResolveNoneResolved);
  EXPECT_EQ(nobody.GetCount(), 0u);
}

// A table of many references (a view restored at start) resolves through
// an index of the list's items: the same items as one by one, in the
// table's order, the unknown ones dropped wherever they stand.
TEST_F(MediaListCollectionTest, ManyReferencesResolveAsFewDoInTheirOrder) {
  CMediaListCollection collection;
  CMediaList* list = collection.AddCopy(scanned_);
  ASSERT_NE(list, nullptr);
  std::vector<ItemRef> items;
  for (ItemPosition p = list->items.GetHeadPosition(); !list->items.IsEnd(p); ++p) {
    ItemRef ref = list->RefTo(p);
    ref.list = nullptr;
    items.push_back(ref);
  }
  // The two kinds of unknown reference: one names the list but no item in it, the other names a
  // list that does not exist.
  ItemRef noItem = items[0];
  noItem.itemId.data1 ^= 1;
  ItemRef noList = items[1];
  noList.listId.data1 ^= 1;
  CRefTable many;
  std::vector<ItemRef> wanted;
  for (int round = 0; round < 8; ++round) {
    // The items go in backwards, so the table's order differs from the list's, and a result sorted
    // by the index would be noticed.
    for (std::size_t i = items.size(); i-- > 0;) {
      many.AddTail(items[i]);
      wanted.push_back(items[i]);
    }
    // Even rounds add the unknown list, odd ones the unknown item. Eight rounds of three good
    // references and one bad one make 32, of which 24 must remain.
    many.AddTail(round % 2 ? noItem : noList);
  }
  ASSERT_GT(many.GetCount(), 16u);
  EXPECT_EQ(collection.ResolveReferences(&many), kResultOk);
  ASSERT_EQ(many.GetCount(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // The reference result: the same item resolved in a table of its own must give the same
    // position as in the large table.
    CRefTable one;
    one.AddTail(wanted[i]);
    ASSERT_EQ(collection.ResolveReferences(&one), kResultOk);
    EXPECT_EQ(many[i].list, list) << i;
    EXPECT_TRUE(many[i].position == one[0].position) << i;
    EXPECT_EQ(many[i].itemId, wanted[i].itemId) << i;
  }
  CRefTable strangers;
  for (int i = 0; i < 20; ++i) strangers.AddTail(i % 2 ? noItem : noList);
  EXPECT_EQ(collection.ResolveReferences(&strangers), kResolveNoneResolved);
  EXPECT_TRUE(strangers.IsEmpty());
}

TEST_F(MediaListCollectionTest, UniqueFilePathsCountUpIgnoringLetterCase) {
  const std::string first = MakeUniqueFilePath(temp_.path(), "rock", "MLF");
  EXPECT_EQ(first, temp_.Join("rock.MLF"));
  temp_.WriteFile("ROCK.mlf", "");
  // The folder is given with a backslash at its end this time, which must not double the separator
  // in the result.
  const std::string second = MakeUniqueFilePath(temp_.path() + "\\", "rock", "MLF");
  // The percent signs are part of the file name, with a number of at least three digits between
  // them. ROCK.mlf already counts as rock.MLF, so counting starts at 001.
  EXPECT_EQ(second, temp_.Join("rock_%001%.MLF"));
  temp_.WriteFile("rock_%001%.MLF", "");
  fs::create_directories(temp_.hostPath() + "/deep");
  temp_.WriteFile("deep\\Rock_%002%.MLF", "");
  EXPECT_EQ(MakeUniqueFilePath(temp_.path(), "rock", "MLF"), temp_.Join("rock_%003%.MLF"))
      << "files in subfolders count too";
  EXPECT_EQ(MakeUniqueFilePath(temp_.path(), "rock", "MLF", {temp_.Join("ROCK_%003%.MLF")}),
            temp_.Join("rock_%004%.MLF"))
      << "a name a save found taken counts too";
}

TEST_F(MediaListCollectionTest, AllNamesTakenGivesNone) {
  // Takes the plain name and the numbers 001 to 1023. The doubled percent signs print as one, and
  // numbers from 1000 on simply have four digits.
  for (int b = 0; b < 1024; ++b) {
    char name[32];
    std::snprintf(name, sizeof name, b == 0 ? "x.MLF" : "x_%%%03d%%.MLF", b);
    temp_.WriteFile(name, "");
  }
  // An empty string is the answer when the numbers run out, so callers must check for it before
  // they save.
  EXPECT_EQ(MakeUniqueFilePath(temp_.path(), "x", "MLF"), "");
}

TEST_F(MediaListCollectionTest, SaveModifiedSavesOnlyChangedListsAndReportsFailures) {
  Store("a.MLF");
  Store("b.MLF");
  CMediaListCollection collection;
  ASSERT_TRUE(LoadAll(collection, temp_.path()));
  ASSERT_EQ(collection.lists().size(), 2u);
  CMediaList& a = collection.lists().front();
  CMediaList& b = collection.lists().back();
  // The new comment lets the test tell later from the file itself that this list was written.
  CopyText(a.items.header.comment, 256, "edited");
  a.items.header.listFlags |= ListFlag::kModified;
  b.items.header.listFlags |= ListFlag::kModified;
  // Points the second list at a folder that does not exist, so its save has to fail while the
  // other can succeed.
  CopyText(b.items.header.savePath, 260, temp_.Join("no\\such\\folder\\b.MLF"));
  // One failed list is enough for false, although the other list was saved.
  EXPECT_FALSE(collection.SaveModified());
  // The file layer's report of the failed save, then the collection's.
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, "ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。\n修正されたﾒﾃﾞｨｱﾌｧｲﾙは保存されませんでした。\n" +
                                         temp_.Join("no\\such\\folder\\b.MLF"));
  // Read back from the file, so the check does not rest on what the list in memory says about
  // itself.
  CMediaList reloaded;
  ASSERT_EQ(reloaded.items.Load(Text(a.items.header.savePath, 260).c_str()), kResultOk);
  EXPECT_EQ(Text(reloaded.items.header.comment, 256), "edited");
  EXPECT_EQ(a.items.header.listFlags & ListFlag::kModified, 0u);
}

TEST_F(MediaListCollectionTest, RemoveTakesOnlyItsOwnLists) {
  CMediaListCollection collection;
  CMediaList* one = collection.AddCopy(scanned_);
  CMediaList* two = collection.AddCopy(scanned_);
  // Lists are recognised by address: scanned_ has the same content as the copies, but it is not in
  // the collection and is refused.
  EXPECT_FALSE(collection.Remove(&scanned_));
  EXPECT_TRUE(collection.Remove(one));
  ASSERT_EQ(collection.lists().size(), 1u);
  EXPECT_EQ(&collection.lists().front(), two) << "the other list has not moved";
  // The pointer leads to no list by now, so Remove may compare it with the addresses it has but
  // must not read through it.
  EXPECT_FALSE(collection.Remove(one));
}

}  // namespace
