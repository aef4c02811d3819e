/*
 * Checks the JSON text that item fields, whole records and times turn into, by comparing exact
 * output bytes. Small inputs are put straight into a field, an item or a number, turned into a
 * JSON value, and dumped as one line that ends in a newline. Record tests then pick single members
 * out of that line with the helpers JsonKeys and JsonValue, which give raw JSON text, so expected
 * strings keep their quotes. No test shares state with another.
 */
#include "ItemJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/Clock.h"
#include "support/JsonMembers.h"

namespace {

// The field starts as zeros, so a shorter text is followed by zeros up to the 16 bytes and ends
// there; a longer one is cut at 16 and would have no zero at all.
std::string Field(const std::string& bytes) {
  char field[16] = {};
  std::memcpy(field, bytes.data(), bytes.size() < sizeof field ? bytes.size() : sizeof field);
  return FieldJson(field, sizeof field).DumpLine();
}

TEST(ItemJson, FieldBytesDecodeAsTheProgramShowsThem) {
  // The bytes are code page 932 and the JSON is UTF-8. A literal is split where a hex digit
  // follows an escape: "\x80b" would read as one longer escape.
  struct Case {
    const char* bytes;
    const char* json;
  } cases[] = {
      {"abc", "\"abc\"\n"},
      {"\x93\xFA\x96\x7B", "\"\xE6\x97\xA5\xE6\x9C\xAC\"\n"},  // 日本
      {"\xB1\xDE", "\"\xEF\xBD\xB1\xEF\xBE\x9E\"\n"},          // ｱﾞ
      {"\x81\x45", "\"\xE3\x83\xBB\"\n"},                      // ・ itself
      {"\x85\x40x", "\"\xE3\x83\xBBx\"\n"},                    // unmapped pair: one U+30FB
      {"a\x80"
       "b\xA0",
       "\"a\xC2\x80"
       "b\xEF\xA3\xB0\"\n"},                                           // U+0080, U+F8F0
      {"\xFD\xFE\xFF", "\"\xEF\xA3\xB1\xEF\xA3\xB2\xEF\xA3\xB3\"\n"},  // U+F8F1 to U+F8F3
      {"\x93"
       "\x20z",
       "\"\xE3\x83\xBBz\"\n"},           // lead, bad trail: the pair is one U+30FB
      {"z\x93", "\"z\xE3\x83\xBB\"\n"},  // lead at the end
      {"\"\\", "\"\\\"\\\\\"\n"},
  };
  // The std::string made from c.bytes ends at the first zero, so a case cannot test a zero inside
  // a field.
  for (const Case& c : cases) EXPECT_EQ(Field(c.bytes), c.json) << c.bytes;
}

// All four bytes are text, so the size passed in is the one thing that stops the read; looking for
// a zero would run past the array.
TEST(ItemJson, FieldStopsAtItsEndWithoutAZero) {
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(FieldJson(field, sizeof field).DumpLine(), "\"abcd\"\n");
}

TEST(ItemJson, TheRecordHasEveryKeyInItsOrderOnOneLine) {
  CMediaItem item;
  std::strcpy(item.record.title, "T");
  item.record.trackNumber = 7;
  item.record.streamFacts.bitRate = 128;
  item.record.streamFacts.flags = StreamFacts::kXing;
  ItemOrigin origin;
  origin.hostFile = "given/a.mp3";
  const std::string line = ItemRecordJson(item, origin).DumpLine();
  // The first newline is also the last character, which proves there is exactly one and that it
  // ends the line.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const std::vector<std::string> keys = {
      "kind",         "list",          "path",        "host_path",       "flags",       "title",
      "artist",       "album",         "year",        "comment",         "genre",       "track",
      "genre_code",   "mpeg",          "format",      "file_name",       "folder_name", "item_id",
      "list_id",      "play_count",    "last_played", "last_played_raw", "last_write",  "last_write_raw",
      "volume_label", "volume_serial", "read"};
  // Comparing the vectors checks names, count and order together, so a key added to the record
  // must be added here at the same place.
  EXPECT_EQ(JsonKeys(line), keys) << line;
  // Nothing of a list, no path, no time: nulls, and the file as it was named.
  for (const char* key : {"list", "path", "item_id", "list_id", "last_played", "last_write", "read"})
    EXPECT_EQ(JsonValue(line, key), "null") << key << " in " << line;
  EXPECT_EQ(JsonValue(line, "kind"), "\"item\"");
  EXPECT_EQ(JsonValue(line, "host_path"), "\"given/a.mp3\"");
  EXPECT_EQ(JsonValue(line, "title"), "\"T\"");
  EXPECT_EQ(JsonValue(line, "track"), "7");
  // An untouched item gives numbers here, not nulls: the genre code is -1 and the raw times stay 0
  // even though the readable times beside them are null.
  EXPECT_EQ(JsonValue(line, "genre_code"), "-1");
  EXPECT_EQ(JsonValue(line, "last_played_raw"), "0");
  EXPECT_EQ(JsonValue(line, "last_write_raw"), "0");
  // Position 0 means the object must open with the flags, written as a hex text; the bit rate
  // below may stand anywhere in it.
  EXPECT_EQ(JsonValue(line, "mpeg").find("{\"flags\": \"0x80000000\""), 0u) << line;
  EXPECT_NE(JsonValue(line, "mpeg").find("\"bitrate\": 128"), std::string::npos) << line;
}

