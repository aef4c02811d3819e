#include "ItemJson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Field(const std::string& bytes) {
  char field[16] = {};
  std::memcpy(field, bytes.data(), bytes.size() < sizeof field ? bytes.size() : sizeof field);
  return FieldJson(field, sizeof field).DumpLine();
}

TEST(ItemJson, FieldBytesDecodeAndUndecodableOnesBecomeReplacementCharacters) {
  struct Case {
    const char* bytes;
    const char* json;
  } cases[] = {
      {"abc", "\"abc\"\n"},
      {"\x93\xFA\x96\x7B", "\"\xE6\x97\xA5\xE6\x9C\xAC\"\n"},  // 日本
      {"\xB1\xDE", "\"\xEF\xBD\xB1\xEF\xBE\x9E\"\n"},          // ｱﾞ
      {"\x81\x45", "\"\xE3\x83\xBB\"\n"},                      // ・ itself
      {"\x85\x40x", "\"\xEF\xBF\xBDx\"\n"},                    // unmapped pair
      {"a\x80"
       "b\xFD",
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\"\n"},  // no character
      {"\x93"
       "\x0A",
       "\"\xEF\xBF\xBD\\n\"\n"},         // lead, bad trail
      {"z\x93", "\"z\xEF\xBF\xBD\"\n"},  // lead at the end
      {"\"\\", "\"\\\"\\\\\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Field(c.bytes), c.json) << c.bytes;
}

TEST(ItemJson, FieldStopsAtItsEndWithoutAZero) {
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(FieldJson(field, sizeof field).DumpLine(), "\"abcd\"\n");
}

TEST(ItemJson, ItemMembersComeInInspectOrderOnOneLine) {
  CMediaItem item;
  std::strcpy(item.record.title, "T");
  item.record.trackNumber = 7;
  item.record.streamFacts.bitRate = 128;
  item.record.streamFacts.flags = StreamFacts::kXing;
  Json object = Json::Object();
  AddItemTags(&object, item);
  AddItemNames(&object, item);
  const std::string line = object.DumpLine();
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const char* keys[] = {"\"flags\"",          "\"title\": \"T\"",
                        "\"artist\"",         "\"album\"",
                        "\"year\"",           "\"comment\"",
                        "\"genre\"",          "\"track\": 7",
                        "\"genre_code\": -1", "\"mpeg\": {\"flags\": \"0x80000000\"",
                        "\"bitrate\": 128",   "\"playing_time\"",
                        "\"file_name\"",      "\"folder_name\""};
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = line.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " in " << line;
    at = found;
  }
}

}  // namespace
