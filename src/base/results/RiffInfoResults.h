#pragma once

#include "base/Result.h"

// 0x800103xx: the RIFF INFO reader (0x90000000 when memory runs out).
constexpr Result kRiffNotInfo = ResultCode(0x80010301);  // the list is not of type "INFO"
constexpr Result kRiffFileError = ResultCode(0x80010302);
constexpr Result kRiffNoList = ResultCode(0x80010304);       // no "LIST" behind the audio data
constexpr Result kRiffNotRmp3 = ResultCode(0x80010305);      // not RIFF with form type "RMP3"
constexpr Result kRiffNoSubChunks = ResultCode(0x80010306);  // none of the six sub-chunks
