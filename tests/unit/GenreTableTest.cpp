/*
 * Checks how genre names are parsed from lines of code, point and name, looked up by code, and
 * copied into media items. Most tests feed text in memory straight to Parse through Parsed, while
 * the Load test goes through a real file. ApplyGenreName depends on the table's loaded flag as
 * well as on the item's flags, code and present name.
 */
#include "readers/GenreTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TempFolder.h"

namespace {

// Parse is called without Load, so loaded is set by hand; ApplyGenreName refuses a table that has
// it off.
CGenreTable Parsed(const std::string& text) {
  CGenreTable table;
  table.Parse(text.data(), text.size());
  table.loaded = true;
  return table;
}

TEST(GenreTable, LinesNameCodes) {
  // "Big" stands after "Jazz", so a number that overflowed to 0 would show in Name(0). The check
  // of 255 would show 256 or the long number being clamped to the last code.
  const CGenreTable table = Parsed(
      "// comment\r\n/x\n\n   \n17.Rock\n18. Jazz \n9.Top 40\n256.Foo\n3.Dance\nJazz\n3.Disco\n\t12.\x83\x5C\x83\x8B\n"
      "99999999999999999999.Big\n1.A.B.C");
  EXPECT_EQ(table.Name(17), "Rock");
  EXPECT_EQ(table.Name(18), " Jazz");             // the blank after the point stays, the trailing one goes
  // Trailing blanks are trimmed before the digits go: "Top 40" ends in a digit at that point, so
  // the blank ahead of 40 survives.
  EXPECT_EQ(table.Name(9), "Top ");               // every digit goes
  EXPECT_EQ(table.Name(0), "Jazz");               // no leading number: code 0
  EXPECT_EQ(table.Name(3), "Disco");              // a later line wins
  EXPECT_EQ(table.Name(12), "\x83\x5C\x83\x8B");  // ソル: double-byte names as they are
  EXPECT_EQ(table.Name(1), "ABC");
  for (int code : {2, 4, 255}) EXPECT_EQ(table.Name(code), "") << code;
}

TEST(GenreTable, LoadReadsTheFileAndAMissingFileLoadsNothing) {
  TempFolder temp;
  temp.WriteFile("genres.txt", "3.Dance\r\n17.Rock\r\n");
  CGenreTable table;
  ASSERT_TRUE(table.Load(temp.Join("genres.txt").c_str()));
  EXPECT_TRUE(table.loaded);
  EXPECT_EQ(table.Name(3), "Dance");
  EXPECT_EQ(table.Name(17), "Rock");
  EXPECT_FALSE(table.Load(temp.Join("none.txt").c_str()));
  EXPECT_FALSE(table.loaded);
  // After the failed Load the names of the earlier one are no longer given.
  EXPECT_EQ(table.Name(3), "");
}

TEST(GenreTable, ApplyGenreNameFillsOnlyEmptyNamesOfId3v10Items) {
  const CGenreTable table = Parsed("3.Dance\n4." + std::string(200, 'x'));
  struct Case {
    std::uint32_t flags;
    int code;
    const char* name;
    const char* expected;
  } cases[] = {
      {ItemFlag::kId3v10, 3, "", "Dance"}, {ItemFlag::kId3v10, 3, "Own", "Own"},
      {ItemFlag::kId3v11, 3, "", ""},      {ItemFlag::kId3v2, 3, "", ""},
      {ItemFlag::kId3v10, -1, "", ""},     {ItemFlag::kId3v10, 300, "", ""},  // out of the table: nothing
      {ItemFlag::kId3v10, 5, "", ""},                                         // no name for the code
  };
  for (const Case& c : cases) {
    CMediaItem item;
    item.record.flags = c.flags;
    item.record.genreCode = c.code;
    std::strcpy(item.record.genreName, c.name);
    table.ApplyGenreName(&item);
    EXPECT_STREQ(item.record.genreName, c.expected) << c.flags << " " << c.code;
  }
  CMediaItem item;
  item.record.flags = ItemFlag::kId3v10;
  item.record.genreCode = 4;
  ASSERT_TRUE(table.ApplyGenreName(&item));
  EXPECT_EQ(std::string(item.record.genreName), std::string(127, 'x'));

  CGenreTable unloaded = Parsed("3.Dance");
  unloaded.loaded = false;
  // Emptied so that loaded is the one reason left to refuse: the item has the right flag and code
  // 3 has a name.
  item.record.genreName[0] = '\0';
  item.record.genreCode = 3;
  EXPECT_FALSE(unloaded.ApplyGenreName(&item));
}

}  // namespace
