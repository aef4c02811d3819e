#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "catalogue/FileErrorReport.h"
#include "platform/FileCause.h"
#include "support/AudioBytes.h"
#include "support/FormatBytes.h"
#include "support/TempFolder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST(InspectCommand, EveryFileGetsItsLineWithTheKeysInOrder) {
  TempFolder temp;
  std::string random(5000, '\0');
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string good = audio::Tag(audio::Frame("TIT2", audio::Text("\x93\xFA\x96\x7B"))) + audio::Mpeg1Frame() +
                           audio::Id3v1("t", "a", "b", "2001", "c", 3);
  temp.WriteFile("good.mp3", good);
  temp.WriteFile("empty.mp3", "");
  temp.WriteFile("random.mp3", random);
  temp.WriteFile("cut.mp3", good.substr(0, 20));
  const std::string host = temp.hostPath() + "/";
  const CommandArgs args = {host + "good.mp3", host + "empty.mp3", host + "random.mp3", host + "cut.mp3",
                            host + "missing.mp3"};

  testing::internal::CaptureStdout();
  const int status = RunInspect(args);
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  EXPECT_EQ(status, kExitFailed);  // not every file could be read completely
  ASSERT_EQ(lines.size(), args.size());

  const char* keys[] = {"path",  "result",  "flags", "title",       "artist",     "album",
                        "year",  "comment", "genre", "track",       "genre_code", "mpeg",
                        "id3v1", "id3v2",   "riff",  "mpeg_result", "file_name",  "folder_name"};
  for (const std::string& line : lines) {
    std::size_t at = 0;
    for (const char* key : keys) {
      const std::size_t found = line.find("\"" + std::string(key) + "\": ", at);
      ASSERT_NE(found, std::string::npos) << key << " in " << line;
      at = found;
    }
  }
  EXPECT_NE(lines[0].find("\"result\": \"0x00000000\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"title\": \"\xE6\x97\xA5\xE6\x9C\xAC\""), std::string::npos);  // 日本 in UTF-8
  EXPECT_NE(lines[0].find("\"mpeg\": {\"flags\": \"0x00000000\", \"version\": 1, \"layer\": 1"), std::string::npos);
  EXPECT_NE(lines[0].find("\"genre_code\": -1"), std::string::npos);
  EXPECT_NE(lines[1].find("\"result\": \"0x80010802\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"mpeg_result\": \"0x80010401\""), std::string::npos);
  EXPECT_NE(lines[4].find("\"result\": \"0x80010800\""), std::string::npos);
}

// A name with a character code page 932 lacks (here é and an emoji) is not
// a missing file: it is a name the program cannot open by.
TEST(InspectCommand, ANameOutsideTheCodePageHasACauseOfItsOwn) {
  TempFolder temp;
  const std::string good = audio::Mpeg1Frame() + audio::Id3v1("t", "a", "b", "2001", "c", 3);
  const std::string names[] = {"caf\xC3\xA9.mp3", "\xF0\x9F\x8E\xB5.mp3"};
  for (const std::string& name : names) {
    std::ofstream(std::filesystem::u8path(temp.hostPath() + "/" + name), std::ios::binary) << good;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunInspect({temp.hostPath() + "/" + name}), kExitFailed);
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find("\"result\": \"0x80010800\", \"file_cause\": 15,"), std::string::npos) << line;
  }
  EXPECT_NE(FileErrorText("caf?.mp3", platform::kFileNameNotRepresentable).find("ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない"),
            std::string::npos);
  EXPECT_EQ(FileErrorText("x.mp3", platform::kFileNotFound), "x.mp3\nﾌｧｲﾙが見つかりません。 (2)");
}

TEST(InspectCommand, ReadsFlacOggAndMp4FilesAsSuch) {
  using namespace formats;
  TempFolder temp;
  OggStream opus;
  opus.Add(OpusHead(2, 0), true);
  opus.Add(OpusTags({"TITLE=o"}), true);
  temp.WriteFile("a.flac", Flac({StreamInfo(96000, 2, 24, 96000), FlacBlock(4, VorbisComment({"TITLE=f"}))}));
  temp.WriteFile("b.opus", opus.File(48000));
  const std::string host = temp.hostPath() + "/";
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect({host + "a.flac", host + "b.opus"}), kExitOk);
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"title\": \"f\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"format\": \"FLAC\", \"format_result\": \"0x00000000\", \"channels\": 2, "
                          "\"sampling_rate_hz\": 96000"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("\"format\": \"Opus\""), std::string::npos) << lines[1];
}

TEST(InspectCommand, NeedsAFile) { EXPECT_EQ(RunInspect({}), kExitUsage); }

}  // namespace
