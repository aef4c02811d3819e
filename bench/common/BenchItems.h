#pragma once

// The generated catalogue the benchmarks measure on: items whose texts vary
// the way a real catalogue's do.
#include <cstdint>
#include <string>

#include "base/TextField.h"
#include "catalogue/MediaItem.h"
#include "platform/CodePage.h"

struct BenchItemShape {
  bool oneGenre = false;         // every item in one genre, so that one group holds them all
  bool scrambledTitles = false;  // titles out of the items' order, so that a sort by title moves rows
};

// Texts vary the way a real catalogue does: many albums of about ten tracks,
// fewer artists, a few dozen genres, mostly empty comments, and a share of
// Japanese names in both widths.
inline CMediaItem MakeBenchItem(int i, const platform::Guid& listId, const BenchItemShape& shape = {}) {
  auto cp932 = [](const char* utf8) { return platform::Utf8ToCp932(utf8); };
  static const std::string words[] = {cp932("夜"),    cp932("ｶﾞｰﾃﾞﾝ"), "Blue", "river", cp932("東京"), "Night",
                                      cp932("ﾒﾛﾃﾞｨ"), "Song",          "of",   "Light", cp932("海"),   "Dream"};
  static const char* genres[] = {"Rock",       "Pop",  "Jazz",    "Classical",  "Blues",   "Country",
                                 "Electronic", "Folk", "Hip-Hop", "Soundtrack", "Ambient", "Metal",
                                 "Reggae",     "Soul", "Funk",    "Trance"};
  const int album = i / 10, artist = album / 4, track = i % 10 + 1;
  CMediaItem item;
  MediaItemRecord& r = item.record;
  const std::string title =
      words[(shape.scrambledTitles ? i * 7 : i) % 12] + " " + words[(i / 12) % 12] + " " + std::to_string(i);
  const std::string artistName = (artist % 3 == 0 ? cp932("ｱｰﾃｨｽﾄ ") : std::string("Artist ")) + std::to_string(artist);
  const std::string albumName = words[album % 12] + " Album " + std::to_string(album);
  CopyText(r.title, sizeof r.title, title);
  CopyText(r.artist, sizeof r.artist, artistName);
  CopyText(r.album, sizeof r.album, albumName);
  CopyText(r.year, sizeof r.year, std::to_string(1970 + album % 50));
  CopyText(r.comment, sizeof r.comment, i % 7 == 0 ? "ripped " + std::to_string(album % 40) : "");
  CopyText(r.genreName, sizeof r.genreName, shape.oneGenre ? "Rock" : genres[artist % 16]);
  r.trackNumber = track;
  r.genreCode = shape.oneGenre ? 17 : artist % 16;
  r.streamFacts.version = 1;
  r.streamFacts.layer = 1;
  r.streamFacts.bitRate = static_cast<std::uint16_t>(128 + 32 * (i % 4));
  r.streamFacts.samplingRate = 44100;
  r.streamFacts.streamLength = 4000000u + static_cast<std::uint32_t>(i);
  r.streamFacts.playingTime = static_cast<std::uint16_t>(120 + i % 300);
  const std::string fileName = (track < 10 ? "0" : "") + std::to_string(track) + " " + title;
  CopyText(r.fileName, sizeof r.fileName, fileName);
  CopyText(r.folderName, sizeof r.folderName, albumName);
  CopyText(r.fullPath, sizeof r.fullPath, "D:\\music\\" + artistName + "\\" + albumName + "\\" + fileName + ".mp3");
  r.lastWriteTime.Set(0x01D5000000000000ULL + static_cast<std::uint64_t>(i) * 10000000ULL);
  CopyText(r.volume.label, sizeof r.volume.label, "MUSIC");
  r.volume.serial = 0x1234ABCD;
  r.volume.driveType = 3;
  r.itemId.data1 = static_cast<std::uint32_t>(i) + 1;
  r.itemId.data2 = 0xBEEF;
  r.listId = listId;
  r.flags = ItemFlag::kId3v11 | ItemFlag::kId3v2 | ItemFlag::kReadComplete;
  r.playCount = static_cast<std::uint32_t>(i % 13);
  r.lastPlayed = i % 13 ? 1700000000 + i : 0;
  return item;
}
