#pragma once

#include "base/Result.h"

class CRefTable;

// Writes the full path of every item table refers to, one a line (CR LF),
// code page 932: 0 when a line was written; kRefFileEmpty for an empty table
// (no file made); kRefNothingWritten when no item passed playableOnly (the
// file is there, empty); kRefFileError (cause in the table's errorCause,
// reported). countAsPlayed marks each written item played and its list
// modified once the file is in place. A failed write leaves an existing file
// whole.
Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed);
