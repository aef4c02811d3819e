/*
 * Checks how drive letters and network shares are mapped onto host folders: paths translated both
 * ways, short names for what code page 932 lacks, volume records, the mask of drives, and a table
 * read from a text file. The table is one instance for the whole process, so the fixture resets it
 * before and after each test and then maps D: and one share into a temporary folder. A test
 * changes the table and looks at the result either through the table itself or through the
 * platform's file and drive calls and ReadVolumeRecord, which answer from the same entries.
 */
#include "platform/posix/DriveTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileQueries.h"
#include "platform/CodePage.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/WholePath.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// cp932 names used below: 表 = 95 5C, ソ = 83 5C (second bytes are
// backslashes), as UTF-8 on the host side.
namespace {

using platform::posix::DriveTable;
using platform::posix::Volume;

// Counts from A, so C gives 1 << 2 = 4 and D gives 8. Capitals only: 'a' would shift a 32-bit
// value by 32, which C++ leaves undefined.
constexpr std::uint32_t Bit(char letter) { return 1u << (letter - 'A'); }

// A table of our own: D: is a CD-ROM with a disc in it, \\SERVER\music a
// share; C: stays the host's root, where the temporary folder lives.
class DriveTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries set by an earlier test in the same process would otherwise still be there.
    table().Reset();
    disc_ = temp_.hostPath() + "/disc1";
    share_ = temp_.hostPath() + "/share";
    fs::create_directories(disc_);
    fs::create_directories(share_);
    table().SetDrive('D', Disc(disc_, "DISC_ONE", 0x1234ABCD));
    // Type and sizes are left at their defaults on purpose: the share must still be reported as a
    // remote drive, with sizes taken from the host.
    Volume music;
    music.hostFolder = share_;
    music.label = "MUSIC";
    music.serial = 0x0BADF00D;
    table().SetShare("SERVER", "music", music);
  }
  // Leaves no drive or share behind that points into this test's temporary folder.
  void TearDown() override { table().Reset(); }

  static DriveTable& table() { return DriveTable::Instance(); }

  // A full disc. ReadVolumeRecordOfTheDisc expects these very numbers and texts back, so the two
  // change together.
  static Volume Disc(const std::string& folder, const std::string& label, std::uint32_t serial) {
    Volume disc;
    disc.hostFolder = folder;
    disc.type = platform::kDriveCdRom;
    disc.label = label;
    disc.serial = serial;
    disc.total = 681574400;
    disc.free = 0;
    disc.freeToCaller = 0;
    disc.fileSystem = "CDFS";
    disc.maxComponentLength = 221;
    disc.fileSystemFlags = 0x80000;
    return disc;
  }

  // Binary mode keeps the line ends as the caller wrote them, which LoadsATableFile needs for its
  // mix of CRLF and LF. The unnamed stream is closed at the end of its statement, so the text is
  // on disk before the path is returned. Each call overwrites the same file.
  std::string WriteTable(const std::string& text) const {
    const std::string path = temp_.hostPath() + "/drives.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  TempFolder temp_;
  // Host paths with forward slashes, set in SetUp.
  std::string disc_, share_;
};

