/*
 * Builds small MP4 files in memory, box by box, and checks what readers::ReadMp4 reports for them.
 * AacTrack and Tagged make the usual sound track and tag list, Movie wraps them in a moov box, and
 * a test joins that with ftyp and mdat in the order it needs. Read passes the bytes through a
 * CountingSource, so a test can check the ranges fetched as well as the facts, texts and result
 * code. The expected numbers follow from the builders' arguments, so a changed builder means
 * changed expectations.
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

// The cause starts at -1 and must come back as 0, so the reader has to set it even where it
// refuses the file.
Result Read(const std::string& bytes, AudioFileInfo* info, Fetches* fetches = nullptr) {
  CountingSource source(bytes);
  int cause = -1;
  const Result result = readers::ReadMp4(source, info, &cause);
  EXPECT_EQ(cause, 0);
  if (fetches) *fetches = source.fetches;
  return result;
}

const std::string kJapanese = u8"日本語のタイトル";

// The duration counts in units of the track's time scale: 44100 * 185 units at 44100 a second are
// 185 s, the 185000 ms the tests expect.
std::string AacTrack(std::uint32_t avgBitRate = 256000) {
  return Track("soun", SoundEntry("mp4a", 2, 16, 44100, Esds(avgBitRate)), 44100, 44100ull * 185);
}

// The \xA9 stands in a literal of its own before ART, alb, day and cmt because a hex escape takes
// in every hex digit that follows it, and A, a, d and c are hex digits; n and g are not.
std::string Tagged() {
  return Tags(TextAtom("\xA9nam", kJapanese) +
              TextAtom("\xA9"
                       "ART",
                       "Artist") +
              TextAtom("\xA9"
                       "alb",
                       "Album") +
              TextAtom("\xA9"
                       "day",
                       "2004-05-06") +
              TextAtom("\xA9"
                       "cmt",
                       "Comment") +
              TextAtom("\xA9gen", "Pop") + Trkn(4, 11) + Atom("covr", 13, std::string(5000, 'J')));
}

std::string Movie(const std::string& tracks, const std::string& tags, int mvhdVersion = 0) {
  return Box("moov", TimeBox("mvhd", 1000, 185000, mvhdVersion) + tracks + tags);
}

TEST(Mp4Reader, AacMovieAtTheFrontGivesFactsAndTags) {
  const std::string file = Ftyp() + Movie(AacTrack(), Tagged()) + Box("mdat", std::string(300000, 'm'));
  AudioFileInfo info;
  Fetches fetches;
  ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
  EXPECT_LE(fetches.size(), 2u);
  EXPECT_EQ(info.stream.coding, StreamFacts::kCodingAac);
  EXPECT_EQ(info.stream.samplingRate, 44100u);
  EXPECT_EQ(info.stream.channels, 2u);
  // The sample entry says 16 bits, but for AAC the reader is to report none.
  EXPECT_EQ(info.stream.bitsPerSample, 0u);
  EXPECT_EQ(info.stream.milliseconds, 185000u);
  EXPECT_EQ(info.stream.bitRate, 256000u);  // from esds
  EXPECT_EQ(info.stream.audioBytes, 300000u);
  EXPECT_EQ(info.texts.title, kJapanese);
  EXPECT_EQ(info.texts.artist, "Artist");
  EXPECT_EQ(info.texts.album, "Album");
  EXPECT_EQ(info.texts.date, "2004-05-06");
  EXPECT_EQ(info.texts.comment, "Comment");
  EXPECT_EQ(info.texts.genre, "Pop");
  EXPECT_EQ(info.texts.trackNumber, 4);
}

// The audio first, the movie at the end: the audio is skipped by its
// header, and none of it is read.
TEST(Mp4Reader, MovieAtTheEndIsReachedBySkippingTheAudio) {
  const std::string mdat = Box("mdat", std::string(2000000, 'm'));
  for (const std::string& audioBox : {mdat, LargeBox("mdat", std::string(2000000, 'm'))}) {
    const std::string file = Ftyp() + audioBox + Box("free", "") + Movie(AacTrack(0), Tagged());
    AudioFileInfo info;
    Fetches fetches;
    ASSERT_EQ(Read(file, &info, &fetches), kResultOk);
    EXPECT_LE(fetches.size(), 2u);
    // A fetch must end within the first 4096 bytes or start behind the audio box. The look at the
    // head may take in the start of the audio, since the box header has to be read.
    for (const auto& [offset, length] : fetches)
      EXPECT_TRUE(offset + length <= 4096 || offset >= Ftyp().size() + audioBox.size()) << offset << " " << length;
    EXPECT_EQ(info.texts.title, kJapanese);
    EXPECT_EQ(info.stream.milliseconds, 185000u);
    EXPECT_EQ(info.stream.audioBytes, 2000000u);
    EXPECT_EQ(info.stream.bitRate, 2000000u * 8 / 185);  // esds says 0: the average
  }
}

TEST(Mp4Reader, SixtyFourBitSizesAndSizeZeroAreFollowed) {
  // The movie box with a 64-bit size, then audio "to the end of the file".
  const std::string moov = LargeBox("moov", TimeBox("mvhd", 600, 600 * 61, 1) + AacTrack() + Tagged());
  // A size field of 0 lets the box run to the end of the file, so the audio is all that follows
  // the 8-byte box header.
  const std::string file = Ftyp() + moov + BigEndian(0) + "mdat" + std::string(70000, 'm');
  AudioFileInfo info;
  ASSERT_EQ(Read(file, &info), kResultOk);
  EXPECT_EQ(info.texts.artist, "Artist");
  EXPECT_EQ(info.stream.audioBytes, 70000u);
  EXPECT_EQ(info.stream.milliseconds, 185000u);  // the track's time wins over the movie's
}

TEST(Mp4Reader, AlacGivesItsSetup) {
  // The entry itself gives 16 bits and a rate of 0, the box inside it 24 bits and 96000. The
  // checks hold only if the inner box wins.
  const std::string entry = SoundEntry("alac", 2, 16, 0, AlacBox(24, 2, 2116800, 96000));
  const std::string file =
      Ftyp() + Movie(Track("soun", entry, 96000, 96000ull * 10), Tags(Trkn(9, 0))) + Box("mdat", std::string(100, 'm'));
  AudioFileInfo info;
  ASSERT_EQ(Read(file, &info), kResultOk);
  EXPECT_EQ(info.stream.coding, StreamFacts::kCodingAlac);
  EXPECT_EQ(info.stream.samplingRate, 96000u);
  EXPECT_EQ(info.stream.bitsPerSample, 24u);
  EXPECT_EQ(info.stream.channels, 2u);
  EXPECT_EQ(info.stream.bitRate, 2116800u);
  EXPECT_EQ(info.stream.milliseconds, 10000u);
  EXPECT_EQ(info.texts.trackNumber, 9);  // a trkn without a total
  EXPECT_EQ(info.texts.title, "");
}

TEST(Mp4Reader, TheFirstSoundTrackIsTakenAndAGenreNumberIsAnId3v1Code) {
  const std::string video = Track("vide", Box("avc1", std::string(78, '\0')), 90000, 90000 * 5);
  // One channel here against two in the first sound track: the channel count tells which of them
  // was taken.
  const std::string second = Track("soun", SoundEntry("mp4a", 1, 16, 22050, Esds(64000)), 22050, 22050);
  // The number in gnre counts from 1, so 18 gives code 17. The title needs its length of 4 spelled
  // out, as its first byte is zero and would end a plain C string.
  const std::string tags = Tags(Atom("gnre", 0, BigEndian16(18)) + Atom("\xA9nam", 2, std::string("\0S\0o", 4)));
  const std::string file = Ftyp() + Movie(video + AacTrack() + second, tags) + Box("mdat", "");
  AudioFileInfo info;
  ASSERT_EQ(Read(file, &info), kResultOk);
  EXPECT_EQ(info.stream.channels, 2u);
  EXPECT_EQ(info.texts.genreCode, 17);
  EXPECT_EQ(info.texts.genre, "");
  EXPECT_EQ(info.texts.title, "So");  // UTF-16 text
}

TEST(Mp4Reader, DamagedOrSilentMoviesGiveTheirCodes) {
  const std::string video = Track("vide", Box("avc1", std::string(78, '\0')), 90000, 90000 * 5);
  const std::string opus = Track("soun", SoundEntry("Opus", 2, 16, 48000, ""), 48000, 48000);
  std::string tooLong = Ftyp() + Movie(AacTrack(), "");
  // This is the lowest byte of the big-endian size. Nothing follows the movie, so one byte more
  // already reaches past the end.
  tooLong[Ftyp().size() + 3] += 1;  // the movie box claims a byte more than the file
  // A size of 4 is less than the 8-byte box header, so the walk ends there and the good movie
  // behind it is not found. kMp4NoAudio means that a movie was found but none of its tracks is
  // sound in a coding the reader takes.
  const struct {
    const char* what;
    std::string bytes;
    Result result;
  } cases[] = {
      {"empty", "", kMp4NoMovie},
      {"an MP3", audio::Mpeg1Frame(), kMp4NoMovie},
      {"no movie", Ftyp() + Box("mdat", std::string(100, 'm')), kMp4NoMovie},
      {"a movie longer than the file", tooLong, kMp4NoMovie},
      {"a box of size 4", Ftyp() + BigEndian(4) + "moov" + Movie(AacTrack(), ""), kMp4NoMovie},
      {"a video alone", Ftyp() + Movie(video, "") + Box("mdat", ""), kMp4NoAudio},
      {"sound of another coding", Ftyp() + Movie(opus, "") + Box("mdat", ""), kMp4NoAudio},
      {"a movie without tracks", Ftyp() + Movie("", Tagged()), kMp4NoAudio},
  };
  for (const auto& c : cases) {
    AudioFileInfo info;
    EXPECT_EQ(Read(c.bytes, &info), c.result) << c.what;
  }
}

TEST(Mp4Reader, CutFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::string moov = Movie(AacTrack(), Tagged());
  const std::string file = Ftyp() + moov + Box("mdat", std::string(1000, 'm'));
  const std::size_t moovAt = Ftyp().size();
  // The cuts leave nothing, part of the first box header, ftyp alone, the start of the movie, and
  // the movie less its last byte. A partly present movie is not used.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, moovAt, moovAt + 100, moovAt + moov.size() - 1}) {
    AudioFileInfo info;
    EXPECT_EQ(Read(file.substr(0, cut), &info), kMp4NoMovie) << cut;
  }
  AudioFileInfo info;
  EXPECT_EQ(Read(file.substr(0, moovAt + moov.size() + 20), &info), kResultOk);  // the audio cut short
  EXPECT_EQ(info.texts.title, kJapanese);
}

}  // namespace
