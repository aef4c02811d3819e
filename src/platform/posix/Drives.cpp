/*
 * Answers the portable drive and volume questions from the drive table instead of asking the
 * system. Each volume query works on a copy taken out of the table, so no lock is held while it is
 * read. Only the disk space and the current folder also involve the host.
 */
#include "platform/Drives.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/posix/DriveTable.h"

namespace platform {

using posix::DriveTable;
using posix::Volume;

std::uint32_t LogicalDriveMask() { return DriveTable::Instance().DriveMask(); }

std::uint32_t DriveTypeOf(const char* root) {
  Volume volume;
  if (!DriveTable::Instance().VolumeOf(root, &volume)) return kDriveNoRoot;
  return volume.type;
}

bool ReadVolumeInformation(const char* root, VolumeInfo* out) {
  Volume volume;
  if (!DriveTable::Instance().VolumeOf(root, &volume)) return false;
  out->label = volume.label;
  out->serial = volume.serial;
  out->maxComponentLength = volume.maxComponentLength;
  out->fileSystemFlags = volume.fileSystemFlags;
  out->fileSystemName = volume.fileSystem;
  return true;
}

bool ReadDiskSpace(const char* root, DiskSpace* out) {
  Volume volume;
  if (!DriveTable::Instance().VolumeOf(root, &volume)) return false;
  // A total of 0 means that all three sizes come from the host, so free or avail given without
  // total is not used. The block counts are in units of f_frsize: 1000 blocks of 4096 give 4096000
  // bytes.
  if (volume.total == 0) {
    struct statvfs st;
    if (statvfs(volume.hostFolder.c_str(), &st) != 0) return false;
    out->total = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
    out->free = static_cast<std::uint64_t>(st.f_bfree) * st.f_frsize;
    out->freeToCaller = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    return true;
  }
  out->total = volume.total;
  out->free = volume.free;
  out->freeToCaller = volume.freeToCaller;
  return true;
}

NetworkEnumeration EnumerateNetworkContext(std::vector<std::string>* remoteNames) {
  remoteNames->clear();
  const NetworkEnumeration answer = DriveTable::Instance().NetworkAnswer();
  if (answer != NetworkEnumeration::kOk) return answer;
  // The names are servers, not shares: two shares on SRV give one \\SRV.
  for (const auto& server : DriveTable::Instance().Shares()) remoteNames->push_back("\\\\" + server.first);
  return NetworkEnumeration::kOk;
}

std::string CurrentFolder() {
  char cwd[4096];
  std::string path;
  if (getcwd(cwd, sizeof cwd) == nullptr || !DriveTable::Instance().ToWindowsPath(cwd, &path)) return "";
  return path;
}

bool SetCurrentFolder(const char* path) {
  std::string host;
  return DriveTable::Instance().ToHostPath(path, &host) == 0 && chdir(host.c_str()) == 0;
}

}  // namespace platform