TEST_F(DriveTableTest, MapsWindowsPathsToHostPathsAndBack) {
  // The rows with 95 5C and 83 5C must give one folder and one file: splitting at each 5C byte
  // would cut both characters in half. In the share rows the root is server and share together, so
  // going up twice from \\SERVER\music stays inside the share.
  const struct {
    const char* windows;    // as given
    std::string host;       // relative to the temporary folder
    const char* canonical;  // what the host path maps back to
  } cases[] = {
      {"D:\\a\\b.mp3", "/disc1/a/b.mp3", "D:\\a\\b.mp3"},
      {"d:\\a", "/disc1/a", "D:\\a"},
      {"D:\\", "/disc1", "D:\\"},
      {"D:/a/b", "/disc1/a/b", "D:\\a\\b"},
      {"D:\\..\\..\\x", "/disc1/x", "D:\\x"},  // never above the root
      {"D:\\a\\..\\b\\.\\c", "/disc1/b/c", "D:\\b\\c"},
      {"D:\\\x95\x5C\\\x83\x5C.mp3", u8"/disc1/表/ソ.mp3", "D:\\\x95\x5C\\\x83\x5C.mp3"},
      {"\\\\server\\MUSIC\\x.mp3", "/share/x.mp3", "\\\\SERVER\\MUSIC\\x.mp3"},
      {"\\\\SERVER\\music\\..\\..\\y", "/share/y", "\\\\SERVER\\MUSIC\\y"},
  };
  // Each path goes to the host and back. The way back gives one spelling whatever was typed:
  // capital drive letter, server and share, backslashes, and no dot folders left.
  for (const auto& c : cases) {
    std::string host, back;
    ASSERT_EQ(table().ToHostPath(c.windows, &host), platform::kFileOk) << c.windows;
    EXPECT_EQ(host, temp_.hostPath() + c.host) << c.windows;
    ASSERT_TRUE(table().ToWindowsPath(host, &back)) << host;
    EXPECT_EQ(back, c.canonical) << host;
  }

  // Forty folders deep, then back up: three folders, and nine (past the
  // thirty-second).
  for (const int up : {3, 9}) {
    // Going up 3 from f0 to f39 leaves 37 folders, the last f36; going up 9 leaves 31, the last
    // f30. The x is then added below that one.
    std::string deep = "D:", expected = temp_.hostPath() + "/disc1", host;
    for (int i = 0; i < 40; ++i) deep += "\\f" + std::to_string(i);
    for (int i = 0; i < up; ++i) deep += "\\..";
    deep += "\\x";
    for (int i = 0; i < 40 - up; ++i) expected += "/f" + std::to_string(i);
    ASSERT_EQ(table().ToHostPath(deep.c_str(), &host), platform::kFileOk) << up;
    EXPECT_EQ(host, expected + "/x") << up;
  }

  // Outside every drive but C:, the host's root holds it.
  std::string windows;
  ASSERT_TRUE(table().ToWindowsPath(temp_.hostPath(), &windows));
  EXPECT_EQ(windows, temp_.path());
  EXPECT_FALSE(table().ToWindowsPath("relative/path", &windows));
  // Clear takes C: away as well, while Reset puts it back, so now no root holds the host path.
  table().Clear();
  EXPECT_FALSE(table().ToWindowsPath(temp_.hostPath(), &windows));
}

TEST_F(DriveTableTest, ANameCodePage932LacksGoesByAShortNameThatOpensTheFile) {
  // As on a Windows volume with short names: a code page 932 path names the
  // file whatever its name's characters.
  const std::string folder = u8"Sigur Rós", file = u8"Björk - Jóga.mp3";
  fs::create_directories(disc_ + "/" + folder);
  std::ofstream(disc_ + "/" + folder + "/" + file, std::ios::binary) << "ID3";
  std::ofstream(disc_ + "/" + folder + "/plain.mp3", std::ios::binary) << "x";
  const std::string whole = u8"D:\\Sigur Rós\\Björk - Jóga.mp3";
  const std::string fallback = platform::PathFallbackCp932(whole);
  // Decoding the bytes and asking whether the text fits again shows that the fallback is made of
  // whole code page 932 characters.
  EXPECT_TRUE(platform::Utf8FitsCp932(platform::Cp932ToUtf8(fallback))) << fallback;
  EXPECT_EQ(fallback.substr(fallback.size() - 4), ".MP3") << "the extension stays";
  EXPECT_TRUE(platform::FileExists(fallback.c_str())) << fallback;
  platform::File opened;
  // Opening has to accept the short names too, not just the test for existence.
  ASSERT_EQ(opened.Open(fallback.c_str(), platform::File::kRead), platform::kFileOk);
  // A fitting name below a short one: the folder's short name leads to it.
  const std::string plain = fallback.substr(0, fallback.rfind('\\')) + "\\plain.mp3";
  EXPECT_TRUE(platform::FileExists(plain.c_str())) << plain;

  // The host path back: the short names, and the whole path beside them.
  std::string windows, wholeBack;
  ASSERT_TRUE(table().ToWindowsPath(disc_ + "/" + folder + "/" + file, &windows, &wholeBack));
  EXPECT_EQ(windows, fallback);
  EXPECT_EQ(wholeBack, whole);
  // Nothing called plain was made in the disc's folder: a host path maps back by its names,
  // whether or not a file is there. The whole path still holds the text of the call before, so the
  // call has to empty it.
  ASSERT_TRUE(table().ToWindowsPath(disc_ + "/plain", &windows, &wholeBack));
  EXPECT_EQ(windows, "D:\\plain");
  EXPECT_TRUE(wholeBack.empty()) << "every name fits";

  // A short name no file has names nothing; a file that has that very name
  // is itself.
  std::string shortName = fallback.substr(fallback.rfind('\\') + 1);
  const std::string other = fallback.substr(0, fallback.rfind('\\') + 1) + "ZZ0000~1.MP3";
  EXPECT_FALSE(platform::FileExists(other.c_str()));
  std::ofstream(disc_ + "/" + folder + "/ZZ0000~1.MP3", std::ios::binary) << "own";
  EXPECT_TRUE(platform::FileExists(other.c_str()));
  // Makes sure the made-up name is not by chance the one derived for the song, which would spoil
  // the two checks above.
  EXPECT_NE(shortName, "ZZ0000~1.MP3");
}

