/*
 * Checks how the tags and stream facts of FLAC and Ogg files become a catalogue item, and which
 * reader an extension gets. Comment blocks built in memory go through Parse, so damage can be
 * placed byte by byte. The lookups and FillMediaItem get values set by hand, with Info() as the
 * common input of the case that fills an item and the case that saves and loads one. Last,
 * EncodedFiles writes a tone, runs it through an encoder of the host and reads the result with
 * CMediaFileReader; those cases skip themselves when the tool is absent.
 */
#include "readers/AudioFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/results/AudioFormatResults.h"
#include "catalogue/MediaItemList.h"
#include "readers/MediaFileReader.h"
#include "support/FormatBytes.h"
#include "support/TempFolder.h"

namespace {

using namespace formats;
using readers::AudioFileInfo;
using readers::AudioTexts;

// Passes the block with its length, because the binary length fields in it contain zero bytes.
// Each call starts from a fresh AudioTexts, so a field the parser leaves alone shows its default:
// an empty text, or -1 for the track number.
AudioTexts Parse(const std::string& comment) {
  AudioTexts texts;
  readers::ParseVorbisComment(reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size(), &texts);
  return texts;
}

TEST(VorbisComment, KeysInAnyCaseAndTheFirstValueOfEach) {
  // COMMENTS differs from COMMENT by one letter at the end, so a parser that compares only the
  // start of a key would fill the comment here. The entries without a key or without an equals
  // sign must be passed over without ending the walk, since GENRE comes after them.
  const AudioTexts t = Parse(VorbisComment({"ArTiSt=One", "ARTIST=Two", "title=", "TITLE=Named late", "noequals",
                                            "=value without key", "GENRE=Folk", "GENRE=Pop", "COMMENTS=not ours"}));
  EXPECT_EQ(t.artist, "One");
  EXPECT_EQ(t.title, "Named late");  // an empty value counts as none
  EXPECT_EQ(t.genre, "Folk");
  EXPECT_EQ(t.comment, "");
  EXPECT_EQ(t.album, "");
  EXPECT_EQ(t.trackNumber, -1);
}

TEST(VorbisComment, CommentBeforeDescriptionWhereverEachStands) {
  // Both orders are needed: with one alone, a parser that simply keeps the first or the last of
  // the two would pass.
  EXPECT_EQ(Parse(VorbisComment({"DESCRIPTION=d", "COMMENT=c"})).comment, "c");
  EXPECT_EQ(Parse(VorbisComment({"COMMENT=c", "DESCRIPTION=d"})).comment, "c");
  EXPECT_EQ(Parse(VorbisComment({"description=d"})).comment, "d");
}

TEST(VorbisComment, TrackNumbers) {
  // The number is read from the digits before a slash, after leading blanks, so "3/12" gives 3 and
  // " 05" gives 5. Zero and texts that don't start with a digit count as no number, -1. A value
  // too large for an int stops at the highest int instead of wrapping round.
  const struct {
    const char* field;
    int track;
  } cases[] = {{"TRACKNUMBER=3/12", 3},
               {"TRACKNUMBER= 05", 5},
               {"tracknumber=12", 12},
               {"TRACKNUMBER=0", -1},
               {"TRACKNUMBER=A1", -1},
               {"TRACKNUMBER=/4", -1},
               {"TRACKNUMBER=99999999999", 0x7FFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(Parse(VorbisComment({c.field})).trackNumber, c.track) << c.field;
}

// Fields that claim more than there is end the walk; what came before stands.
TEST(VorbisComment, CutAndLyingCommentsGiveTheWholeFieldsBeforeTheDamage) {
  const std::string whole = VorbisComment({"TITLE=One", "ALBUM=Two"});
  // The last field, "ALBUM=Two", claims 9 bytes and only 8 are left. It must be dropped whole, not
  // handed over as "Tw", while the title read before it stays.
  EXPECT_EQ(Parse(whole.substr(0, whole.size() - 1)).title, "One");
  EXPECT_EQ(Parse(whole.substr(0, whole.size() - 1)).album, "");
  std::string many = whole;
  many[8] = '\x7F';  // a count far above the fields
  // The count is only an upper bound: the walk reads both real fields and stops where the data
  // ends.
  EXPECT_EQ(Parse(many).album, "Two");
  std::string vendor = whole;
  // The block opens with the vendor's length in four bytes, lowest first, so byte 3 is the highest
  // one. 0x7F there claims more than two thousand million bytes, and no field can be located
  // behind it.
  vendor[3] = '\x7F';  // a vendor longer than everything
  EXPECT_EQ(Parse(vendor).title, "");
  EXPECT_EQ(Parse("").title, "");
}

TEST(AudioFile, AverageBitRateAndExtensions) {
  // The arguments are bytes and milliseconds: 1000000 bytes are 8000000 bits, over 8 seconds
  // 1000000 bits per second. A duration of zero gives 0 instead of a division by zero, and a
  // result beyond 32 bits stops at the highest value.
  EXPECT_EQ(readers::AverageBitRate(1000000, 8000), 1000000u);
  EXPECT_EQ(readers::AverageBitRate(1000000, 0), 0u);
  EXPECT_EQ(readers::AverageBitRate(~0ull / 2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(readers::AudioReaderFor("FLAC"), &readers::ReadFlac);
  EXPECT_EQ(readers::AudioReaderFor("Opus"), &readers::ReadOgg);
  EXPECT_EQ(readers::AudioReaderFor("oga"), &readers::ReadOgg);
  EXPECT_EQ(readers::AudioReaderFor("ogg"), &readers::ReadOgg);
  EXPECT_EQ(readers::AudioReaderFor("m4a"), &readers::ReadMp4);
  EXPECT_EQ(readers::AudioReaderFor("MP4"), &readers::ReadMp4);
  // A null pointer means that the extension belongs to none of these readers. "flac2" shows that
  // the whole extension must match, not just its start.
  for (const char* other : {"mp3", "ape", "aac", "wav", "", "flac2"}) {
    EXPECT_EQ(readers::AudioReaderFor(other), nullptr);
    EXPECT_EQ(readers::ContainerName(other), nullptr);
  }
  // What the walks look for is what the readers take.
  for (const char* extension : readers::kAudioFileExtensions)
    EXPECT_NE(readers::AudioReaderFor(extension), nullptr) << extension;
  // This names the container and not the coding inside it: "opus" gives "Ogg" here, while
  // FormatName gives "Opus" for an item with that coding.
  EXPECT_STREQ(readers::ContainerName("Flac"), "FLAC");
  EXPECT_STREQ(readers::ContainerName("opus"), "Ogg");
  EXPECT_STREQ(readers::ContainerName("M4A"), "MP4");
}

// Values picked to lie on the far side of a limit of the stored record: a rate above 65535, a
// duration one millisecond short of 255 seconds, a text with a character the code page lacks and
// one that is too long. Changing one of them means changing the results expected in the fill case.
AudioFileInfo Info() {
  AudioFileInfo info;
  info.stream.coding = StreamFacts::kCodingFlac;
  info.stream.samplingRate = 96000;
  info.stream.channels = 1;
  info.stream.bitsPerSample = 24;
  info.stream.milliseconds = 254999;
  info.stream.bitRate = 1411499;
  info.stream.audioBytes = 45000000;
  info.texts.title = u8"日本語のタイトル";
  info.texts.artist = u8"Price \u20AC5";           // code page 932 has no euro sign
  info.texts.album = std::string(200, 'a') + "!";  // longer than the field
  info.texts.date = "2020 ";
  info.texts.trackNumber = 3;
  info.texts.genreCode = 17;
  return info;
}

TEST(AudioFile, FillMediaItemConvertsTheTextsAndMarksTheCoding) {
  CMediaItem item;
  readers::FillMediaItem(Info(), &item);
  const MediaItemRecord& r = item.record;
  EXPECT_STREQ(r.title, "日本語のタイトル");  // code page 932 at run time
  EXPECT_STREQ(r.artist, "Price ?5");
  // 127 of the 201 characters stay, followed by the closing zero, so the "!" at the end is lost.
  EXPECT_EQ(std::strlen(r.album), 127u);  // cut as a UTF-8 text of an ID3v2 tag is
  EXPECT_STREQ(r.year, "2020");           // trailing blanks go, as for tags of MP3 files
  EXPECT_STREQ(r.comment, "");
  EXPECT_EQ(r.trackNumber, 3);
  EXPECT_EQ(r.genreCode, 17);
  const StreamFacts& f = r.streamFacts;
  EXPECT_EQ(f.version, 0);
  EXPECT_EQ(f.layer, 0);
  EXPECT_EQ(f.coding, StreamFacts::kCodingFlac);
  EXPECT_EQ(f.channelMode, 3);  // one channel, as MPEG says it
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.bitsPerSample, 24);
  EXPECT_EQ(f.samplingRate, 0);  // 96 kHz does not fit the 16-bit field
  EXPECT_EQ(f.fullSamplingRate, 96000u);
  // SamplingRateHz finds the whole rate although the narrow field holds 0; code that reads
  // samplingRate directly would see no rate for this item.
  EXPECT_EQ(f.SamplingRateHz(), 96000u);
  // The record keeps thousands of bits per second and whole seconds. Both are cut, not rounded:
  // 254999 ms become 254, where rounding would give 255.
  EXPECT_EQ(f.bitRate, 1411);
  EXPECT_EQ(f.playingTime, 254);
  EXPECT_EQ(f.streamLength, 45000000u);
  EXPECT_EQ(f.flags, 0u);
  EXPECT_STREQ(readers::FormatName(r), "FLAC");
}

TEST(AudioFile, FormatNames) {
  const struct {
    std::uint8_t coding;
    std::uint32_t flags;
    const char* name;
  } cases[] = {{StreamFacts::kCodingMpeg, 0, "MP3"},  {StreamFacts::kCodingMpeg, ItemFlag::kApe, "APE"},
               {StreamFacts::kCodingFlac, 0, "FLAC"}, {StreamFacts::kCodingVorbis, 0, "Vorbis"},
               {StreamFacts::kCodingOpus, 0, "Opus"}, {StreamFacts::kCodingAac, 0, "AAC"},
               {StreamFacts::kCodingAlac, 0, "ALAC"}};
  // The coding alone can't tell MP3 from APE, as both rows carry kCodingMpeg; the item's kApe flag
  // decides between them.
  for (const auto& c : cases) {
    MediaItemRecord r{};
    r.streamFacts.coding = c.coding;
    r.flags = c.flags;
    EXPECT_STREQ(readers::FormatName(r), c.name);
  }
}

// The coding byte and the wide rate live in the stored block: a list keeps them.
TEST(AudioFile, AListKeepsTheCodingAndTheWholeRate) {
  TempFolder temp;
  CMediaItemList list;
  CMediaItem item;
  readers::FillMediaItem(Info(), &item);
  item.record.flags = ItemFlag::kReadComplete;
  list.AddTail(item);
  ASSERT_EQ(list.Save(temp.Join("a.MLF").c_str()), kResultOk);
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp.Join("a.MLF").c_str()), kResultOk);
  ItemPosition at = loaded.GetHeadPosition();
  const StreamFacts& f = loaded.GetNext(at).record.streamFacts;
  // Compares the block byte for byte, so a stream fact added later is covered without a new line
  // here.
  EXPECT_EQ(std::memcmp(&f, &item.record.streamFacts, sizeof f), 0);
}

// Files made by the encoders of the host, when it has them (the test run's
// machines do): a short generated tone through each, read back.
class EncodedFiles : public ::testing::Test {
 protected:
  // Asks the shell whether the tool can be found. On Windows the answer is no, so the cases below
  // skip there.
  static bool Have(const char* tool) {
#ifdef _WIN32
    (void)tool;
    return false;
#else
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
#endif
  }

  // 1.5 s of 44.1 kHz stereo 16-bit sound.
  void WriteWav() {
    // 66150 frames at 44100 per second are 1.5 s; a frame is two 16-bit samples, 4 bytes, which
    // makes 264600 bytes of sound. The 36 added in the RIFF size counts the header behind that
    // size field.
    const std::uint32_t frames = 66150, bytes = frames * 4;
    std::string wav = "RIFF" + LittleEndian(36 + bytes) + "WAVEfmt " + LittleEndian(16) + LittleEndian16(1) +
                      LittleEndian16(2) + LittleEndian(44100) + LittleEndian(44100 * 4) + LittleEndian16(4) +
                      LittleEndian16(16) + "data" + LittleEndian(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
      // The mask and the division give 0 to 16383, and taking 8192 off centres this on zero, a
      // quarter of full scale. The cast keeps the low 16 bits, so 0 becomes 0xE000, which is -8192
      // as a signed sample.
      const auto v = static_cast<std::uint16_t>(((i * 440 * 65536 / 44100) & 0xFFFF) / 4 - 8192);
      wav += LittleEndian16(v) + LittleEndian16(v);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // encoder opens it.
    std::ofstream(temp_.hostPath() + "/tone.wav", std::ios::binary) << wav;
  }

  // Runs the command inside the temporary folder, which lets the cases use bare file names.
  void Encode(const std::string& command) {
    WriteWav();
    const std::string line = "cd '" + temp_.hostPath() + "' && " + command + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }

  // The result refers to item_, so it stays valid for the whole case, but another ReadBack would
  // overwrite it. The cases also look at reader_.audio afterwards, which has the duration in
  // milliseconds that the record keeps only in seconds.
  const MediaItemRecord& ReadBack(const std::string& name) {
    reader_.otherFormats = true;
    EXPECT_EQ(reader_.ReadMediaFile(temp_.Join(name).c_str(), &item_, platform::Guid{}, VolumeRecord{}), kResultOk)
        << std::hex << reader_.formatResult;
    return item_.record;
  }

  TempFolder temp_;
  CMediaFileReader reader_;
  CMediaItem item_;
};

TEST_F(EncodedFiles, Flac) {
  if (!Have("flac")) GTEST_SKIP() << "no flac";
  Encode(
      "flac -s -f -T TITLE=Tone -T ARTIST=Maker -T ALBUM=Tests -T DATE=2026 -T TRACKNUMBER=2/5 "
      "-T GENRE=Noise -T COMMENT=made -o tone.flac tone.wav");
  const MediaItemRecord& r = ReadBack("tone.flac");
  EXPECT_STREQ(r.title, "Tone");
  EXPECT_STREQ(r.artist, "Maker");
  EXPECT_STREQ(r.album, "Tests");
  EXPECT_STREQ(r.year, "2026");
  EXPECT_STREQ(r.genreName, "Noise");
  EXPECT_STREQ(r.comment, "made");
  EXPECT_EQ(r.trackNumber, 2);
  EXPECT_EQ(r.streamFacts.coding, StreamFacts::kCodingFlac);
  EXPECT_EQ(r.streamFacts.samplingRate, 44100);
  EXPECT_EQ(r.streamFacts.channels, 2);
  EXPECT_EQ(r.streamFacts.bitsPerSample, 16);
  // Exact, because FLAC stores its number of samples: 66150 / 44100 s.
  EXPECT_EQ(reader_.audio.stream.milliseconds, 1500u);
  EXPECT_GT(r.streamFacts.bitRate, 0);
  EXPECT_TRUE(r.flags & ItemFlag::kReadComplete);
}

TEST_F(EncodedFiles, Vorbis) {
  if (!Have("oggenc")) GTEST_SKIP() << "no oggenc";
  Encode("oggenc -Q -t Tone -a Maker -l Tests -d 2026 -N 4 -G Noise -c COMMENT=made -o tone.ogg tone.wav");
  const MediaItemRecord& r = ReadBack("tone.ogg");
  EXPECT_STREQ(r.title, "Tone");
  EXPECT_STREQ(r.artist, "Maker");
  EXPECT_STREQ(r.album, "Tests");
  EXPECT_STREQ(r.year, "2026");
  EXPECT_STREQ(r.genreName, "Noise");
  EXPECT_STREQ(r.comment, "made");
  EXPECT_EQ(r.trackNumber, 4);
  EXPECT_EQ(r.streamFacts.coding, StreamFacts::kCodingVorbis);
  EXPECT_EQ(r.streamFacts.samplingRate, 44100);
  EXPECT_EQ(r.streamFacts.channels, 2);
  // The length is exact for this lossy coding too, as the position in the last Ogg page tells
  // where the sound ends.
  EXPECT_EQ(reader_.audio.stream.milliseconds, 1500u);
  EXPECT_GT(r.streamFacts.bitRate, 0);
}

TEST_F(EncodedFiles, Opus) {
  if (!Have("opusenc")) GTEST_SKIP() << "no opusenc";
  Encode(
      "opusenc --quiet --title Tone --artist Maker --album Tests --date 2026 --genre Noise "
      "--comment TRACKNUMBER=6 tone.wav tone.opus");
  const MediaItemRecord& r = ReadBack("tone.opus");
  EXPECT_STREQ(r.title, "Tone");
  EXPECT_STREQ(r.artist, "Maker");
  EXPECT_STREQ(r.album, "Tests");
  EXPECT_STREQ(r.year, "2026");
  EXPECT_STREQ(r.genreName, "Noise");
  EXPECT_EQ(r.trackNumber, 6);
  EXPECT_EQ(r.streamFacts.coding, StreamFacts::kCodingOpus);
  // Opus counts its time at 48 kHz whatever the rate of the source, so the tone's 44100 doesn't
  // come back.
  EXPECT_EQ(r.streamFacts.samplingRate, 48000);
  EXPECT_EQ(r.streamFacts.channels, 2);
  // The tone is resampled on its way in, so the length is checked within 25 ms and not to the
  // millisecond.
  EXPECT_NEAR(static_cast<double>(reader_.audio.stream.milliseconds), 1500, 25);
  EXPECT_GT(r.streamFacts.bitRate, 0);
}

}  // namespace
