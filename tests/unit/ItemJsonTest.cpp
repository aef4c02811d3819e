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

TEST(ItemJson, FieldBytesDecodeAsTheProgramShowsThem) {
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

// The whole rate and the channel count of another coding, whose 16-bit
// rate field holds 0.
TEST(ItemJson, TheStreamGivesTheWholeRateAndTheChannels) {
  CMediaItem item;
  StreamFacts& f = item.record.streamFacts;
  f.coding = StreamFacts::kCodingFlac;
  f.samplingRate = 0;
  f.fullSamplingRate = 96000;
  f.channels = 6;
  Json object = Json::Object();
  AddItemTags(&object, item);
  const std::string line = object.DumpLine();
  EXPECT_NE(line.find("\"sampling_rate\": 96000, \"channels\": 6"), std::string::npos) << line;
}

}  // namespace
