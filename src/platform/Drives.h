#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Drive types, as the system numbers them (and the volume record stores).
enum DriveKind : std::uint32_t {
  kDriveUnknown = 0,
  kDriveNoRoot = 1,
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};

struct VolumeInfo {
  std::string label;  // code page 932
  std::uint32_t serial = 0;
  std::uint32_t maxComponentLength = 0;
  std::uint32_t fileSystemFlags = 0;
  std::string fileSystemName;
};

struct DiskSpace {
  std::uint64_t freeToCaller = 0;
  std::uint64_t total = 0;
  std::uint64_t free = 0;
};

// Bit n set: drive letter 'A' + n exists.
std::uint32_t LogicalDriveMask();
// The roots below are "X:\" or "\\server\share\".
std::uint32_t DriveTypeOf(const char* root);
bool ReadVolumeInformation(const char* root, VolumeInfo* out);
bool ReadDiskSpace(const char* root, DiskSpace* out);
// How opening the enumeration of the network's disk resources went; the
// location checks answer each failure with a code of its own.
enum class NetworkEnumeration { kOk, kInvalidParameter, kExtendedError, kNoNetwork, kOtherFailure };
// The remote names ("\\SERVER") of the disk resources of the current
// network context, one batch as a 4096-byte buffer holds them. The names
// are empty unless the answer is kOk.
NetworkEnumeration EnumerateNetworkContext(std::vector<std::string>* remoteNames);

// The process's current folder as a Windows path (code page 932).
std::string CurrentFolder();
bool SetCurrentFolder(const char* path);

}  // namespace platform