// The keys --help lists are the record's, in its order.
TEST(ItemJson, TheHelpNamesTheRecordsKeys) {
  const std::string text = ItemRecordText();
  // The slice runs from the line after the first colon that ends a line up to the line that begins
  // with "times", so rewording either in the help breaks this test.
  const std::size_t start = text.find(":\n") + 2, end = text.find("\n  times");
  ASSERT_LT(start, end) << text;
  // The words outside parentheses.
  std::vector<std::string> named;
  std::string word;
  int depth = 0;
  // The loop includes end itself, the newline before "times", because a word is stored when the
  // character after it is seen; stopping earlier would lose the last key.
  for (std::size_t i = start; i <= end; ++i) {
    const char c = text[i];
    // Depth is counted before the character is tested, so "(" already closes a word: "year (text)
    // genre" gives year and genre.
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth == 0 && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
      word += c;
    } else if (!word.empty()) {
      named.push_back(word);
      word.clear();
    }
  }
  EXPECT_EQ(named, JsonKeys(ItemRecordJson(CMediaItem()).DumpLine())) << text;
}

TEST(ItemJson, TimesAreIsoInUtcAndTheRawValueStaysBeside) {
  CMediaItem item;
  item.record.lastPlayed = 1777636800;
  // File time counts 100 ns units, 10000000 to the second. The added 9999999 is one unit short of
  // the next second, so rounding up would show :21 in place of :20.
  item.record.lastWriteTime.Set(platform::kFileTimeUnixEpoch + 1700000000ULL * 10000000 + 9999999);
  const std::string line = ItemRecordJson(item).DumpLine();
  EXPECT_EQ(JsonValue(line, "last_played"), "\"2026-05-01T12:00:00Z\"") << line;
  EXPECT_EQ(JsonValue(line, "last_played_raw"), "1777636800") << line;
  EXPECT_EQ(JsonValue(line, "last_write"), "\"2023-11-14T22:13:20Z\"") << "the fraction is left to the raw value";
  EXPECT_EQ(JsonValue(line, "last_write_raw"), std::to_string(platform::kFileTimeUnixEpoch + 17000000009999999ULL));
}

TEST(ItemJson, TimesAcrossTheCalendar) {
  // The limits come in pairs, the last second that is shown beside the first that gives null, so
  // an error of one second at either end of the calendar is caught.
  struct Case {
    std::int64_t seconds;
    const char* json;
  } unixCases[] = {
      {0, "null"},  // never
      {1, "\"1970-01-01T00:00:01Z\""},
      {-1, "\"1969-12-31T23:59:59Z\""},
      {951782400, "\"2000-02-29T00:00:00Z\""},  // a leap day of a fourth century
      {951868799, "\"2000-02-29T23:59:59Z\""},
      {4107542400, "\"2100-03-01T00:00:00Z\""},  // 2100 has no leap day
      {1230767999, "\"2008-12-31T23:59:59Z\""},  // the last day of a leap year
      {-62135596800, "\"0001-01-01T00:00:00Z\""},
      {-62135596801, "null"},  // before the year 1
      {253402300799, "\"9999-12-31T23:59:59Z\""},
      {253402300800, "null"},  // the year 10000
      {INT64_MAX, "null"},
      {INT64_MIN, "null"},
  };
  for (const Case& c : unixCases)
    EXPECT_EQ(UnixTimeJson(c.seconds).DumpLine(), std::string(c.json) + "\n") << c.seconds;

  // Fractions of a second are dropped downwards: one unit after zero still shows the first second
  // of 1601, and one unit before the Unix epoch shows 23:59:59 of the day before.
  struct FileCase {
    std::uint64_t units;
    const char* json;
  } fileCases[] = {
      {0, "null"},
      {1, "\"1601-01-01T00:00:00Z\""},
      {platform::kFileTimeUnixEpoch, "\"1970-01-01T00:00:00Z\""},
      {platform::kFileTimeUnixEpoch - 1, "\"1969-12-31T23:59:59Z\""},
      {UINT64_MAX, "null"},  // past the year 9999
  };
  for (const FileCase& c : fileCases)
    EXPECT_EQ(FileTimeJson(c.units).DumpLine(), std::string(c.json) + "\n") << c.units;
}

// The whole rate and the channel count of another coding, whose 16-bit
// rate field holds 0.
TEST(ItemJson, TheStreamGivesTheWholeRateAndTheChannels) {
  CMediaItem item;
  StreamFacts& f = item.record.streamFacts;
  f.coding = StreamFacts::kCodingFlac;
  f.samplingRate = 0;
  // 96000 is above 65535, the most a 16-bit field can hold, hence the separate field.
  f.fullSamplingRate = 96000;
  f.channels = 6;
  const std::string line = ItemRecordJson(item).DumpLine();
  // Both members are searched as one string, so they must also stay next to each other in this
  // order.
  EXPECT_NE(JsonValue(line, "mpeg").find("\"sampling_rate\": 96000, \"channels\": 6"), std::string::npos) << line;
  EXPECT_EQ(JsonValue(line, "format"), "\"FLAC\"") << line;
}

}  // namespace