TEST_F(DriveTableTest, FilesOnTheDiscAreTheHostFolders) {
  ASSERT_EQ(platform::CreateFolder("D:\\\x95\x5C"), platform::kFileOk);  // D:\表
  platform::File file;
  ASSERT_EQ(file.Open("D:\\\x95\x5C\\a.mp3", platform::File::kCreate), platform::kFileOk);
  ASSERT_EQ(file.Write("abc", 3), platform::kFileOk);
  // Closed before the host is asked for the size, so that the three bytes are counted.
  file.Close();
  EXPECT_EQ(fs::file_size(fs::u8path(disc_ + u8"/表/a.mp3")), 3u);
  // The step up has to drop the two-byte name as a whole; stopping at its 5C byte would leave half
  // a character in the path.
  EXPECT_TRUE(platform::FileExists("d:\\\x95\x5C\\..\\\x95\x5C\\a.mp3"));
}

TEST_F(DriveTableTest, UnmappedRootsAreBadPaths) {
  // In order: a letter with no drive, an unknown server, an unknown share on a known server, a
  // server without a share, and an empty path.
  for (const char* path : {"Q:\\x.mp3", "\\\\OTHER\\music\\x", "\\\\SERVER\\nope\\x", "\\\\SERVER", ""}) {
    std::string host;
    EXPECT_EQ(table().ToHostPath(path, &host), platform::kFileBadPath) << path;
  }
  platform::File file;
  EXPECT_EQ(file.Open("Q:\\x.mp3", platform::File::kRead), platform::kFileBadPath);
  std::uint64_t time = 0;
  EXPECT_EQ(platform::QueryLastWriteTime("Q:\\x.mp3", &time), platform::kFileBadPath);
  // Asking for the type has no error code to return; a letter without a drive is a type of its
  // own.
  EXPECT_EQ(platform::DriveTypeOf("Q:\\"), static_cast<std::uint32_t>(platform::kDriveNoRoot));

  // Off the network, a share is as good as unmapped.
  table().SetNetworkAvailable(false);
  std::string host;
  EXPECT_EQ(table().ToHostPath("\\\\SERVER\\music\\x", &host), platform::kFileBadPath);
  VolumeRecord record{};
  EXPECT_FALSE(ReadVolumeRecord("\\\\SERVER\\music\\", &record));
  EXPECT_TRUE(table().Shares().empty());
  // The share is not set again: switching the network off hides the entries and keeps them.
  table().SetNetworkAvailable(true);
  EXPECT_EQ(table().ToHostPath("\\\\SERVER\\music\\x", &host), platform::kFileOk);
  EXPECT_EQ(table().Shares().count("SERVER"), 1u);
}

// Puts the process back into the folder it was in.
struct CurrentFolderGuard {
  // Runs also when an ASSERT leaves the test early, and before TearDown resets the table, so the
  // folder is put back while the test's drives still exist.
  ~CurrentFolderGuard() { platform::SetCurrentFolder(saved.c_str()); }
  // Read when the guard is made, so the guard must come before the first change of folder.
  const std::string saved = platform::CurrentFolder();
};

