/*
 * Checks how one media file becomes one item record: which tag supplies which field, what identity
 * and stream facts are filled in, and which result codes a failure leaves. Read writes the given
 * bytes to a temporary folder and runs the fixture's reader on them, and r() then shows the
 * record. Reader and item are shared by all reads within a test, so a later read also shows
 * whether values of an earlier one were cleared. The return value tells the outcome for the file,
 * while the reader's own result fields tell what each part of it met.
 */
#include "readers/MediaFileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/results/AudioFormatResults.h"
#include "base/results/Id3v1Results.h"
#include "base/results/Id3v2Results.h"
#include "base/results/MediaFileResults.h"
#include "base/results/MpegResults.h"
#include "base/results/RiffInfoResults.h"
#include "platform/File.h"
#include "support/AudioBytes.h"
#include "support/FormatBytes.h"
#include "support/TempFolder.h"

namespace {

using audio::Frame;
using audio::Text;

const platform::Guid kListId = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

class MediaFileReaderTest : public ::testing::Test {
 protected:
  Result Read(const std::string& name, const std::string& bytes) {
    temp_.WriteFile(name, bytes);
    volume_.serial = 0xCAFE;
    return reader_.ReadMediaFile(temp_.Join(name).c_str(), &item_, kListId, volume_);
  }
  // A reference into item_, so the next Read changes what it shows; copy the record to keep it.
  const MediaItemRecord& r() const { return item_.record; }

  // Two frames of 417 bytes each, hence the stream length of 834 expected below.
  static std::string Audio() { return audio::Mpeg1Frame() + audio::Mpeg1Frame(); }
  static std::string V11(int track) {
    std::string tag = audio::Id3v1("v1 title", "v1 artist", "v1 album", "1990", "v1", 17);
    // ID3v1.1 keeps the track in the last byte of the comment field, marked by a zero byte before
    // it. The comment given above is short enough to lose nothing.
    tag[125] = '\0';
    tag[126] = static_cast<char>(track);
    return tag;
  }

