/*
 * Finds out whether the medium a list was made from can be reached now. Locate chooses the check
 * by the list's flags and the form of its search folder: a removable volume is sought on the drive
 * letters, a share's server among the network's names, and a network drive by reading its root.
 * With markMissing, a check that finds its medium gone flags all items as missing.
 */
#include "engine/MediumLocation.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "catalogue/MediaList.h"
#include "engine/FileQueries.h"
#include "platform/Drives.h"

namespace {

// Folds only a to z, so "nas" equals "NAS"; other bytes must match exactly. The length test lets
// one index serve both strings.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// The free size is no part of the identity: a stick the user wrote to, or a
// drive mapped onto a folder of a disk that others write to, is still the
// same medium.
bool IsSameMedium(const VolumeRecord& stored, const VolumeRecord& now) {
  // File system and drive type are not compared either, so a medium may turn up on another kind of
  // drive.
  return stored.serial == now.serial && stored.totalBytes == now.totalBytes &&
         FieldText(stored.label, sizeof stored.label) == FieldText(now.label, sizeof now.label);
}

char FindDriveHolding(const VolumeRecord& stored) {
  const std::uint32_t mask = platform::LogicalDriveMask();
  // A and B are never probed. Bit 0 of the mask is A, so C tests bit 2 (0x4). The first matching
  // letter wins.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if ((mask & (1u << (letter - 'A'))) == 0) continue;
    const char root[] = {letter, ':', '\\', '\0'};
    VolumeRecord now;
    // The read must come first: now is filled only when it succeeds, and a drive that cannot be
    // read is passed over.
    if (ReadVolumeRecord(root, &now) && IsSameMedium(stored, now)) return letter;
  }
  return 0;
}

Result FindServerOnNetwork(const char* networkPath) {
  const std::string server = ServerPart(networkPath);
  std::vector<std::string> names;
  switch (platform::EnumerateNetworkContext(&names)) {
    case platform::NetworkEnumeration::kOk: break;
    case platform::NetworkEnumeration::kInvalidParameter: return kJobFatal;
    case platform::NetworkEnumeration::kExtendedError: return kShareExtendedError;
    case platform::NetworkEnumeration::kNoNetwork: return kShareNoNetwork;
    // Such a failure says nothing about the server, so it does not count as a missing one.
    case platform::NetworkEnumeration::kOtherFailure: return kResultOk;
  }
  for (const std::string& name : names)
    if (SameNameIgnoringCase(name, server)) return kResultOk;
  return kShareServerNotFound;
}

// Only whether the root can be read counts; the record is dropped without being compared with the
// stored volume.
Result ProbeDriveRoot(const char* drivePath) {
  std::string root = DriveRoot(drivePath);
  AddBackslash(&root);
  VolumeRecord record;
  return ReadVolumeRecord(root.c_str(), &record) ? kResultOk : kNetworkDriveVolumeFailed;
}

namespace {

void MarkAllMissing(CMediaList& list) { list.items.SetItemFlags(ItemFlag::kMissing, 0); }

std::string SearchFolder(const CMediaList& list) {
  const MediaListHeader& header = list.items.header;
  return std::string(FieldText(header.searchFolder, sizeof header.searchFolder));
}

}  // namespace

Result Locate(CMediaList& list, bool markMissing) {
  const std::uint32_t flags = list.items.header.listFlags;
  // Tested first, so a list with both flags is treated as removable.
  if (flags & ListFlag::kRemovable) return FindMediumDrive(list, markMissing);
  if (flags & ListFlag::kNetwork) {
    const Result result = IsNetworkPath(SearchFolder(list).c_str()) ? CheckShare(list, markMissing)
                                                                    : CheckNetworkDrive(list, markMissing);
    // kResultOk from Locate therefore means that FindMediumDrive has set driveLetter; a reachable
    // network folder needs no change.
    return Failed(result) ? result : kLocateNothingToDo;
  }
  return kLocateNothingToDo;
}

Result FindMediumDrive(CMediaList& list, bool markMissing) {
  if ((list.items.header.listFlags & ListFlag::kRemovable) == 0) return kMediumNotRemovable;
  // Done before the search, so the flag is gone even when no drive holds the medium; driveLetter
  // then keeps its old value.
  list.items.SetItemFlags(0, ItemFlag::kNotChecked);
  const char letter = FindDriveHolding(list.items.header.volume);
  if (letter == 0) {
    if (markMissing) MarkAllMissing(list);
    return kMediumNotFound;
  }
  list.items.driveLetter = letter;
  list.items.SetItemFlags(ItemFlag::kMediumFound, ItemFlag::kNotChecked);
  return kResultOk;
}

Result CheckShare(CMediaList& list, bool markMissing) {
  if ((list.items.header.listFlags & ListFlag::kNetwork) == 0) return kLocateNotNetworkList;
  const std::string folder = SearchFolder(list);
  if (!IsNetworkPath(folder.c_str())) return kShareNotNetworkPath;
  const Result result = FindServerOnNetwork(folder.c_str());
  // Other failures, such as no network, leave the items as they are, since they do not show that
  // the server is gone.
  if (result == kShareServerNotFound && markMissing) MarkAllMissing(list);
  return result;
}

Result CheckNetworkDrive(CMediaList& list, bool markMissing) {
  if ((list.items.header.listFlags & ListFlag::kNetwork) == 0) return kLocateNotNetworkList;
  const std::string folder = SearchFolder(list);
  if (IsNetworkPath(folder.c_str())) return kNetworkDriveIsNetworkPath;
  const Result result = ProbeDriveRoot(folder.c_str());
  // Unlike in CheckShare, any failure marks the items here.
  if (Failed(result) && markMissing) MarkAllMissing(list);
  return result;
}
