#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Path functions on code page 932 paths. A backslash byte may be the second
// byte of a double-byte character (表 is 0x95 0x5C), so every scan for a
// separator steps over double-byte characters as a whole.
//
// A network path begins with two backslashes, a drive path with a drive
// letter and a colon. Paths hold at most kMaxPath bytes with their zero.

constexpr std::size_t kMaxPath = 260;

// Index of the last backslash among the first length bytes (never past the
// terminating zero); -1 when there is none.
int LastBackslash(const char* path, std::size_t length);

// Appends a backslash unless the last character already is one; an empty
// path stays empty. The buffer version answers false, leaving the path as it
// was, when the backslash does not fit into size bytes with the zero.
bool AddBackslash(char* path, std::size_t size);
void AddBackslash(std::string* path);

// Removes a backslash that is the last character, then answers the
// LastBackslash of what remains.
int RemoveBackslash(char* path);
int RemoveBackslash(std::string* path);

// The parts of a file's path that a media item keeps, found in one pass
// over it: what FolderName, FileTitle and ExtensionIs answer.
struct PathParts {
  std::string_view folderName;
  std::string_view fileTitle;
  std::string_view extension;  // without its dot
};
PathParts SplitPath(const char* path);

// Name of the folder that holds the file: the last component of the folder
// part ("C:\a\b\f.mp3" gives "b"). Empty for a file in a root folder; the
// share's name for a file directly in a network share.
std::string FolderName(const char* path);

// The file name without folder and extension.
std::string FileTitle(const char* path);

// True when the path's extension (without its dot) equals extension, both
// upper-cased character by character; double-byte characters compare as
// they are.
bool ExtensionIs(const char* path, const char* extension);
// The same for an extension of SplitPath.
bool ExtensionIs(std::string_view own, const char* extension);

bool IsNetworkPath(const char* path);
bool IsDrivePath(const char* path);

// "C:" for a drive path; "\\server\share" for a network path (the whole path
// when it has no share part). Never ends in the backslash that follows.
// Empty for any other path.
std::string DriveRoot(const char* path);

// "\\server" for a network path (the whole path when nothing follows the
// server), "C:" for a drive path, empty for any other path.
std::string ServerPart(const char* path);

// A network or drive path unchanged; any other path joined to the current
// folder with a backslash between. Empty when the current folder cannot be
// had or the joined path does not fit into kMaxPath bytes.
std::string MakeAbsolute(const char* path);
