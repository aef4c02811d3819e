#pragma once

#include <string>
#include <string_view>

namespace platform {

// A Windows path as the system names the file, in UTF-8 ("C:\\music\\Björk.mp3"),
// whatever its characters: the platform's path calls that take one open
// the file by it (the W APIs on Windows; on posix the host's bytes). Never
// a code page 932 path: that is a const char*.
//
// On posix a host name that is not UTF-8 keeps its bytes: each byte of it
// that is not part of a well-formed UTF-8 character (and each byte of a
// character U+F780 to U+F7FF or U+F75C, so that these stay apart) stands as
// the private-use character U+F700 + byte. A backslash, which a posix name
// may hold but a program path separates with, stands so too (U+F75C). A name that is valid code page 932
// (Shift_JIS names of old archives) is taken as code page 932 instead: it
// has a code page 932 path, which names it (see DriveTable).
struct WholePath {
  std::string text;
  bool empty() const { return text.empty(); }
};

// The code page 932 form of a whole path (UTF-8) that code page 932 cannot
// hold, for the fields and files that hold code page 932 paths: on Windows
// the path's short (8.3) form where its volume has one, so that any code
// page 932 program can still open the file; otherwise the system's
// conversion, with its look-alikes and '?'.
std::string PathFallbackCp932(std::string_view wholePath);

// The path with each name code page 932 lacks in its short (8.3) form,
// where its volume has one and it opens that same file, so that a program
// that takes code page 932 names only can open the file: false where there
// is none (always on posix).
bool ShortPathCp932(std::string_view wholePath, std::string* shortPath);

}  // namespace platform
