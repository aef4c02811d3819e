#include "engine/MediumLocation.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/TextField.h"
#include "catalogue/results/EngineResults.h"
#include "engine/FileQueries.h"
#include "engine/PathTools.h"
#include "platform/Drives.h"

namespace {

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

bool IsSameMedium(const VolumeRecord& stored, const VolumeRecord& now) {
  return stored.serial == now.serial && stored.totalBytes == now.totalBytes && stored.freeBytes == now.freeBytes &&
         FieldText(stored.label, sizeof stored.label) == FieldText(now.label, sizeof now.label);
}

char FindDriveHolding(const VolumeRecord& stored) {
  const std::uint32_t mask = platform::LogicalDriveMask();
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if ((mask & (1u << (letter - 'A'))) == 0) continue;
    const char root[] = {letter, ':', '\\', '\0'};
    VolumeRecord now;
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
    case platform::NetworkEnumeration::kOtherFailure: return kResultOk;
  }
  for (const std::string& name : names)
    if (SameNameIgnoringCase(name, server)) return kResultOk;
  return kShareServerNotFound;
}

Result ProbeDriveRoot(const char* drivePath) {
  std::string root = DriveRoot(drivePath);
  AddBackslash(&root);
  VolumeRecord record;
  return ReadVolumeRecord(root.c_str(), &record) ? kResultOk : kNetworkDriveVolumeFailed;
}