TEST_F(DriveTableTest, RootRelativePathsStayOnTheCurrentFoldersVolume) {
  const CurrentFolderGuard guard;
  fs::create_directories(share_ + "/sub");
  ASSERT_TRUE(platform::SetCurrentFolder("\\\\SERVER\\music\\sub"));
  EXPECT_EQ(platform::CurrentFolder(), "\\\\SERVER\\MUSIC\\sub");
  std::string host;
  // The leading backslash means the root of the current volume, here the share, so sub drops out:
  // the result is /x.mp3 and not /sub/x.mp3.
  EXPECT_EQ(table().ToHostPath("\\x.mp3", &host), platform::kFileOk);
  EXPECT_EQ(host, share_ + "/x.mp3");
  ASSERT_TRUE(platform::SetCurrentFolder("D:\\"));
  EXPECT_EQ(table().ToHostPath("\\x.mp3", &host), platform::kFileOk);
  EXPECT_EQ(host, disc_ + "/x.mp3");
}

TEST_F(DriveTableTest, ReadVolumeRecordOfTheDisc) {
  VolumeRecord record;
  // Filled with a non-zero byte so that any reserved byte or text end the call fails to write
  // shows up in the checks below.
  std::memset(&record, 0xAB, sizeof record);
  ASSERT_TRUE(ReadVolumeRecord("D:\\", &record));
  EXPECT_STREQ(record.label, "DISC_ONE");
  EXPECT_EQ(record.serial, 0x1234ABCDu);
  EXPECT_EQ(record.totalBytes, 681574400u);
  EXPECT_EQ(record.freeBytes, 0u);
  EXPECT_EQ(record.freeToCaller, 0u);
  EXPECT_STREQ(record.fileSystem, "CDFS");
  EXPECT_EQ(record.maxComponentLength, 221u);
  EXPECT_EQ(record.fileSystemFlags, 0x80000u);
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveCdRom));
  // What is stored in the files is the same every time.
  const VolumeRecord zero{};
  EXPECT_EQ(std::memcmp(record.reserved1, zero.reserved1, sizeof zero.reserved1), 0);
  EXPECT_EQ(std::memcmp(record.reserved2, zero.reserved2, sizeof zero.reserved2), 0);
  EXPECT_EQ(record.label[sizeof record.label - 1], '\0');

  // The disc taken out: no record, and the old one is left alone.
  table().RemoveDrive('D');
  // Compared byte by byte after the failed read, so even a partly filled record would be noticed.
  const VolumeRecord before = record;
  EXPECT_FALSE(ReadVolumeRecord("D:\\", &record));
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

  // Another disc in the drive.
  table().SetDrive('D', Disc(disc_, "DISC_TWO", 0x5678));
  ASSERT_TRUE(ReadVolumeRecord("D:\\", &record));
  EXPECT_STREQ(record.label, "DISC_TWO");
  EXPECT_EQ(record.serial, 0x5678u);
}

TEST_F(DriveTableTest, ReadVolumeRecordOfAShareAndOfAFixedDisk) {
  VolumeRecord record{};
  ASSERT_TRUE(ReadVolumeRecord("\\\\server\\music\\", &record));
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveRemote));
  EXPECT_STREQ(record.label, "MUSIC");
  EXPECT_EQ(record.serial, 0x0BADF00Du);
  EXPECT_GT(record.totalBytes, 0u);  // sizes of 0 in the table: the host's

  ASSERT_TRUE(ReadVolumeRecord("C:\\", &record));
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveFixed));
  EXPECT_EQ(record.serial, 0x43000000u);
  EXPECT_STREQ(record.fileSystem, "NTFS");
  EXPECT_GT(record.totalBytes, 0u);
  // The test sets no sizes for C:, so it can check no more than how they relate.
  EXPECT_LE(record.freeBytes, record.totalBytes);
}

TEST_F(DriveTableTest, LongVolumeTextsAreCutAfterAWholeCharacter) {
  const struct {
    std::string label;
    std::string fileSystem;
    std::string expectedLabel;
    std::string expectedFileSystem;
  } cases[] = {
      {std::string(32, 'L'), "123456789", std::string(32, 'L'), "123456789"},  // exactly full
      {std::string(33, 'L'), "1234567890", std::string(32, 'L'), "123456789"},
      // 表 would take bytes 31 and 32 of 32 (or 9 and 10 of 9): left out whole.
      {std::string(31, 'L') + "\x95\x5C", "12345678\x95\x5C", std::string(31, 'L'), "12345678"},
      {std::string(30, 'L') + "\x95\x5C", "1234567\x95\x5C", std::string(30, 'L') + "\x95\x5C", "1234567\x95\x5C"},
  };
  // Setting E: again replaces the volume of the case before.
  for (const auto& c : cases) {
    Volume disc = Disc(disc_, c.label, 1);
    disc.fileSystem = c.fileSystem;
    table().SetDrive('E', disc);
    VolumeRecord record{};
    ASSERT_TRUE(ReadVolumeRecord("E:\\", &record));
    // Made from a C string, so the text must end in a zero even when the field is full: 30 letters
    // and a two-byte character fill all 32 bytes. A lead byte left over by a bad cut would make
    // the string one longer than expected.
    EXPECT_EQ(std::string(record.label), c.expectedLabel);
    EXPECT_EQ(std::string(record.fileSystem), c.expectedFileSystem);
  }
}

