#pragma once

#include "base/Result.h"
#include "catalogue/MediaItem.h"

// The state of an item's file without reading its tags: kFileTimeUnreadable
// when its last-write time cannot be read (missing, or cannot be opened),
// kFileTimeDiffers when the time is not the stored one, kFileRereadRequested
// when it is but the item asks to be read again, else 0.
Result CheckFileTime(const CMediaItem& item);
