#pragma once

#include "base/Result.h"

// 0x80010Axx: reference list files (*.rt, MLV.RT, PLV.RT) and the M3U
// writer of a reference table.
constexpr Result kRefFileError = ResultCode(0x80010A00);       // the table keeps the cause
constexpr Result kRefFileEmpty = ResultCode(0x80010A01);       // no entries (LoadFile; WriteM3U: no file made)
constexpr Result kRefFileBadMagic = ResultCode(0x80010A02);    // not "Velmorandine_RefTableDatas"
constexpr Result kRefNothingWritten = ResultCode(0x80010A03);  // WriteM3U: no item passed the options
constexpr Result kRefFileBadTag = ResultCode(0x80010A04);      // not "REFT"
constexpr Result kRefFileBadVersion = ResultCode(0x80010A05);
