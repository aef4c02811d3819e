#include "readers/MpegFrameHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/results/MpegResults.h"
#include "support/AudioBytes.h"
#include "support/TempFolder.h"

namespace {

using audio::Mpeg1Frame;

struct Read {
  Result result;
  StreamFacts facts;
};

Read ReadBytes(const std::string& bytes) {
  CMpegFrameHeader header;
  const Result result = header.ReadFile(bytes.data(), bytes.size());
  return {result, header.facts};
}

Result Locate(const std::string& bytes, std::uint64_t* offset, std::uint32_t* length) {
  readers::MemorySource source(bytes.data(), bytes.size());
  return CMpegFrameHeader::LocateFirstFrame(source, offset, length);
}

std::string Tail() { return audio::Id3v1("t", "a", "b", "2001", "c", 1); }

// A frame whose Xing header sits at the given offset behind the header.
std::string XingFrame(unsigned char h1, unsigned char h3, std::size_t at, std::uint32_t frames) {
  std::string frame = Mpeg1Frame(h1, 0x90, h3);
  frame.replace(4 + at, 12, "Xing" + audio::BigEndian(0x0F) + audio::BigEndian(frames));
  return frame;
}

TEST(MpegFrameHeader, ShortFilesFailAndA128ByteFileIsSearchedFromItsStart) {
  EXPECT_EQ(ReadBytes(Mpeg1Frame().substr(0, 127)).result, kMpegFileError);
  EXPECT_EQ(ReadBytes("").result, kMpegFileError);
  const Read exact = ReadBytes(Mpeg1Frame().substr(0, 128));
  EXPECT_EQ(exact.result, kResultOk);
  EXPECT_EQ(exact.facts.streamLength, 128u);
}

TEST(MpegFrameHeader, StreamLengthLeavesOutBothTagsButNotTheJunkBeforeTheFrame) {
  const std::string tag = audio::Tag(audio::Frame("TIT2", audio::Text("x")));  // 10 + T bytes
  const std::string junk(100, 'j');
  const std::string file = tag + junk + Mpeg1Frame() + Tail();
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(Locate(file, &offset, &length), kResultOk);
  EXPECT_EQ(offset, tag.size() + junk.size());
  EXPECT_EQ(length, file.size() - 128 - tag.size());
}

TEST(MpegFrameHeader, RiffStartsAtTwentyWithTheFirstChunksSizeAndKeepsATrailingTag) {
  std::string file = audio::Riff(Mpeg1Frame(), "INFO") + Tail();
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(Locate(file, &offset, &length), kResultOk);
  EXPECT_EQ(offset, 20u);
  EXPECT_EQ(length, 417u);
}

TEST(MpegFrameHeader, AFalseSyncIsPassedOver) {
  // FF E3: the follower's high nibble is 0xE, no sync; the search goes on
  // behind it and reports the real frame at its true offset.
  const std::string file = std::string("ab\xFF\xE3\xFF\x0F", 6) + Mpeg1Frame();
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(Locate(file, &offset, &length), kResultOk);
  EXPECT_EQ(offset, 6u);
  EXPECT_EQ(length, file.size());
}

TEST(MpegFrameHeader, TheSearchExaminesAtMost4098LeadBytes) {
  struct Case {
    std::string lead;
    Result result;
  } cases[] = {
      {std::string(4097, '\0'), kResultOk},  // the sync is lead byte 4097, the last one examined
      {std::string(4098, '\0'), kMpegNoSync},
      // A false sync pair counts as one lead byte.
      {[] {
         std::string s;
         for (int i = 0; i < 4097; ++i) s += std::string("\xFF\x01", 2);
         return s;
       }(),
       kResultOk},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBytes(c.lead + Mpeg1Frame()).result, c.result) << c.lead.size();
}

TEST(MpegFrameHeader, DecodesTheHeaderFields) {
  // FF FA: MPEG-1 Layer III with CRC; 0xE4: bit rate index 14, 48 kHz;
  // 0xFF: single channel, mode extension 3, copyright, original, emphasis 3.
  const Read read = ReadBytes(Mpeg1Frame(0xFA, 0xE4, 0xFF) + Tail());
  ASSERT_EQ(read.result, kResultOk);
  const StreamFacts& s = read.facts;
  EXPECT_EQ(s.version, 1);
  EXPECT_EQ(s.layer, 1);
  EXPECT_EQ(s.channelMode, 3);
  EXPECT_EQ(s.modeExtension, 3);
  EXPECT_EQ(s.emphasis, 3);
  EXPECT_EQ(s.flags, StreamFacts::kCrc | StreamFacts::kCopyright | StreamFacts::kOriginal);
  EXPECT_EQ(s.bitRate, 320);
  EXPECT_EQ(s.samplingRate, 48000);
  EXPECT_EQ(s.streamLength, 417u);
  EXPECT_EQ(s.playingTime, 0);

  // FF F3: MPEG-2 Layer III; 0x80: 64 kbit/s, 22.05 kHz.
  const Read lsf = ReadBytes(Mpeg1Frame(0xF3, 0x80, 0x00) + Tail());
  EXPECT_EQ(lsf.facts.version, 2);
  EXPECT_EQ(lsf.facts.bitRate, 64);
  EXPECT_EQ(lsf.facts.samplingRate, 22050);
}

TEST(MpegFrameHeader, BitRateTables) {
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 1, 9), 128);  // MPEG-1 Layer III
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 2, 14), 384);
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 3, 14), 448);
  EXPECT_EQ(CMpegFrameHeader::BitRate(2, 1, 1), 8);  // MPEG-2 Layer III
  EXPECT_EQ(CMpegFrameHeader::BitRate(2, 3, 14), 256);
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 0, 9), 0);  // reserved layer
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 1, 0), 0);  // free format
  EXPECT_EQ(CMpegFrameHeader::BitRate(1, 1, 15), 0);
}

