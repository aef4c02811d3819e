/*
 * Gives the failures of one code block their fixed numbers; every value here has its top bit set,
 * so Failed() answers true for each. The numbering has gaps, such as the one between 0x80010608
 * and 0x8001060C, so a code cannot be worked out by counting on from its neighbour.
 */
#pragma once

#include "base/Result.h"

// 0x800106xx: engine jobs, key maps, search, medium and share location.
constexpr Result kKeyMapsNoItems = ResultCode(0x80010600);
// As a signed 32-bit value this is -2147416575, which is why a test for a negative value finds it.
constexpr Result kSearchBadField = ResultCode(0x80010601);
constexpr Result kSearchNothingFound = ResultCode(0x80010602);
constexpr Result kJobKeyMapsFailed = ResultCode(0x80010603);
constexpr Result kJobFileToolFailed = ResultCode(0x80010604);
constexpr Result kJobVolumeFailed = ResultCode(0x80010605);
constexpr Result kJobNoAudioFiles = ResultCode(0x80010606);
constexpr Result kJobNoGuid = ResultCode(0x80010607);
constexpr Result kJobCancelled = ResultCode(0x80010608);
constexpr Result kMediumNotRemovable = ResultCode(0x8001060C);
constexpr Result kMediumNotFound = ResultCode(0x8001060E);
constexpr Result kShareServerNotFound = ResultCode(0x8001060F);
constexpr Result kNetworkDriveVolumeFailed = ResultCode(0x80010610);
constexpr Result kShareNotNetworkPath = ResultCode(0x80010611);
constexpr Result kNetworkDriveIsNetworkPath = ResultCode(0x80010612);
constexpr Result kLocateNotNetworkList = ResultCode(0x80010613);
constexpr Result kShareNoNetwork = ResultCode(0x80010614);
constexpr Result kShareExtendedError = ResultCode(0x80010615);
constexpr Result kLocateNothingToDo = ResultCode(0x80010616);
constexpr Result kRecheckNoIdList = ResultCode(0x80010617);
constexpr Result kResolveNoneResolved = ResultCode(0x80010619);
constexpr Result kResolveEmptyTable = ResultCode(0x8001061A);
// Last value of the block: the next number, 0x80010700, is already kListFileError.
constexpr Result kJobFatal = ResultCode(0x800106FF);
