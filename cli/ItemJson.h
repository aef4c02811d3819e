#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Json.h"
#include "catalogue/MediaItemList.h"
#include "platform/Guid.h"

// A fixed code page 932 field as a JSON string: its bytes up to the first
// zero in UTF-8, decoded as the program shows them (the platform's
// conversion: 0x80, 0xA0 and 0xFD-0xFF are characters, a broken pair is
// U+30FB).
Json FieldJson(const char* field, std::size_t size);

// A program path as key (UTF-8), and beside it the host's name of it as
// "host_" key (null when the host has none).
void AddPath(Json* object, std::string_view key, const std::string& programPath);

// A 32-bit value as "0x%08x".
Json HexJson(std::uint32_t value);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", the registry form of a GUID.
std::string GuidText(const platform::Guid& guid);
Json GuidJson(const platform::Guid& guid);

// A moment as ISO 8601 in UTC, "2026-05-01T12:00:00Z" (whole seconds);
// null for zero, the program's "never", and for a moment outside the years
// 1 to 9999. From seconds since 1970 (the play data) or from file time
// units (the last-write time).
Json UnixTimeJson(std::int64_t seconds);
Json FileTimeJson(std::uint64_t fileTime);

// Where an item's record comes from, beside the item itself.
struct ItemOrigin {
  // The media list that holds the item; none for a file read alone.
  const CMediaItemList* list = nullptr;
  // How a file read alone was read (inspect); null for a stored item.
  Json read;
  // The file as the user named it, the host path of an item that has no
  // program path.
  std::string hostFile;
};

// The one record of an item, the same keys in the same order for every
// command that prints items: kind ("item"), list (its title, null without
// one), path and host_path, flags, the tags (title, artist, album, year,
// comment, genre, track, genre_code), mpeg (the stream), format, file_name,
// folder_name, item_id and list_id (null when zero), play_count,
// last_played, last_played_raw (seconds since 1970), last_write,
// last_write_raw (file time units), volume_label, volume_serial, read.
Json ItemRecordJson(const CMediaItem& item, const ItemOrigin& origin = ItemOrigin());
