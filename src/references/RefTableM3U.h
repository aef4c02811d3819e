#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/WholePath.h"

class CRefTable;

// How an M3U file holds its paths.
enum class M3uText {
  // Code page 932, as the format always had it: a path code page 932 lacks
  // goes by its short (8.3) form where its volume has one, else by the
  // fallback its item keeps.
  kCp932,
  // Every path whole, in UTF-8: an .m3u8 file.
  kWholeUtf8,
};

// Writes the full path of every item table refers to, one a line (CR LF),
// as text says: 0 when a line was written; kRefFileEmpty for an empty table
// (no file made); kRefNothingWritten when no item passed playableOnly (the
// file is there, empty); kRefFileError (cause in the table's errorCause,
// reported). A path with a line break is left out, and the user is told
// which (LineBreakPathsMessage). countAsPlayed marks each written item
// played and its list modified once the file is in place. A failed write
// leaves an existing file whole.
Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed,
                M3uText text = M3uText::kCp932);
// The same to a file named by its whole path (one code page 932 holds is
// written as by the code page 932 path).
Result WriteM3U(CRefTable& table, const platform::WholePath& path, bool playableOnly, bool countAsPlayed,
                M3uText text = M3uText::kCp932);

// The lines WriteM3U would write for every item, for a writer of its own;
// the paths left out for their line breaks go to refused.
std::string M3uLines(const CRefTable& table, M3uText text, std::vector<std::string>* refused);

// Whether a path holds a CR or LF, which no playlist line can.
bool HasLineBreak(std::string_view path);
// The warning that names the paths left out of a playlist for their line
// breaks (each break shown as "\r" or "\n").
std::string LineBreakPathsMessage(const std::vector<std::string>& paths);

// Whether an item WriteM3U would write has a path code page 932 lacks.
bool M3uHasWholePaths(const CRefTable& table, bool playableOnly);

// The whole paths (UTF-8) of the items WriteM3U would write that code page
// 932 cannot name at all: no short form either.
std::vector<std::string> M3uPathsWithoutCp932Form(const CRefTable& table, bool playableOnly);
