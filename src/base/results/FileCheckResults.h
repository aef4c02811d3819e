#pragma once

#include "base/Result.h"

// 0x800108xx: reading one file into an item, and the file time check.
constexpr Result kFileTimeUnreadable = ResultCode(0x80010805);  // the file is missing
constexpr Result kFileTimeDiffers = ResultCode(0x80010806);
// Same time, but the item asks to be read again: information, not a failure.
constexpr Result kFileRereadRequested = ResultCode(0x00010807);
