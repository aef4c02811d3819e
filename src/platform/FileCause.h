#pragma once

namespace platform {

// Cause numbers of the file layer. A failed file operation answers one of
// these; callers keep it for their messages ("OS Error code > %d").
enum FileCause : int {
  kFileOk = 0,
  kFileGeneric = 1,
  kFileNotFound = 2,
  kFileBadPath = 3,
  kFileTooManyOpen = 4,
  kFileAccessDenied = 5,
  kFileInvalid = 6,
  kFileRemoveCurrentFolder = 7,
  kFileFolderFull = 8,
  kFileBadSeek = 9,
  kFileHardwareError = 10,
  kFileSharingViolation = 11,
  kFileLockViolation = 12,
  kFileDiskFull = 13,
  kFileEndOfFile = 14,
  kFileNameNotRepresentable = 15,  // the name has characters code page 932 lacks
  kFilePathTooLong = 16,           // 260 bytes or more: no path field holds it
  kFileAlreadyExists = 17,         // a new file's name is taken
  kFileChangedSinceRead = 18,      // another program wrote the file since it was read
  kFileNotRegular = 19,            // a device, a pipe or a folder where a file was to be replaced
  kFileReadOnly = 20,              // a file its writer may not change
};

}  // namespace platform
