#pragma once

#include "base/Result.h"

// 0x800107xx: media list files and the CSV export.
constexpr Result kListFileError = ResultCode(0x80010700);
constexpr Result kJobWalkFailed = ResultCode(0x8001070A);
constexpr Result kListBadMagic = ResultCode(0x8001070E);       // no "TDLE"
constexpr Result kListBadHeaderSize = ResultCode(0x8001070F);  // header size is not 1160
constexpr Result kListBadVersion = ResultCode(0x80010710);
constexpr Result kListItemBadVersion = ResultCode(0x80010712);
constexpr Result kListItemBadMagic = ResultCode(0x80010713);
constexpr Result kListItemRefusedFlag = ResultCode(0x80010714);
constexpr Result kListItemOther = ResultCode(0x800107FF);
// Another program wrote the list file since this list read (or last saved)
// it: nothing was saved, the list stays as it is in memory.
constexpr Result kListFileChanged = ResultCode(0x80010720);
// The CSV export of a media list.
constexpr Result kCsvNoItems = ResultCode(0x80010704);   // the list was never filled (its new flag is set)
constexpr Result kCsvBadField = ResultCode(0x8001070D);  // a slot before the end holds a code above 17