TEST_F(DriveTableTest, LogicalDriveMask) {
  EXPECT_EQ(platform::LogicalDriveMask(), Bit('C') | Bit('D'));
  // A small letter counts as its capital. Z: and D: share one host folder, which the table allows.
  table().SetDrive('z', Disc(disc_, "", 0));
  EXPECT_EQ(platform::LogicalDriveMask(), Bit('C') | Bit('D') | Bit('Z'));
  table().RemoveDrive('D');
  EXPECT_EQ(platform::LogicalDriveMask(), Bit('C') | Bit('Z'));
  table().Reset();
  EXPECT_EQ(platform::LogicalDriveMask(), Bit('C'));
}

TEST_F(DriveTableTest, LoadsATableFile) {
  std::string text = "# drives of the test\r\n";
  // The quotes let the label hold a space. The serial is read as hexadecimal without a prefix, the
  // total as decimal.
  text += "drive E: cdrom " + disc_ + u8" label=\"ディスク 1\" serial=00C0FFEE total=1000 free=0 avail=0 fs=CDFS\r\n";
  text += "\r\n";
  text += "drive f: removable " + disc_ + "\n";
  text += "share \\\\NAS\\audio " + share_ + " label=AUDIO\n";
  text += "network off\n";
  const std::string path = WriteTable(text);
  std::string error;
  ASSERT_TRUE(table().LoadFile(path, &error)) << error;
  // Both D: from SetUp and the built-in C: are gone: a table that wants C: has to name it.
  EXPECT_EQ(platform::LogicalDriveMask(), Bit('E') | Bit('F'));  // the file's drives only

  VolumeRecord record{};
  ASSERT_TRUE(ReadVolumeRecord("E:\\", &record));
  EXPECT_STREQ(record.label, "ディスク 1");  // given in UTF-8, held in cp932
  EXPECT_EQ(record.serial, 0x00C0FFEEu);
  EXPECT_EQ(record.totalBytes, 1000u);
  EXPECT_STREQ(record.fileSystem, "CDFS");
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveCdRom));
  EXPECT_EQ(platform::DriveTypeOf("F:\\"), static_cast<std::uint32_t>(platform::kDriveRemovable));

  EXPECT_FALSE(ReadVolumeRecord("\\\\NAS\\audio\\", &record));  // network off
  table().SetNetworkAvailable(true);
  // The entry was loaded although the file switched the network off, and it is found whatever the
  // case of its names.
  ASSERT_TRUE(ReadVolumeRecord("\\\\nas\\AUDIO\\", &record));
  EXPECT_STREQ(record.label, "AUDIO");
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveRemote));
}

TEST_F(DriveTableTest, ABadTableFileChangesNothing) {
  // The first text has a good line before the bad one: applied line by line, it would leave E:
  // behind. The message must name the line or the word at fault.
  const struct {
    std::string text;
    std::string where;  // in the message
  } cases[] = {
      {"drive E: cdrom /x\ndrive G: floppy /x\n", ":2:"},
      {"drive H: fixed /x serial=xyz\n", "serial=xyz"},
      {"drive H: fixed /x label\n", "label"},
      {"share \\\\NAS /x\n", ":1:"},
      {"network maybe\n", ":1:"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(table().LoadFile(WriteTable(c.text), &error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    // The mask from SetUp must come through each failed load, C: included.
    EXPECT_EQ(platform::LogicalDriveMask(), Bit('C') | Bit('D')) << c.text;
  }
  std::string error;
  EXPECT_FALSE(table().LoadFile(temp_.hostPath() + "/missing.txt", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(platform::DriveTypeOf("D:\\"), static_cast<std::uint32_t>(platform::kDriveCdRom));
}

}  // namespace
