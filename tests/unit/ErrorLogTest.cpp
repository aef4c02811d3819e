/*
 * Checks the error log from adding entries to the file on disk. Add stamps an entry with the
 * current time and cuts its texts to fixed fields, and WriteFile then writes the entries in the
 * order they were added, replacing what the file held. A failed write is both shown as a message
 * and returned as false.
 */
#include "catalogue/ErrorLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/Clock.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

TEST(ErrorLog, WritesOneCrLfLinePerEntryInTheLogFormat) {
  TempFolder folder;
  CErrorLog log;
  // Add takes the file before the message, but the written line has the message first. An entry
  // without a file still ends in the two blanks.
  log.Add(ResultCode(0x80010805), "C:\\m\\a.mp3", "ﾌｧｲﾙが存在しないため、ﾘｽﾄから削除しました。");
  log.Add(0, "", "-処理終了-");
  ASSERT_TRUE(log.WriteFile(folder.Join("Log.txt")));
  const std::string text = folder.ReadFile("Log.txt");
  // time, two blanks, code, two blanks, message, two blanks, file
  const std::regex line(
      "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}  0x80010805  "
      "ﾌｧｲﾙが存在しないため、ﾘｽﾄから削除しました。  C:\\\\m\\\\a\\.mp3\r\n"
      "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}  0x00000000  -処理終了-  \r\n");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST(ErrorLog, EntryTimeIsNowAndTextsAreCutToTheirFields) {
  CErrorLog log;
  const std::int64_t before = platform::CurrentUnixTime();
  log.Add(1, std::string(400, 'f'), std::string(300, 'm'));
  ASSERT_EQ(log.entries().size(), 1u);
  const ErrorLogEntry& e = log.entries()[0];
  // The clock is read before and after Add, so the stamp must lie between the two readings.
  EXPECT_GE(e.time, static_cast<std::int32_t>(before));
  EXPECT_LE(e.time, static_cast<std::int32_t>(platform::CurrentUnixTime()));
  // One byte of each field is kept for the terminator, which is why reading up to it gives 259 and
  // 255.
  EXPECT_EQ(std::string(e.file).size(), 259u);
  EXPECT_EQ(std::string(e.message).size(), 255u);
}

TEST(ErrorLog, EmptyLogWritesAnEmptyFile) {
  TempFolder folder;
  folder.WriteFile("Log.txt", "old contents");
  ASSERT_TRUE(CErrorLog().WriteFile(folder.Join("Log.txt")));
  EXPECT_EQ(folder.ReadFile("Log.txt"), "");
}

TEST(ErrorLog, CopyFromReplacesEntries) {
  CErrorLog a, b;
  a.Add(1, "x", "one");
  b.Add(2, "y", "two");
  b.Add(3, "z", "three");
  a.CopyFrom(b);
  ASSERT_EQ(a.entries().size(), 2u);
  EXPECT_EQ(a.entries()[1].code, 3);
  a.Clear();
  EXPECT_TRUE(a.entries().empty());
}

TEST(ErrorLog, UnwritableFileIsReportedAndFails) {
  TempFolder folder;
  RecordingMessages messages;
  CErrorLog log;
  log.Add(1, "", "x");
  EXPECT_FALSE(log.WriteFile(folder.Join("missing\\Log.txt")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("Log.txt"), std::string::npos);
}

}  // namespace
