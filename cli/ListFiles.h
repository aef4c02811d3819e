#pragma once

#include <string>

#include "catalogue/MediaItemList.h"

class CMediaList;

// Turns a host file name into the program's path; false after printing why
// it has none.
bool ProgramPathOrReport(const std::string& hostFile, std::string* path);

// Loads a media list file as the program does; false after showing the
// program's own message for a file it refuses (the items read before the
// damage stay in items).
bool LoadListFile(const std::string& hostFile, const std::string& path, CMediaItemList* items);

// The one way the commands load a media list file to read its items, as the
// program loads a list: the file, its key maps, then the medium it lies on
// (the items of a removable list then carry the drive letter where the
// medium is now; all of them are missing when it is in no drive). False
// after a message; *path is the program's path of the file.
bool LoadList(const std::string& hostFile, CMediaList* list, std::string* path);
