#pragma once

#include "base/Result.h"
#include "catalogue/VolumeRecord.h"

// Finding the medium or network location a media list was scanned from.

// A drive holds the stored medium when its volume record has the same
// serial number, total size and label (byte for byte); the free size
// changes with every write and tells nothing.
bool IsSameMedium(const VolumeRecord& stored, const VolumeRecord& now);

// The letter of the first drive, C to Z (A and B are never looked at), that
// exists and holds the stored medium; 0 when none does.
char FindDriveHolding(const VolumeRecord& stored);

// Whether the server of a network path is listed by the network: 0 when it
// is (or when the enumeration failed for a reason that says nothing about
// the server), kShareServerNotFound, kShareNoNetwork, kShareExtendedError,
// or kJobFatal for an invalid parameter. Server names compare without
// regard to ASCII letter case, since the network may list them otherwise.
Result FindServerOnNetwork(const char* networkPath);

// Whether the drive root of a drive path ("X:\") answers its volume
// information: 0, or kNetworkDriveVolumeFailed.
Result ProbeDriveRoot(const char* drivePath);

class CMediaList;

// The location of a whole list, by its list flags. Each may mark every item
// missing (flag 0x80000000) when the medium or share cannot be found and
// markMissing is set; callers look at the items, not at the answer.
//   removable list: FindMediumDrive; network list: CheckNetworkDrive for a
//   drive path, CheckShare for a network path (success: kLocateNothingToDo);
//   any other: kLocateNothingToDo.
Result Locate(CMediaList& list, bool markMissing);
// Finds the drive that holds a removable list's medium; the list then reads
// its paths with that drive's letter and its items get flag 0x01000000.
// 0, kMediumNotFound, or kMediumNotRemovable for another list.
Result FindMediumDrive(CMediaList& list, bool markMissing);
// 0 when the server of a network list's folder is listed by the network.
Result CheckShare(CMediaList& list, bool markMissing);
// 0 when the drive of a network list scanned through a drive letter answers.
Result CheckNetworkDrive(CMediaList& list, bool markMissing);
