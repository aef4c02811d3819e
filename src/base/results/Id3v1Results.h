#pragma once

#include "base/Result.h"

// 0x800101xx: the ID3v1 tag reader.
constexpr Result kId3v1FileTooShort = ResultCode(0x80010100);  // 128 bytes or fewer
constexpr Result kId3v1NoTag = ResultCode(0x80010101);         // last 128 bytes do not begin with "TAG"
constexpr Result kId3v1FileError = ResultCode(0x80010102);
