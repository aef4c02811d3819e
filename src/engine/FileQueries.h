#pragma once

#include <cstdint>

#include "catalogue/VolumeRecord.h"

// Fills the record of the drive whose root ("X:\" or "\\server\share\") is
// given: sizes, then volume information, then the drive type. False when
// the sizes or the volume information cannot be read; the record is then
// left as it was.
bool ReadVolumeRecord(const char* root, VolumeRecord* record);

// Last-write time of an existing file (a file time); false, leaving *time
// as it was, when the file cannot be opened.
bool GetLastWriteTime(const char* path, std::uint64_t* time);
