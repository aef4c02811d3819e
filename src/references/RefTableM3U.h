#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

class CRefTable;

// Writes the full path of every item table refers to, one a line (CR LF),
// code page 932: 0 when a line was written; kRefFileEmpty for an empty table
// (no file made); kRefNothingWritten when no item passed playableOnly (the
// file is there, empty); kRefFileError (cause in the table's errorCause,
// reported). A path with a line break is left out, and the user is told
// which (LineBreakPathsMessage). countAsPlayed marks each written item
// played and its list modified once the file is in place. A failed write
// leaves an existing file whole.
Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed);

// Whether a path holds a CR or LF, which no playlist line can.
bool HasLineBreak(std::string_view path);
// The warning that names the paths left out of a playlist for their line
// breaks (each break shown as "\r" or "\n").
std::string LineBreakPathsMessage(const std::vector<std::string>& paths);
