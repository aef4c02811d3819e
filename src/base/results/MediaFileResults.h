#pragma once

#include "base/Result.h"

// 0x800108xx: reading one file into an item (the file time check has its
// codes in FileCheckResults.h).
constexpr Result kMediaFileError = ResultCode(0x80010800);  // the cause is in the reader's error cause
constexpr Result kMediaStreamFailed = ResultCode(0x80010802);
constexpr Result kMediaTimeFailed = ResultCode(0x80010803);
constexpr Result kMediaNoGuid = ResultCode(0x80010804);
