#pragma once

#include <string_view>

// The tool's standard output. Every write is checked: the first that fails
// is kept, and later writes are not tried, so that a full disk or a file
// size limit is told once instead of a shortened answer passing for a whole
// one. A reader that went away (a broken pipe) ends the tool quietly, as
// the shell expects of a filter.

// Writes text; false when standard output has failed (now or before).
bool WriteOut(std::string_view text);

// Whether a write to standard output has failed.
bool OutputFailed();

// Ends the command's output: flushes and closes standard output. The
// command's status when all of it was written; else, after one line on
// stderr saying why, 1 (141 without a word for a broken pipe).
int FinishOutput(int status);

// Flushes what was written so far (before a long wait or a question to
// another process); false when standard output has failed.
bool FlushOut();
