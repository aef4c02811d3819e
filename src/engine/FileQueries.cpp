#include "engine/FileQueries.h"

#include "base/TextField.h"
#include "platform/Drives.h"
#include "platform/File.h"

bool ReadVolumeRecord(const char* root, VolumeRecord* record) {
  // Built apart and copied whole, so that the reserved bytes and the tails
  // of the text fields are zero in the files that store the record.
  VolumeRecord filled{};
  platform::DiskSpace space;
  if (!platform::ReadDiskSpace(root, &space)) return false;
  filled.freeToCaller = space.freeToCaller;
  filled.totalBytes = space.total;
  filled.freeBytes = space.free;

  platform::VolumeInfo info;
  if (!platform::ReadVolumeInformation(root, &info)) return false;
  CopyText(filled.label, sizeof filled.label, info.label);
  filled.serial = info.serial;
  filled.maxComponentLength = info.maxComponentLength;
  filled.fileSystemFlags = info.fileSystemFlags;
  CopyText(filled.fileSystem, sizeof filled.fileSystem, info.fileSystemName);

  filled.driveType = platform::DriveTypeOf(root);
  *record = filled;
  return true;
}

bool GetLastWriteTime(const char* path, std::uint64_t* time) {
  return platform::QueryLastWriteTime(path, time) == platform::kFileOk;
}
