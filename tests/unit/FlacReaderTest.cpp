/*
 * Checks readers::ReadFlac on FLAC files put together in memory: the stream facts, the comment
 * texts, the blocks it has to step over, and the result codes for damaged or cut files. Each test
 * builds bytes with the format helpers and passes them through Read, which wraps them in a source
 * that records its fetches. Expected values follow from the numbers given to StreamInfo and the
 * amount of audio appended.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/results/AudioFormatResults.h"
#include "readers/AudioFile.h"
#include "support/FormatBytes.h"

namespace {

using namespace formats;
using readers::AudioFileInfo;

const std::vector<std::string> kFields = {"TITLE=Song",   "ARTIST=Band", "ALBUM=Record",    "DATE=1999",
                                          "COMMENT=Nice", "GENRE=Rock",  "TRACKNUMBER=3/12"};

// Runs the reader over bytes in memory and, if asked, reports how many fetches it made. The cause
// starts at -1 so that the check for 0 proves the reader sets it, on refused files as well: a
// damaged format is not a file error.
Result Read(const std::string& bytes, AudioFileInfo* info, int* fetches = nullptr) {
  CountingSource source(bytes);
  int cause = -1;
  const Result result = readers::ReadFlac(source, info, &cause);
  EXPECT_EQ(cause, 0);
  if (fetches) *fetches = static_cast<int>(source.fetches.size());
  return result;
}

TEST(FlacReader, StreamInfoAndCommentGiveFactsAndTexts) {
  const std::string file = Flac({StreamInfo(44100, 2, 16, 441000), FlacBlock(3, std::string(36, '\0')),
                                 FlacBlock(4, VorbisComment(kFields)), FlacBlock(1, std::string(8192, '\0'))},
                                50000);
  AudioFileInfo info;
  int fetches = 0;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  EXPECT_EQ(fetches, 1);  // the head holds it all
  EXPECT_EQ(info.stream.coding, StreamFacts::kCodingFlac);
  EXPECT_EQ(info.stream.samplingRate, 44100u);
  EXPECT_EQ(info.stream.channels, 2u);
  EXPECT_EQ(info.stream.bitsPerSample, 16u);
  // 441000 samples at 44100 Hz are 10 seconds.
  EXPECT_EQ(info.stream.milliseconds, 10000u);
  // The padding's header is in the window: the audio is what follows it.
  EXPECT_EQ(info.stream.audioBytes, 50000u);
  // 50000 bytes of audio are 400000 bits, spread over 10 seconds.
  EXPECT_EQ(info.stream.bitRate, 40000u);
  EXPECT_EQ(info.texts.title, "Song");
  EXPECT_EQ(info.texts.artist, "Band");
  EXPECT_EQ(info.texts.album, "Record");
  EXPECT_EQ(info.texts.date, "1999");
  EXPECT_EQ(info.texts.comment, "Nice");
  EXPECT_EQ(info.texts.genre, "Rock");
  // Only the number before the slash of "3/12" is taken.
  EXPECT_EQ(info.texts.trackNumber, 3);
}

TEST(FlacReader, HighRatesAndManyChannelsKeepTheirValues) {
  AudioFileInfo info;
  // Five hours at 192000 Hz are 3456000000 samples, too many for a signed 32-bit number, and
  // turning them into milliseconds by way of a factor of 1000 needs 64 bits.
  ASSERT_EQ(Read(Flac({StreamInfo(192000, 6, 24, 192000ull * 3600 * 5)}), &info), kResultOk);
  EXPECT_EQ(info.stream.samplingRate, 192000u);
  EXPECT_EQ(info.stream.channels, 6u);
  EXPECT_EQ(info.stream.bitsPerSample, 24u);
  EXPECT_EQ(info.stream.milliseconds, 5ull * 3600 * 1000);  // 36-bit sample counts
  EXPECT_EQ(info.texts.title, "");
  // Without a comment block the texts stay empty and the track number is -1, which tells "none"
  // from a track 0.
  EXPECT_EQ(info.texts.trackNumber, -1);
}

// A tagger's ID3v2 tag with a picture in front, then a picture block before
// the comment: each is passed over by its header, one read after each.
TEST(FlacReader, PicturesBeforeTheCommentAndAnId3v2TagInFrontArePassedOver) {
  const std::string id3 = audio::Tag(audio::Frame("APIC", std::string(20000, 'p')));
  const std::string file =
      id3 + Flac({StreamInfo(48000, 1, 16, 48000), FlacBlock(6, std::string(100000, 'q')),
                  FlacBlock(4, VorbisComment({"title=Behind the picture", "TITLE=second value"}))});
  AudioFileInfo info;
  int fetches = 0;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  // At most one fetch for the head, one behind the ID3v2 tag and one behind the picture; reading
  // through the 100000 picture bytes would take more.
  EXPECT_LE(fetches, 3);
  EXPECT_EQ(info.stream.samplingRate, 48000u);
  EXPECT_EQ(info.stream.channels, 1u);
  // Field names match in any case, and of a repeated field the first value is kept.
  EXPECT_EQ(info.texts.title, "Behind the picture");
}

TEST(FlacReader, ACommentOfEveryPassedBlockKindIsFound) {
  // Kinds 0 (STREAMINFO) and 4 (the comment) are left out as they are the ones read; 126 is a kind
  // the format reserves.
  for (int kind : {1, 2, 3, 5, 6, 126}) {
    AudioFileInfo info;
    ASSERT_EQ(Read(Flac({StreamInfo(44100, 2, 16, 0), FlacBlock(kind, std::string(300, '\x01')),
                         FlacBlock(4, VorbisComment({"ALBUM=A"}))}),
                   &info),
              kResultOk)
        << kind;
    EXPECT_EQ(info.texts.album, "A") << kind;
    EXPECT_EQ(info.stream.milliseconds, 0u);  // no sample count: no time, no average
    // With a playing time of 0 there is nothing to divide by, so the bit rate has to be 0 as well.
    EXPECT_EQ(info.stream.bitRate, 0u);
  }
}

TEST(FlacReader, DamagedStreamsGiveTheirCodes) {
  std::string rateZero = StreamInfo(44100, 2, 16, 1000);
  // Behind the 4-byte block header, the 20-bit sampling rate fills bytes 10 and 11 and the upper
  // half of byte 12. The mask keeps the lower half, where the channel count and a bit of the
  // sample size lie, so that the rate alone is wrong.
  rateZero[4 + 10] = rateZero[4 + 11] = 0;
  rateZero[4 + 12] &= 0x0F;
  // kFlacNoStream means that no "fLaC" signature was found; kFlacBadStreamInfo that it was, but no
  // usable STREAMINFO block comes first.
  const struct {
    const char* what;
    std::string bytes;
    Result result;
  } cases[] = {
      {"empty", "", kFlacNoStream},
      {"an MP3", audio::Mpeg1Frame(), kFlacNoStream},
      {"an ID3v2 tag and nothing behind it", audio::Tag(audio::Frame("TIT2", audio::Text("x"))), kFlacNoStream},
      {"an ID3v2 tag claiming more than the file",
       "ID3\x03\x00\x00\x7F\x7F\x7F\x7F"
       "fLaC",
       kFlacNoStream},
      {"no block", "fLaC", kFlacBadStreamInfo},
      {"a comment first", Flac({FlacBlock(4, VorbisComment(kFields))}), kFlacBadStreamInfo},
      {"a short STREAMINFO", Flac({FlacBlock(0, std::string(20, '\0'))}), kFlacBadStreamInfo},
      {"sampling rate 0", Flac({rateZero}), kFlacBadStreamInfo},
  };
  for (const auto& c : cases) {
    AudioFileInfo info;
    EXPECT_EQ(Read(c.bytes, &info), c.result) << c.what;
  }
}

// A file cut anywhere: before its stream information it is refused; after
// it, it is read with the comment fields that are there whole.
TEST(FlacReader, CutFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::string comment = VorbisComment(kFields);
  const std::string file = Flac({StreamInfo(44100, 2, 16, 44100), FlacBlock(4, comment)}, 100);
  // 4 bytes of signature, 38 of STREAMINFO (a 4-byte header and 34 bytes) and the comment's own
  // 4-byte header: its content starts at 46.
  const std::size_t commentAt = 4 + 38 + 4;
  const struct {
    // The cuts sit on the borders: 41 lacks the last byte of STREAMINFO and is refused, 42 has it
    // whole and is read without a title. The last cut takes a byte of audio only, which changes
    // neither result nor title.
    std::size_t cut;
    Result result;
    const char* title;
  } cases[] = {
      {3, kFlacNoStream, ""},
      {4, kFlacBadStreamInfo, ""},
      {20, kFlacBadStreamInfo, ""},
      {4 + 37, kFlacBadStreamInfo, ""},
      {4 + 38, kResultOk, ""},
      {commentAt + 10, kResultOk, ""},  // the comment block cut short is not read
      {commentAt + comment.size(), kResultOk, "Song"},
      {file.size() - 1, kResultOk, "Song"},
  };
  for (const auto& c : cases) {
    AudioFileInfo info;
    EXPECT_EQ(Read(file.substr(0, c.cut), &info), c.result) << c.cut;
    EXPECT_EQ(info.texts.title, c.title) << c.cut;
  }
}

}  // namespace
