#pragma once

#include <cstdint>
#include <string>

#include "Json.h"
#include "catalogue/MediaItemList.h"
#include "platform/Guid.h"

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", the registry form of a GUID.
std::string GuidText(const platform::Guid& guid);
Json GuidJson(const platform::Guid& guid);

Json VolumeJson(const VolumeRecord& volume);
// The header of a media list: texts, flags, version, ids and volume.
Json ListHeaderJson(const MediaListHeader& header);
// One item as the inspect line gives it (full path, tags, names), then the
// fields only a stored item has: ids, play data, last-write time, volume.
Json StoredItemJson(const CMediaItem& item);
// An item a search of the lists found: the title of its list, its full
// path, tags and names.
Json FoundItemJson(const MediaListHeader& header, const CMediaItem& item);

// A result code as "0x%08x".
Json ResultJson(std::int32_t result);
