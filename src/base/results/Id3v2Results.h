#pragma once

#include "base/Result.h"

// 0x800102xx: the ID3v2 tag reader (0x90000000 when memory runs out).
constexpr Result kId3v2NoTag = ResultCode(0x80010201);  // the file does not begin with "ID3"
constexpr Result kId3v2FileError = ResultCode(0x80010202);
constexpr Result kId3v2BadVersion = ResultCode(0x80010203);  // only 2.3.0, 2.3.1 and 2.4.0 are read
constexpr Result kId3v2NoFrames = ResultCode(0x80010204);    // none of the nine frame kinds
