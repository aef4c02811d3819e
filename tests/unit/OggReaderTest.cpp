/*
 * Builds Ogg files in memory and checks what readers::ReadOgg reports for Vorbis and Opus streams.
 * Vorbis lays out the three header packets and some audio, and OggStream turns packets into pages,
 * with the granule given to File as the stream's final position. Facts and texts come from the
 * packets at the head, the playing time from the last page, so the tests damage, lengthen or cut
 * these two ends separately. Read also hands out the list of fetches, which lets a test limit how
 * much of a file is touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/results/AudioFormatResults.h"
#include "readers/AudioFile.h"
#include "support/FormatBytes.h"

namespace {

using namespace formats;
using readers::AudioFileInfo;

using Fetches = std::vector<std::pair<std::uint64_t, std::size_t>>;

// With the cause preset to -1, the check for 0 shows that the reader sets it on success and on
// refusal alike.
Result Read(const std::string& bytes, AudioFileInfo* info, Fetches* fetches = nullptr) {
  CountingSource source(bytes);
  int cause = -1;
  const Result result = readers::ReadOgg(source, info, &cause);
  EXPECT_EQ(cause, 0);
  if (fetches) *fetches = source.fetches;
  return result;
}

// Identification, comment and setup packets, then audio packets.
OggStream Vorbis(const std::vector<std::string>& fields, std::size_t maxSegments = 255, int audioPackets = 40) {
  // The serial matters to the last-page test, which forges a page with the same 0x1234. A small
  // maxSegments spreads long packets over many pages.
  OggStream stream(0x1234, maxSegments);
  stream.Add(VorbisId(2, 44100, 128000), true);
  stream.Add(VorbisCommentPacket(fields), true);
  stream.Add("\x05vorbis" + std::string(3000, 's'));
  for (int i = 0; i < audioPackets; ++i) stream.Add(std::string(400, static_cast<char>(i)), i == 0);
  return stream;
}

TEST(OggReader, VorbisHeadersAndTheLastGranuleGiveFactsAndTexts) {
  // The field names are in mixed case on purpose: they must match whatever their case. The granule
  // is 242550 samples, which at 44100 a second are 5.5 s.
  const std::string file = Vorbis({"TITLE=Song", "artist=Band", "Album=Record", "DATE=2001", "DESCRIPTION=About",
                                   "GENRE=Jazz", "TRACKNUMBER=7"})
                               .File(44100 * 5 + 22050);
  AudioFileInfo info;
  Fetches fetches;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  EXPECT_LE(fetches.size(), 3u);
  EXPECT_EQ(info.stream.coding, StreamFacts::kCodingVorbis);
  EXPECT_EQ(info.stream.samplingRate, 44100u);
  EXPECT_EQ(info.stream.channels, 2u);
  EXPECT_EQ(info.stream.milliseconds, 5500u);
  EXPECT_EQ(info.stream.bitRate, 128000u);  // the nominal one, given
  EXPECT_EQ(info.texts.title, "Song");
  EXPECT_EQ(info.texts.artist, "Band");
  EXPECT_EQ(info.texts.album, "Record");
  EXPECT_EQ(info.texts.date, "2001");
  EXPECT_EQ(info.texts.comment, "About");
  EXPECT_EQ(info.texts.genre, "Jazz");
  EXPECT_EQ(info.texts.trackNumber, 7);
}

// A comment of 30 pages (a small page size, as a long comment or a picture
// in it makes): gathered across them.
TEST(OggReader, ACommentAcrossPagesIsGathered) {
  const std::string longText(6000, 'c');
  // One segment holds at most 255 bytes, so the comment has to be put together from many pages
  // with their headers left out. The title behind the long text comes out right only if no byte is
  // lost or added on the way.
  const std::string file = Vorbis({"COMMENT=" + longText, "TITLE=After the long one"}, 1).File(44100);
  AudioFileInfo info;
  Fetches fetches;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  EXPECT_EQ(info.texts.comment, longText);
  EXPECT_EQ(info.texts.title, "After the long one");
  EXPECT_LE(fetches.size(), 3u);
  EXPECT_EQ(info.stream.milliseconds, 1000u);
}

// Beyond the second look at the head the comment is parsed as far as it
// came: the fields before the big one stand.
TEST(OggReader, AHugeCommentGivesTheFieldsBeforeWhatTheWindowsCut) {
  // Three fetches of at most 65536 bytes are 196608 in all, less than the picture's 200000, so
  // ARTIST cannot be reached within the limits checked below. The time still comes out, because it
  // is read from the end.
  const std::string file =
      Vorbis({"TITLE=First", "METADATA_BLOCK_PICTURE=" + std::string(200000, 'P'), "ARTIST=Lost"}).File(44100);
  AudioFileInfo info;
  Fetches fetches;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  EXPECT_EQ(info.texts.title, "First");
  EXPECT_EQ(info.texts.artist, "");
  EXPECT_LE(fetches.size(), 3u);
  for (const auto& [offset, length] : fetches) EXPECT_LE(length, 65536u);
  EXPECT_EQ(info.stream.milliseconds, 1000u);
}

TEST(OggReader, OpusCountsAt48kHzLessThePreSkip) {
  OggStream stream(7);
  stream.Add(OpusHead(1, 312), true);
  stream.Add(OpusTags({"TITLE=Voice", "TRACKNUMBER=2/9"}), true);
  for (int i = 0; i < 50; ++i) stream.Add(std::string(160, 'o'), i == 0);
  AudioFileInfo info;
  // The pre-skip of 312 is taken off the final granule: 144312 - 312 = 144000 samples, at 48000 a
  // second 3 s. Without that the time would be 3006 ms.
  const std::string file = stream.File(48000 * 3 + 312);
  ASSERT_EQ(Read(file, &info), kResultOk);
  EXPECT_EQ(info.stream.coding, StreamFacts::kCodingOpus);
  EXPECT_EQ(info.stream.samplingRate, 48000u);
  EXPECT_EQ(info.stream.channels, 1u);
  EXPECT_EQ(info.stream.milliseconds, 3000u);
  EXPECT_EQ(info.texts.title, "Voice");
  EXPECT_EQ(info.texts.trackNumber, 2);
  EXPECT_GT(info.stream.bitRate, 0u);  // the average: Opus states none
  EXPECT_EQ(info.stream.bitRate, info.stream.audioBytes * 8 / 3);
}

// The last page is found by its stream's serial and a CRC that holds: a
// page of another stream behind it, "OggS" inside the audio and an ID3v1
// tag at the very end do not mislead it.
TEST(OggReader, TheLastPageIsTheStreamsOwn) {
  const std::string file = Vorbis({"TITLE=x"}).File(44100 * 2);
  // If this page were taken for the last one, the time would be 100000 ms; with the fake below it
  // would be 200000 ms.
  const std::string other = OggPage(0x9999, 0, 6, 44100ull * 100, {std::string(100, 'z')});
  std::string fake = OggPage(0x1234, 99, 0, 44100ull * 200, {std::string(50, 'f')});
  fake[fake.size() - 1] ^= 1;  // its CRC no longer holds
  const std::string tag = audio::Id3v1("t", "a", "b", "2001", "c", 1);
  // Each tail is tried alone first, then all three together, so that passing over one does not end
  // the search before the true last page.
  for (const std::string& tail : {other, fake, tag, fake + other + tag}) {
    AudioFileInfo info;
    ASSERT_EQ(Read(file + tail, &info), kResultOk);
    EXPECT_EQ(info.stream.milliseconds, 2000u);
  }
}

TEST(OggReader, NoLastPageLeavesTheTimeUnknown) {
  OggStream stream;
  stream.Add(VorbisId(2, 44100), true);
  stream.Add(VorbisCommentPacket({"TITLE=x"}), true);
  // The headers are whole, so the read succeeds with its texts. With no time there is no average
  // bit rate either, and both stay 0.
  std::string file = stream.File(~0ull);  // no packet ends on the last page
  AudioFileInfo info;
  ASSERT_EQ(Read(file, &info), kResultOk);
  EXPECT_EQ(info.stream.milliseconds, 0u);
  EXPECT_EQ(info.stream.bitRate, 0u);
  EXPECT_EQ(info.texts.title, "x");
}

TEST(OggReader, DamagedStreamsGiveTheirCodes) {
  std::string badVersion = VorbisId(2, 44100);
  // Byte 7 follows the packet type and "vorbis" and is the lowest byte of the version. It is
  // changed before the page is built, so the page itself is sound and only the header check can
  // refuse it.
  badVersion[7] = 1;
  std::string opusMajor = OpusHead(2, 0);
  // Byte 8 follows "OpusHead". The high four bits of the version are its major part, so 0x10 is
  // major version 1.
  opusMajor[8] = 0x10;
  auto one = [](const std::string& packet) {
    OggStream stream;
    stream.Add(packet, true);
    stream.Add(VorbisCommentPacket({}), true);
    return stream.File(1000);
  };
  std::string notVersion0 = one(VorbisId(2, 44100));
  // Byte 4 follows "OggS" and is the version of the page format, not of the codec.
  notVersion0[4] = 1;
  const struct {
    const char* what;
    std::string bytes;
    Result result;
  } cases[] = {
      {"empty", "", kOggNoStream},
      {"an MP3", audio::Mpeg1Frame(), kOggNoStream},
      {"a page of another version", notVersion0, kOggNoStream},
      {"a Speex stream", one("Speex   " + std::string(72, '\0')), kOggUnknownCoding},
      {"Vorbis version 1", one(badVersion), kOggBadHeader},
      {"Vorbis without channels", one(VorbisId(0, 44100)), kOggBadHeader},
      {"Vorbis at rate 0", one(VorbisId(2, 0)), kOggBadHeader},
      {"a short Vorbis header", one(VorbisId(2, 44100).substr(0, 20)), kOggBadHeader},
      {"Opus of a later major version", one(opusMajor), kOggBadHeader},
      {"Opus without channels", one(OpusHead(0, 0)), kOggBadHeader},
  };
  for (const auto& c : cases) {
    AudioFileInfo info;
    EXPECT_EQ(Read(c.bytes, &info), c.result) << c.what;
  }
}

TEST(OggReader, CutFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::vector<std::string> pages = Vorbis({"TITLE=Song", "ALBUM=" + std::string(300, 'a')}).Pages(44100);
  const std::size_t first = pages[0].size(), second = pages[1].size();
  // The fields and the granule must be the same as for the pages above, or the sizes taken from
  // those would not fit this file.
  const std::string file = Vorbis({"TITLE=Song", "ALBUM=" + std::string(300, 'a')}).File(44100);
  // The first page alone is enough for success, as it holds the coding, rate and channels. A
  // comment page short of one byte gives no texts at all, although TITLE comes first in it: a page
  // counts only when whole.
  const struct {
    std::size_t cut;
    Result result;
    const char* title;
  } cases[] = {
      {3, kOggNoStream, ""},
      {27, kOggNoStream, ""},  // a page header without its segment table
      {first - 1, kOggNoStream, ""},
      {first, kResultOk, ""},
      {first + second - 1, kResultOk, ""},  // a comment cut short
      {first + second, kResultOk, "Song"},
      {file.size() - 1, kResultOk, "Song"},
  };
  for (const auto& c : cases) {
    // A new info for each case, so that no title is left over from the one before.
    AudioFileInfo info;
    EXPECT_EQ(Read(file.substr(0, c.cut), &info), c.result) << c.cut;
    EXPECT_EQ(info.texts.title, c.title) << c.cut;
  }
}

}  // namespace
