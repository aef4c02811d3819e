/*
 * Builds the bytes of media list files piece by piece and makes items to put in them. Word and
 * Text are the building blocks, and RecordBytes strings them together with raw copies of the
 * record's fixed fields. Version and count come from the caller, so a file can claim what its
 * contents do not bear out.
 */
#include "support/ListFixtures.h"

#include <cstring>

#include "base/TextField.h"

namespace fixtures {

// The bytes are in the host's order: on a little-endian machine 1 becomes 01 00 00 00.
std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// "AB" becomes the length 3, then A, B and a zero, seven bytes in all. An empty text still takes
// five.
std::string Text(const std::string& text) {
  return Word(static_cast<std::uint32_t>(text.size() + 1)) + text + std::string(1, '\0');
}

std::string HeaderBytes(const CMediaItemList& list, std::uint32_t version, std::uint32_t count) {
  // Works on a copy, so the list keeps its own version and count.
  MediaListHeader header = list.header;
  header.version = version;
  header.itemCount = count;
  return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

// The order of the appends is the stored layout. The version written is the argument, whatever the
// record itself holds.
std::string RecordBytes(const MediaItemRecord& r, std::uint32_t version) {
  std::string out(r.magic, 4);
  out += Word(r.recordSize) + Word(version) + Word(r.flags);
  for (const char* text : {r.artist, r.album, r.title, r.genreName, r.year, r.comment})
    out += Text(std::string(FieldText(text, MediaItemRecord::kTextSize)));
  out.append(reinterpret_cast<const char*>(&r.trackNumber), 4);
  out.append(reinterpret_cast<const char*>(&r.genreCode), 4);
  out.append(reinterpret_cast<const char*>(&r.streamFacts), sizeof r.streamFacts);
  for (const char* text : {r.fullPath, r.fileName, r.folderName})
    out += Text(std::string(FieldText(text, MediaItemRecord::kPathSize)));
  out.append(reinterpret_cast<const char*>(&r.lastWriteTime), 8);
  out.append(reinterpret_cast<const char*>(&r.volume), sizeof r.volume);
  out.append(reinterpret_cast<const char*>(&r.itemId), 16);
  out.append(reinterpret_cast<const char*>(&r.listId), 16);
  // The play block is one run of 24 bytes from playCount on, so it depends on the fields after it
  // staying next to each other in the record.
  if (version != CMediaItem::kOldVersion) out.append(reinterpret_cast<const char*>(&r.playCount), 24);
  return out;
}

// Seed 4 gives "Title 4", "Artist 1", "Album 0", year "2004", playing time 204 and play count 8.
// Artists repeat every three seeds and albums every two, so a run of items forms groups.
CMediaItem MakeItem(int seed) {
  CMediaItem item;
  MediaItemRecord& r = item.record;
  const std::string n = std::to_string(seed);
  CopyText(r.title, sizeof r.title, "Title " + n);
  CopyText(r.artist, sizeof r.artist, "Artist " + std::to_string(seed % 3));
  CopyText(r.album, sizeof r.album, "Album " + std::to_string(seed % 2));
  CopyText(r.year, sizeof r.year, "200" + std::to_string(seed % 10));
  // Odd seeds leave the comment empty, so neighbouring items cover both cases.
  CopyText(r.comment, sizeof r.comment, seed % 2 ? "" : "comment");
  CopyText(r.genreName, sizeof r.genreName, "Rock");
  r.trackNumber = seed;
  r.genreCode = 17;
  r.streamFacts.version = 1;
  r.streamFacts.layer = 1;
  r.streamFacts.bitRate = 128;
  r.streamFacts.samplingRate = 44100;
  r.streamFacts.playingTime = static_cast<std::uint16_t>(200 + seed);
  CopyText(r.fullPath, sizeof r.fullPath, "D:\\music\\Album\\track" + n + ".mp3");
  CopyText(r.fileName, sizeof r.fileName, "track" + n);
  CopyText(r.folderName, sizeof r.folderName, "Album");
  r.lastWriteTime.Set(0x01D0000000000000ULL + static_cast<std::uint64_t>(seed));
  CopyText(r.volume.label, sizeof r.volume.label, "DISC");
  r.volume.serial = 0x1234ABCD;
  r.volume.driveType = 5;
  r.itemId.data1 = 0x1000u + static_cast<std::uint32_t>(seed);
  r.listId.data1 = 0xABCD;
  r.flags = ItemFlag::kId3v11 | ItemFlag::kReadComplete;
  r.playCount = static_cast<std::uint32_t>(seed * 2);
  // The reserved fields get different nonzero values, so a copy that drops or swaps them no longer
  // matches.
  r.reserved3 = 0x33;
  r.lastPlayed = 1700000000 + seed;
  r.playReserve = 5;
  r.reserved4 = 0x44;
  return item;
}

}  // namespace fixtures
