#pragma once

#include <cstdint>
#include <string>

#include "catalogue/MediaItem.h"
#include "catalogue/MediaItemList.h"

// Byte builders for media list files, so that tests can make old and
// damaged files that the program itself never writes.
namespace fixtures {

std::string Word(std::uint32_t value);
// A stored text: its length with the zero, then the bytes and the zero.
std::string Text(const std::string& text);
// The 1160-byte header of list with the given version and item count.
std::string HeaderBytes(const CMediaItemList& list, std::uint32_t version, std::uint32_t count);
// One item record as a list file stores it; version 0x00020000 has no
// play block.
std::string RecordBytes(const MediaItemRecord& record, std::uint32_t version);

// An item with every text set from seed, as a reader would fill it.
CMediaItem MakeItem(int seed);

}  // namespace fixtures
