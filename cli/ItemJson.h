#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Json.h"
#include "catalogue/MediaItem.h"

// A fixed code page 932 field as a JSON string: its bytes up to the first
// zero in UTF-8, decoded as the program shows them (the platform's
// conversion: 0x80, 0xA0 and 0xFD-0xFF are characters, a broken pair is
// U+30FB).
Json FieldJson(const char* field, std::size_t size);

// A program path as key (UTF-8), and beside it the host's name of it as
// "host_" key (null when the host has none).
void AddPath(Json* object, std::string_view key, const std::string& programPath);

// An item's path as "path" and "host_path": its whole path where it keeps
// one, else its code page 932 path.
void AddItemPath(Json* object, const CMediaItem& item);

// A 32-bit value as "0x%08x".
Json HexJson(std::uint32_t value);

// The tag and stream members of an item (its whole texts), in the order the inspect line
// gives them: flags, title, artist, album, year, comment, genre, track,
// genre_code, mpeg.
void AddItemTags(Json* object, const CMediaItem& item);
// The name members: file_name, folder_name.
void AddItemNames(Json* object, const CMediaItem& item);
