/*
 * Checks how the reader finds the INFO list of an RMP3 file and copies its texts into a media item
 * record. ReadRiff runs a new reader over bytes built in memory, so no text from an earlier case
 * can remain in the record. ReadFile goes from the file's form type past the audio data to the
 * LIST chunk, while ParseInfoList takes the list's content directly. The tests damage one part of
 * a good file at a time and expect the result that belongs to it.
 */
#include "readers/RiffInfoReader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/results/RiffInfoResults.h"
#include "support/AudioBytes.h"

namespace {

using audio::SubChunk;

struct Read {
  Result result;
  MediaItemRecord record;
};

Read ReadRiff(const std::string& bytes) {
  CRiffInfoReader reader;
  const Result result = reader.ReadFile(bytes.data(), bytes.size());
  return {result, reader.record};
}

// The text with its zero is 5 bytes, an odd size, so a zero byte goes in before the next
// sub-chunk.
const std::string kInfo = "INFO" + SubChunk("INAM", std::string("Song\0", 5)) + std::string(1, '\0') +
                          SubChunk("IART", std::string("Band\0", 5));

TEST(RiffInfoReader, OnlyRmp3FilesAreRead) {
  EXPECT_EQ(ReadRiff(audio::Mpeg1Frame()).result, kRiffNotRmp3);
  std::string wave = audio::Riff("abcd", kInfo);
  // Bytes 8 to 11 hold the form type. The rest of the file stays valid, so the refusal rests on
  // this alone.
  wave.replace(8, 4, "WAVE");
  EXPECT_EQ(ReadRiff(wave).result, kRiffNotRmp3);
  EXPECT_EQ(ReadRiff("RIFF").result, kRiffNotRmp3);
}

TEST(RiffInfoReader, FindsTheListBehindThePadByteOrRightBehindTheData) {
  for (const std::string& data : {std::string("odd"), std::string("even"), std::string()}) {
    const Read read = ReadRiff(audio::Riff(data, kInfo));
    ASSERT_EQ(read.result, kResultOk) << data;
    EXPECT_STREQ(read.record.title, "Song");
    EXPECT_STREQ(read.record.artist, "Band");
    // A good read leaves kNotRead set beside kRiffInfo.
    EXPECT_EQ(read.record.flags, ItemFlag::kNotRead | ItemFlag::kRiffInfo);
  }
  // An odd size without its pad byte: the LIST is still right behind.
  EXPECT_EQ(ReadRiff(audio::Riff("odd", kInfo, false)).result, kResultOk);
}

TEST(RiffInfoReader, ResultsOfTheList) {
  EXPECT_EQ(ReadRiff(audio::Riff("data", "INFX" + SubChunk("INAM", "x"))).result, kRiffNotInfo);
  // IKEY is well formed but not a field the reader takes, so the list is found and still counts as
  // having no sub-chunks.
  EXPECT_EQ(ReadRiff(audio::Riff("data", "INFO" + SubChunk("IKEY", "x"))).result, kRiffNoSubChunks);
  EXPECT_EQ(ReadRiff(audio::Riff("data", "")).result, kRiffNotInfo);
  std::string noList = audio::Riff("data", kInfo);
  noList.replace(noList.find("LIST"), 4, "JUNK");
  EXPECT_EQ(ReadRiff(noList).result, kRiffNoList);
  // The audio size points past the end of the file.
  std::string far = audio::Riff("data", kInfo);
  // Offset 16 is the data size, behind RIFF, the file size, the form type and the data id. Added
  // to offset 20 in 32 bits, 0xFFFFFFF0 would wrap to 4 and point back into the file.
  far.replace(16, 4, audio::LittleEndian(0xFFFFFFF0));
  EXPECT_EQ(ReadRiff(far).result, kRiffNoList);
}

TEST(RiffInfoReader, SubChunkRules) {
  struct Case {
    std::string info;
    Result result;
    // Null leaves the title out of the comparison; the 200-letter title is checked by its length
    // after the loop.
    const char* title;
  } cases[] = {
      {"INFO" + SubChunk("IID3", "") + SubChunk("INAM", "Song"), kResultOk, ""},  // IID3 ends at once
      {"INFO" + SubChunk("INAM", ""), kResultOk, ""},                             // empty counts
      {"INFO" + SubChunk("INAM", std::string(200, 's')), kResultOk, nullptr},     // cut to 126
      {"INFO" + SubChunk("INAM", std::string("ab\0cd", 5)), kResultOk, "ab"},
      {"INFO" + SubChunk("INAM", "Song  "), kResultOk, "Song"},
      {"INFO" + SubChunk("INAM", "Song").substr(0, 10), kRiffNoSubChunks, ""},  // runs past the list
      {"INFO" + std::string(3, '\0') + SubChunk("ICMT", "c") + SubChunk("INAM", "Last"), kResultOk, "Last"},
  };
  for (const Case& c : cases) {
    const Read read = ReadRiff(audio::Riff("data", c.info));
    EXPECT_EQ(read.result, c.result) << c.info;
    if (c.title) {
      EXPECT_STREQ(read.record.title, c.title) << c.info;
    }
  }
  const Read longName = ReadRiff(audio::Riff("data", "INFO" + SubChunk("INAM", std::string(200, 's'))));
  EXPECT_EQ(std::string(longName.record.title), std::string(126, 's'));
}

TEST(RiffInfoReader, AllSixFieldsAndAListLongerThanTheFile) {
  const std::string info = "INFO" + SubChunk("INAM", "t") + SubChunk("IART", "a") + SubChunk("IPRD", "p") +
                           SubChunk("ICMT", "c") + SubChunk("ICRD", "2001") + SubChunk("IGNR", "g");
  std::string file = audio::Riff("data", info);
  // The list's size stands right behind its id. It is now far larger than the file, so the reader
  // has to stop at the end of the bytes it was given.
  file.replace(file.find("LIST") + 4, 4, audio::LittleEndian(0x7FFFFFFF));
  const Read read = ReadRiff(file);
  ASSERT_EQ(read.result, kResultOk);
  EXPECT_STREQ(read.record.title, "t");
  EXPECT_STREQ(read.record.artist, "a");
  EXPECT_STREQ(read.record.album, "p");
  EXPECT_STREQ(read.record.comment, "c");
  EXPECT_STREQ(read.record.year, "2001");
  EXPECT_STREQ(read.record.genreName, "g");
}

TEST(RiffInfoReader, ParseInfoListOnABlock) {
  CRiffInfoReader reader;
  const std::string list = "INFO" + SubChunk("IART", "Block");
  EXPECT_EQ(reader.ParseInfoList(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()), kResultOk);
  EXPECT_STREQ(reader.record.artist, "Block");
  // Three bytes cannot hold the list type, so this must be refused even though the bytes behind
  // them are valid.
  EXPECT_EQ(reader.ParseInfoList(reinterpret_cast<const std::uint8_t*>(list.data()), 3), kRiffNotInfo);
}

}  // namespace
