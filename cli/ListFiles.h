#pragma once

#include <string>

#include "catalogue/MediaItemList.h"

// Turns a host file name into the program's path; false after printing why
// it has none.
bool ProgramPathOrReport(const std::string& hostFile, std::string* path);

// Loads a media list file as the program does; false after showing the
// program's own message for a file it refuses (the items read before the
// damage stay in items).
bool LoadListFile(const std::string& hostFile, const std::string& path, CMediaItemList* items);