TEST(MpegFrameHeader, ReservedSamplingRateFailsAndFreeFormatHasNoTime) {
  EXPECT_EQ(ReadBytes(Mpeg1Frame(0xFB, 0x9C) + Tail()).result, kMpegBadSamplingRate);
  for (unsigned char h2 : {0x00, 0xF0}) {
    const Read read = ReadBytes(Mpeg1Frame(0xFB, h2) + Tail());
    EXPECT_EQ(read.result, kResultOk);
    EXPECT_EQ(read.facts.bitRate, 0);
    EXPECT_EQ(read.facts.playingTime, 0);
  }
}

TEST(MpegFrameHeader, ConstantBitRateTimeFromTheStreamLength) {
  std::string file = Mpeg1Frame();
  file.resize(4000000, '\0');
  const Read read = ReadBytes(file);
  EXPECT_EQ(read.facts.playingTime, 250);

  // A RIFF file claims its audio size: 8 kbit/s for 70,000,000 bytes are
  // 70,000 s, which wrap in the 16-bit field.
  std::string riff = audio::Riff(Mpeg1Frame(0xF3, 0x10, 0x00), "INFO");
  riff.replace(16, 4, audio::LittleEndian(70000000));
  EXPECT_EQ(ReadBytes(riff).facts.playingTime, 70000 - 65536);
}

TEST(MpegFrameHeader, XingHeaderGivesTimeAndAverageBitRate) {
  const std::string file = XingFrame(0xFB, 0x40, 32, 1000) + std::string(100000, '\0');
  const Read read = ReadBytes(file);
  ASSERT_EQ(read.result, kResultOk);
  EXPECT_EQ(read.facts.playingTime, 26);  // 1,152,000 / 44100
  EXPECT_EQ(read.facts.bitRate, file.size() * 8 / 26 / 1000);
  EXPECT_TRUE(read.facts.flags & StreamFacts::kXing);
}

TEST(MpegFrameHeader, XingIsLookedForBehindTheSideInformation) {
  struct Case {
    unsigned char h1, h3;
    std::size_t at;
    bool found;
  } cases[] = {
      {0xFB, 0xC0, 17, true},   // MPEG-1 single channel
      {0xFB, 0xC0, 32, false},  // ... not where stereo has it
      {0xFB, 0x00, 32, true},   // MPEG-1 stereo
      {0xFA, 0x00, 34, true},   // with CRC
      {0xF3, 0xC0, 9, true},    // MPEG-2 single channel
      {0xF3, 0x40, 17, true},   // MPEG-2 joint stereo
  };
  for (const Case& c : cases) {
    const Read read = ReadBytes(XingFrame(c.h1, c.h3, c.at, 1000) + Tail());
    EXPECT_EQ((read.facts.flags & StreamFacts::kXing) != 0, c.found) << int(c.h1) << " " << c.at;
  }
}

TEST(MpegFrameHeader, XingTimeOfZeroLeavesTheBitRateZeroWithoutDividing) {
  // 10 frames are less than a second; 2,508,800 frames are 65,536 s, which
  // wraps to 0 in the 16-bit field.
  for (std::uint32_t frames : {0u, 10u, 2508800u}) {
    const Read read = ReadBytes(XingFrame(0xFB, 0x40, 32, frames) + Tail());
    ASSERT_EQ(read.result, kResultOk) << frames;
    EXPECT_EQ(read.facts.playingTime, 0) << frames;
    EXPECT_EQ(read.facts.bitRate, 0) << frames;
    EXPECT_TRUE(read.facts.flags & StreamFacts::kXing);
  }
}

TEST(MpegFrameHeader, HostileSizesAndCutFilesStayInsideTheBytes) {
  // A tag that claims more than the file holds: no audio, no sync.
  std::string tag = audio::Tag(audio::Frame("TIT2", audio::Text("x")));
  tag.replace(6, 4, audio::SyncSafe(0x0FFFFFFF));
  EXPECT_EQ(ReadBytes(tag + Mpeg1Frame()).result, kMpegNoSync);
  // A sync in the last two bytes has no room for its header.
  EXPECT_EQ(ReadBytes(std::string(200, '\0') + "\xFF\xFB").result, kMpegNoSync);
  // A Xing tag cut by the end of the file is no Xing tag.
  std::string cut = std::string(200, '\0') + XingFrame(0xFB, 0x40, 32, 1000).substr(0, 4 + 32 + 8);
  const Read read = ReadBytes(cut);
  EXPECT_EQ(read.result, kResultOk);
  EXPECT_FALSE(read.facts.flags & StreamFacts::kXing);
}

TEST(MpegFrameHeader, ReadsAFileByPath) {
  TempFolder temp;
  temp.WriteFile("a.mp3", Mpeg1Frame() + Tail());
  CMpegFrameHeader header;
  EXPECT_EQ(header.ReadFile(temp.Join("a.mp3").c_str()), kResultOk);
  EXPECT_EQ(header.facts.bitRate, 128);
  EXPECT_EQ(header.ReadFile(temp.Join("missing.mp3").c_str()), kMpegFileError);
  EXPECT_EQ(header.facts.bitRate, 0);
}

}  // namespace
