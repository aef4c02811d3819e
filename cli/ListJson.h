#pragma once

#include <cstdint>

#include "ItemJson.h"
#include "Json.h"
#include "catalogue/MediaItemList.h"

Json VolumeJson(const VolumeRecord& volume);
// The header of a media list: texts (the whole ones), flags, version, ids
// and volume.
Json ListHeaderJson(const CMediaItemList& list);

// A result code as "0x%08x".
Json ResultJson(std::int32_t result);