  TempFolder temp_;
  CMediaFileReader reader_;
  CMediaItem item_;
  VolumeRecord volume_{};
};

TEST_F(MediaFileReaderTest, Id3v2WinsOverRiffAndId3v1WhichGivesItsTrackAndBits) {
  const std::string riff = audio::Riff(audio::Mpeg1Frame(), "INFO" + audio::SubChunk("INAM", "riff"));
  // A TRCK of 0 counts as no track number, so the 9 of the ID3v1 tag fills in. The artist, which
  // the ID3v2 tag lacks, is not filled in that way.
  ASSERT_EQ(Read("a.mp3", audio::Tag(Frame("TIT2", Text("v2 title")) + Frame("TRCK", Text("0"))) + Audio() + V11(9)),
            kResultOk);
  EXPECT_STREQ(r().title, "v2 title");
  EXPECT_STREQ(r().artist, "");  // not from ID3v1
  EXPECT_EQ(r().trackNumber, 9);
  EXPECT_EQ(r().genreCode, -1);
  EXPECT_EQ(r().flags, ItemFlag::kId3v2 | ItemFlag::kId3v11 | ItemFlag::kReadComplete);
  EXPECT_EQ(reader_.id3v1Result, kResultOk);
  EXPECT_EQ(reader_.id3v2Result, kResultOk);
  EXPECT_EQ(reader_.riffResult, kRiffNotRmp3);

  // Of 4/9 the part before the slash counts. It also wins over the 9 of the ID3v1 tag.
  ASSERT_EQ(Read("b.mp3", audio::Tag(Frame("TRCK", Text("4/9"))) + Audio() + V11(9)), kResultOk);
  EXPECT_EQ(r().trackNumber, 4);

  ASSERT_EQ(Read("c.mp3", riff + V11(3)), kResultOk);
  EXPECT_STREQ(r().title, "riff");
  EXPECT_EQ(r().trackNumber, 3);
  EXPECT_EQ(r().flags, ItemFlag::kRiffInfo | ItemFlag::kId3v11 | ItemFlag::kReadComplete);
  EXPECT_EQ(r().streamFacts.streamLength, 417u);  // the RIFF audio size
}

TEST_F(MediaFileReaderTest, Id3v1AloneAndARefusedId3v2Tag) {
  // The blanks fill the comment to its 30 bytes, so no zero byte marks a track and the tag is read
  // as version 1.0. They are trimmed from the comment that is read.
  const std::string v10 = audio::Id3v1("Title", "Artist", "Album", "2001", "Comment" + std::string(23, ' '), 3);
  ASSERT_EQ(Read("a.mp3", Audio() + v10), kResultOk);
  EXPECT_STREQ(r().title, "Title");
  EXPECT_STREQ(r().comment, "Comment");
  EXPECT_EQ(r().genreCode, 3);
  EXPECT_EQ(r().trackNumber, -1);
  EXPECT_EQ(r().flags, ItemFlag::kId3v10 | ItemFlag::kReadComplete);

  // A tag of version 2 is refused, which does not fail the file: the fields then come from ID3v1.
  ASSERT_EQ(Read("b.mp3", audio::Tag(Frame("TIT2", Text("v2")), 2) + Audio() + v10), kResultOk);
  EXPECT_EQ(reader_.id3v2Result, kId3v2BadVersion);
  EXPECT_STREQ(r().title, "Title");
}

TEST_F(MediaFileReaderTest, NoTagsAndTheFilesIdentity) {
  const std::string folder = temp_.Join("\x89\xB9\x8A\x79");  // 音楽
  ASSERT_EQ(platform::CreateFolder(folder.c_str()), platform::kFileOk);
  ASSERT_EQ(Read("\x89\xB9\x8A\x79\\\x95\x5C.mp3", Audio()), kResultOk);  // 表.mp3
  EXPECT_EQ(r().flags, ItemFlag::kReadComplete);
  EXPECT_STREQ(r().title, "");
  EXPECT_EQ(r().trackNumber, -1);
  EXPECT_EQ(r().genreCode, -1);
  EXPECT_EQ(std::string(r().fullPath), folder + "\\\x95\x5C.mp3");
  // The second byte of 表 is 5C, the code of the backslash. Splitting the path at the last 5C byte
  // would leave an empty name here.
  EXPECT_STREQ(r().fileName, "\x95\x5C");
  EXPECT_STREQ(r().folderName, "\x89\xB9\x8A\x79");
  EXPECT_EQ(r().volume.serial, 0xCAFEu);
  EXPECT_EQ(r().listId, kListId);
  EXPECT_FALSE(r().itemId.IsZero());
  std::uint64_t time = 0;
  ASSERT_EQ(platform::QueryLastWriteTime(r().fullPath, &time), platform::kFileOk);
  EXPECT_EQ(r().lastWriteTime.Value(), time);
  EXPECT_EQ(r().streamFacts.bitRate, 128);
  EXPECT_EQ(r().streamFacts.streamLength, 834u);
  EXPECT_EQ(reader_.id3v1Result, kId3v1NoTag);
  EXPECT_EQ(reader_.mpegResult, kResultOk);
}

TEST_F(MediaFileReaderTest, ApeFilesHaveNoStreamFacts) {
  for (const char* name : {"a.ape", "b.APE", "c.Ape"}) {
    // The extension decides, in capitals or small letters, and no MPEG frame is needed for
    // success.
    ASSERT_EQ(Read(name, "MAC " + std::string(300, 'x')), kResultOk) << name;
    EXPECT_EQ(r().flags, ItemFlag::kApe | ItemFlag::kReadComplete);
    const StreamFacts zero{};
    EXPECT_EQ(std::memcmp(&r().streamFacts, &zero, sizeof zero), 0);
  }
}

TEST_F(MediaFileReaderTest, FailuresAndTheirResults) {
  // No frame sync: the tags are read all the same.
  ASSERT_EQ(Read("a.mp3", std::string(9000, 'x') + audio::Id3v1("T", "", "", "", "", 0)), kMediaStreamFailed);
  EXPECT_EQ(reader_.mpegResult, kMpegNoSync);
  EXPECT_STREQ(r().title, "T");

  EXPECT_EQ(Read("b.mp3", ""), kMediaStreamFailed);
  EXPECT_EQ(reader_.mpegResult, kMpegFileError);

  // The file cannot be opened, so the result is another one than for a bad stream, and errorCause
  // holds the platform's reason. A folder's path fails the same way with a different cause.
  EXPECT_EQ(reader_.ReadMediaFile(temp_.Join("missing.mp3").c_str(), &item_, kListId, volume_), kMediaFileError);
  EXPECT_EQ(reader_.errorCause, platform::kFileNotFound);
  EXPECT_EQ(reader_.ReadMediaFile(temp_.path().c_str(), &item_, kListId, volume_), kMediaFileError);
  EXPECT_EQ(reader_.errorCause, platform::kFileAccessDenied);
}

TEST_F(MediaFileReaderTest, ReadsInMemoryAsFromTheFile) {
  // The large picture frame stands before the album, so the album is found only if the reader gets
  // past all 50,000 bytes, in memory as in the file.
  const std::string bytes = audio::Tag(Frame("TIT2", Text("Same")) + Frame("APIC", std::string(50000, 'p')) +
                                       Frame("TALB", Text("Behind the picture"))) +
                            Audio() + V11(2);
  ASSERT_EQ(Read("a.mp3", bytes), kResultOk);
  const MediaItemRecord fromFile = r();
  readers::MemorySource memory(bytes.data(), bytes.size());
  CMediaFileReader other;
  CMediaItem item;
  // Bytes in memory have no path or write time of their own, so the caller passes both.
  ASSERT_EQ(other.ReadMediaBytes(memory, fromFile.lastWriteTime.Value(), fromFile.fullPath, &item, kListId, volume_),
            kResultOk);
  // Each read gives its item a new identifier, the one field that may differ; without this line
  // the comparison of the whole records would fail.
  item.record.itemId = fromFile.itemId;
  EXPECT_EQ(std::memcmp(&item.record, &fromFile, sizeof fromFile), 0);
  EXPECT_STREQ(fromFile.album, "Behind the picture");
  EXPECT_EQ(fromFile.streamFacts.streamLength, 834u);
}

// FLAC, Ogg and MP4 files by their extension, only with the switch on; off,
// they are read as MPEG files as they always were.
TEST_F(MediaFileReaderTest, OtherFormatsByExtensionBehindTheSwitch) {
  using namespace formats;
  // 44100 * 3 samples at 44100 Hz make the playing time of 3 seconds expected below.
  const std::string flac =
      Flac({StreamInfo(44100, 2, 16, 44100 * 3), FlacBlock(4, VorbisComment({u8"TITLE=日本", "TRACKNUMBER=5"}))}, 3000);
  ASSERT_EQ(Read("a.flac", flac), kMediaStreamFailed);
  EXPECT_EQ(reader_.mpegResult, kMpegNoSync);
  EXPECT_EQ(reader_.formatResult, kResultOk);

  reader_.otherFormats = true;
  ASSERT_EQ(Read("a.FLAC", flac), kResultOk);
  EXPECT_STREQ(r().title, "日本");
  EXPECT_EQ(r().trackNumber, 5);
  EXPECT_EQ(r().flags, ItemFlag::kReadComplete);  // no tag bits of MP3 files
  EXPECT_EQ(r().streamFacts.coding, StreamFacts::kCodingFlac);
  EXPECT_EQ(r().streamFacts.playingTime, 3);
  EXPECT_EQ(r().volume.serial, 0xCAFEu);
  EXPECT_STREQ(r().fileName, "a");
  EXPECT_EQ(reader_.audio.texts.title, u8"日本");  // the whole text stays with the reader
  EXPECT_EQ(reader_.id3v1Result, kResultOk);       // not run

  // A damaged file: its reader's code, the file's identity, no stream facts.
  ASSERT_EQ(Read("b.ogg", flac), kMediaStreamFailed);
  EXPECT_EQ(reader_.formatResult, kOggNoStream);
  EXPECT_STREQ(r().fileName, "b");
  // The item still held the FLAC facts of the read before, so this shows that a failed read clears
  // them.
  EXPECT_EQ(r().streamFacts.coding, StreamFacts::kCodingMpeg);
  EXPECT_EQ(r().flags & ItemFlag::kReadComplete, 0u);

  // An MP3 is still an MP3, and the format result goes back to 0.
  ASSERT_EQ(Read("c.mp3", Audio()), kResultOk);
  EXPECT_EQ(reader_.formatResult, kResultOk);
  EXPECT_EQ(r().streamFacts.version, 1);
  const std::string moov =
      Box("moov", TimeBox("mvhd", 1000, 2000) + Track("soun", SoundEntry("mp4a", 2, 16, 48000, Esds(0)), 48000, 96000));
  ASSERT_EQ(Read("d.m4a", Ftyp() + Box("mdat", std::string(16000, 'm')) + moov), kResultOk);
  EXPECT_EQ(r().streamFacts.coding, StreamFacts::kCodingAac);
  // The 16,000 bytes of mdat are 128,000 bits; over 2 seconds (2000 units at 1000 a second) that
  // makes 64 kbit/s.
  EXPECT_EQ(r().streamFacts.bitRate, 64);
  EXPECT_EQ(r().streamFacts.samplingRate, 48000);
}

}  // namespace
