#pragma once

#include <cstddef>
#include <cstdint>

class CMediaItem;

// Tag texts into the 128-byte fields of an item, in code page 932.
namespace readers {

// Single-byte text as stored, up to its first zero: whole when shorter than
// the field, else its first 126 bytes (the item's bounded copy).
void CopyStoredText(char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length);

// UTF-16 (little- or big-endian) or UTF-8 text up to its first zero,
// converted and cut after the last whole character that fits with the zero;
// a text code page 932 cannot hold is kept whole beside it in item, whose
// tag field field is.
void CopyUtf16Text(CMediaItem* item, char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length,
                   bool bigEndian);
void CopyUtf8Text(CMediaItem* item, char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length);

// The framework's report when a tag buffer cannot be had.
void ReportOutOfMemory();

}  // namespace readers
