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

// The media list file a user means by word: a program path ("C:\..."), a
// host path, a file name in the TEMP folder (".MLF" may be left out), or the
// title of one list of the TEMP folder, tried in that order. False after
// saying what was tried.
bool FindListFile(const std::string& word, std::string* path);

// The one way the commands load a media list file to read its items, as the
// program loads a list: the file, then the medium it lies on
// (the items of a removable list then carry the drive letter where the
// medium is now; all of them are missing when it is in no drive). False
// after a message; *path is the program's path of the file. hostFile is
// what the user gave (see FindListFile).
bool LoadList(const std::string& hostFile, CMediaList* list, std::string* path);
