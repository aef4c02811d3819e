#pragma once

#include "base/Result.h"

// 0x800104xx: the MPEG stream facts.
constexpr Result kMpegNoSync = ResultCode(0x80010400);
constexpr Result kMpegFileError = ResultCode(0x80010401);  // also: the file is shorter than 128 bytes
constexpr Result kMpegBadSamplingRate = ResultCode(0x80010402);
