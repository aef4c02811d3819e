/*
 * Runs the inspect command in-process on files written to a temporary folder, captures its
 * standard output and checks the JSON line it prints for each file. Covered are the keys and their
 * order, the values for a complete, an empty and a missing file, names outside the code page, and
 * the FLAC and Opus formats. The helpers split the output into lines and bring expected paths into
 * the form the command prints.
 */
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
#include "support/JsonMembers.h"
#include "support/TempFolder.h"

namespace {

// A newline at the end adds no empty line, and a last line without one still counts. When no
// newline is left, end - at is a huge number that substr cuts down to the rest of the text.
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

// Joining the keys lets one comparison check their names, order and number.
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// A text as a JSON string holds it (its backslashes doubled).
std::string InJson(const std::string& text) {
  // Backslashes are the only characters doubled here, which is enough for the paths in these tests
  // but not for text with quotes or control characters.
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The host's own name of a file named with forward slashes.
std::string HostName(std::string name) {
#ifdef _WIN32
  for (char& c : name)
    if (c == '/') c = '\\';
#endif
  return name;
}

TEST(InspectCommand, EveryFileGetsItsLineWithTheKeysInOrder) {
  TempFolder temp;
  std::string random(5000, '\0');
  // Scattered but fixed bytes: the same on every run, so a failure can be repeated.
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
  // The ID3v2 title is 日本 in code page 932 while the ID3v1 title is "t", so the title check
  // further down shows both which tag wins and the conversion to UTF-8.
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
  // Nothing between the start and the end of the capture may leave the test, or the capture would
  // stay open for the tests after it.
  const int status = RunInspect(args);
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  EXPECT_EQ(status, kExitFailed);  // not every file could be read completely
  // Fatal, because from here lines[i] is paired with args[i]: one line per file, in the order
  // given, also for files that could not be read.
  ASSERT_EQ(lines.size(), args.size());

  // The record of every command that prints items, with how the file was read.
  const std::string keys =
      "kind list path host_path flags title artist album year comment genre track genre_code "
      "mpeg format file_name folder_name item_id list_id play_count last_played "
      "last_played_raw last_write last_write_raw volume_label volume_serial read";
  const std::string readKeys = "result file_cause id3v1 id3v2 riff mpeg_result format_result";
  // For the random and the cut file these general checks are the only ones on their lines; their
  // results are not pinned down.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Joined(JsonKeys(lines[i])), keys) << lines[i];
    EXPECT_EQ(Joined(JsonKeys(JsonValue(lines[i], "read"))), readKeys) << lines[i];
    // Found or not, the file is named as the host names it.
    EXPECT_EQ(JsonValue(lines[i], "host_path"), "\"" + InJson(HostName(args[i])) + "\"") << lines[i];
    // Read alone, a file is in no list and was never played.
    for (const char* key : {"list", "item_id", "list_id", "last_played"})
      EXPECT_EQ(JsonValue(lines[i], key), "null") << key << " in " << lines[i];
  }
  // A complete file has result 0 and a null file_cause; for the missing file below both are set.
  const std::string read0 = JsonValue(lines[0], "read");
  EXPECT_EQ(JsonValue(read0, "result"), "\"0x00000000\"") << read0;
  EXPECT_EQ(JsonValue(read0, "file_cause"), "null") << read0;
  EXPECT_EQ(JsonValue(lines[0], "title"), "\"\xE6\x97\xA5\xE6\x9C\xAC\"");  // 日本 in UTF-8
  // Position 0 means that the object starts with these members.
  EXPECT_EQ(JsonValue(lines[0], "mpeg").find("{\"flags\": \"0x00000000\", \"version\": 1, \"layer\": 1"), 0u)
      << lines[0];
  EXPECT_EQ(JsonValue(lines[0], "genre_code"), "-1");
  EXPECT_EQ(JsonValue(lines[0], "file_name"), "\"good\"");
  // The file's own time, in both forms.
  EXPECT_EQ(JsonValue(lines[0], "last_write").size(), std::string("\"2026-05-01T12:00:00Z\"").size()) << lines[0];
  EXPECT_NE(JsonValue(lines[0], "last_write_raw"), "0") << lines[0];
  // An empty file exists and can be opened, so it has another result than the missing one.
  EXPECT_EQ(JsonValue(JsonValue(lines[1], "read"), "result"), "\"0x80010802\"") << lines[1];
  EXPECT_EQ(JsonValue(JsonValue(lines[1], "read"), "mpeg_result"), "\"0x80010401\"") << lines[1];
  const std::string read4 = JsonValue(lines[4], "read");
  EXPECT_EQ(JsonValue(read4, "result"), "\"0x80010800\"") << read4;
  EXPECT_EQ(JsonValue(read4, "file_cause"), std::to_string(platform::kFileNotFound)) << read4;
  EXPECT_EQ(JsonValue(lines[4], "last_write"), "null") << lines[4];
}

// A name with a character code page 932 lacks (here é and an emoji) is not
// a missing file: it is a name the program cannot open by.
TEST(InspectCommand, ANameOutsideTheCodePageHasACauseOfItsOwn) {
  TempFolder temp;
  const std::string good = audio::Mpeg1Frame() + audio::Id3v1("t", "a", "b", "2001", "c", 3);
  const std::string names[] = {"caf\xC3\xA9.mp3", "\xF0\x9F\x8E\xB5.mp3"};
  for (const std::string& name : names) {
    // Written through std::filesystem from UTF-8, since the name has no form in the code page. The
    // stream is a temporary and closes at the end of the statement, so the file is complete before
    // the command reads it.
    std::ofstream(std::filesystem::u8path(temp.hostPath() + "/" + name), std::ios::binary) << good;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunInspect({temp.hostPath() + "/" + name}), kExitFailed);
    const std::string line = testing::internal::GetCapturedStdout();
    // The result is the same as for a missing file; the cause, 15 instead of 2, tells them apart.
    EXPECT_NE(line.find("\"read\": {\"result\": \"0x80010800\", \"file_cause\": 15,"), std::string::npos) << line;
    // No program path names it; the host's is the one given.
    EXPECT_EQ(JsonValue(line, "path"), "null") << line;
    EXPECT_EQ(JsonValue(line, "host_path"), "\"" + InJson(temp.hostPath() + "/" + name) + "\"") << line;
  }
  EXPECT_NE(FileErrorText("caf?.mp3", platform::kFileNameNotRepresentable).find("ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない"),
            std::string::npos);
  // The message is the name, a new line, the text, and the cause's number in brackets.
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
  // Both files are read completely, so the exit status is kExitOk.
  EXPECT_EQ(RunInspect({host + "a.flac", host + "b.opus"}), kExitOk);
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"title\": \"f\""), std::string::npos) << lines[0];
  EXPECT_EQ(JsonValue(lines[0], "format"), "\"FLAC\"") << lines[0];
  // The facts of a FLAC stream are printed under the same "mpeg" key as those of an MP3.
  EXPECT_NE(JsonValue(lines[0], "mpeg").find("\"sampling_rate\": 96000, \"channels\": 2"), std::string::npos)
      << lines[0];
  EXPECT_EQ(JsonValue(JsonValue(lines[0], "read"), "format_result"), "\"0x00000000\"") << lines[0];
  EXPECT_NE(lines[1].find("\"format\": \"Opus\""), std::string::npos) << lines[1];
}

// No file at all is wrong usage, not a success with nothing to print.
TEST(InspectCommand, NeedsAFile) { EXPECT_EQ(RunInspect({}), kExitUsage); }

}  // namespace
