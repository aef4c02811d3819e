// The code page 932 forms of whole paths under Wine, whose short names are
// hashes of the long ones: two names of one folder can share a short name,
// so a short form must never lead to another file than its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/WholePath.h"
#include "support/TempFolder.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  const std::u16string text = platform::Utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

std::wstring ShortName(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return L"";
  FindClose(find);
  return found.cAlternateFileName;
}

// The content that tells the files apart: each holds its own path.
std::string ReadCp932(const std::string& cp932Path) {
  const HANDLE file = CreateFileA(cp932Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  char buffer[512];
  DWORD read = 0;
  ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
  return std::string(buffer, read);
}

void WriteItsPath(const std::string& utf8Path) {
  const HANDLE file = CreateFileW(Wide(utf8Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << utf8Path;
  DWORD written = 0;
  WriteFile(file, utf8Path.data(), static_cast<DWORD>(utf8Path.size()), &written, nullptr);
  CloseHandle(file);
}

// Names made one after another until two share a short name (Windows
// keeps them apart; Wine's hash does not), or empty.
std::vector<std::string> TwoSharingAShortName(const std::string& folder, const std::string& stem, bool folders) {
  std::map<std::wstring, std::string> made;
  for (int i = 0; i < 1000; ++i) {
    const std::string path = folder + "\\" + stem + std::to_string(i);
    if (folders) {
      CreateDirectoryW(Wide(path).c_str(), nullptr);
    } else {
      WriteItsPath(path);
    }
    const std::wstring shortName = ShortName(Wide(path));
    if (shortName.empty()) continue;
    const auto [at, added] = made.emplace(shortName, path);
    if (!added) return {at->second, path};
  }
  return {};
}

TEST(ShortPathWine, AShortFormOpensItsOwnFileWhereShortNamesCollide) {
  TempFolder temp;
  const std::string root = platform::Cp932ToUtf8(temp.path());

  // Parents that code page 932 holds stay long: a song below each of two
  // folders that share a short name is reached in its own folder.
  const std::vector<std::string> folders = TwoSharingAShortName(root, "album-", true);
  if (folders.empty()) GTEST_SKIP() << "this volume keeps its short names apart";
  for (const std::string& folder : folders) {
    const std::string song = folder + u8"\\Bj\u00f6rk.mp3";
    WriteItsPath(song);
    std::string shortPath;
    ASSERT_TRUE(platform::ShortPathCp932(song, &shortPath)) << song;
    EXPECT_EQ(ReadCp932(shortPath), song) << shortPath;
    EXPECT_EQ(platform::PathFallbackCp932(song), shortPath);
    EXPECT_EQ(shortPath.find(platform::Utf8ToCp932(folder)), 0u) << "the folder keeps its long name: " << shortPath;
  }

  // Two songs of one folder that share a short name: the one the name does
  // not lead to has no short form, the other keeps it.
  const std::string songs = root + u8"\\Sigur R\u00f3s";
  CreateDirectoryW(Wide(songs).c_str(), nullptr);
  const std::vector<std::string> pair = TwoSharingAShortName(songs, u8"Bj\u00f6rk ", false);
  ASSERT_EQ(pair.size(), 2u);
  int opened = 0;
  for (const std::string& song : pair) {
    std::string shortPath;
    if (!platform::ShortPathCp932(song, &shortPath)) continue;
    EXPECT_EQ(ReadCp932(shortPath), song) << shortPath;
    ++opened;
  }
  EXPECT_EQ(opened, 1) << "one of the two is what the shared name opens";
}

TEST(ShortPathWine, OnlyTheNamesCodePage932LacksAreShortened) {
  TempFolder temp;
  const std::string root = platform::Cp932ToUtf8(temp.path());
  const std::string folder = root + u8"\\\u5149\u306e\u30a2\u30eb\u30d0\u30e0 long folder name";
  CreateDirectoryW(Wide(folder).c_str(), nullptr);
  CreateDirectoryW(Wide(folder + u8"\\\ud55c\uad6d").c_str(), nullptr);
  const std::string song = folder + u8"\\\ud55c\uad6d\\\uc544\uc774\uc720 - \uc88b\uc740 \ub0a0.mp3";
  WriteItsPath(song);
  std::string shortPath;
  ASSERT_TRUE(platform::ShortPathCp932(song, &shortPath));
  EXPECT_EQ(ReadCp932(shortPath), song);
  const std::string kept = platform::Utf8ToCp932(folder) + "\\";
  ASSERT_EQ(shortPath.compare(0, kept.size(), kept), 0) << shortPath;
  const std::string rest = shortPath.substr(kept.size());
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '\\'), 1) << rest;
  EXPECT_LE(rest.size(), 8u + 1 + 12) << rest;

  // No file, no short form; the fallback is then the system's conversion.
  const std::string missing = folder + u8"\\\ud55c.mp3";
  EXPECT_FALSE(platform::ShortPathCp932(missing, &shortPath));
  EXPECT_EQ(platform::PathFallbackCp932(missing).find(platform::Utf8ToCp932(folder)), 0u);
}

}  // namespace
