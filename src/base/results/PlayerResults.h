#pragma once

#include "base/Result.h"

// 0x800000xx: the command channels to Winamp and SCMPX.
constexpr Result kPlayerNullEntry = ResultCode(0x80000001);       // the player answered no address for the entry
constexpr Result kPlayerJumpOther = ResultCode(0x80000002);       // jump to time: an answer other than -1, 0, 1
constexpr Result kPlayerNoWindow = ResultCode(0x80000003);        // none stored, or it names no window any more
constexpr Result kPlayerJumpPastEnd = ResultCode(0x80000004);     // jump to time: the player answered 1
constexpr Result kPlayerBadFileName = ResultCode(0x80000005);     // empty, or longer than 260 bytes (SCMPX)
constexpr Result kPlayerJumpNotPlaying = ResultCode(0x80000006);  // jump to time: the player answered -1
constexpr Result kPlayerNullArgument = ResultCode(0x80000008);
constexpr Result kPlayerNoSuchCommand = ResultCode(0x80000009);
constexpr Result kPlayerCannotOpenProcess = ResultCode(0x8000000A);
constexpr Result kPlayerCannotReadProcess = ResultCode(0x8000000B);
