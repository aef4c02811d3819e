#pragma once

#include "base/Result.h"

// 0x800105xx: one item record of a media list file. Loading a list turns
// them into the list-file codes of ListFileResults.h.
constexpr Result kItemBadMagic = ResultCode(0x80010500);     // not "MPTI"
constexpr Result kItemRefusedFlag = ResultCode(0x80010501);  // flag 0x00010000 set
constexpr Result kItemBadVersion = ResultCode(0x80010509);   // neither 0x00020000 nor 0x00020002
// A stored text length of 0 or above its field's size: the record is
// damaged (loading a list gives kListItemOther).
constexpr Result kItemBadTextLength = ResultCode(0x80010502);
