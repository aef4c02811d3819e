#pragma once

#include <string>

#include "base/Result.h"

// The message the program shows when a media list file at path does not
// load (Load's result, and the list's last file error for a file error).
// Empty for a result that is no failure.
std::string ListLoadMessage(Result result, const std::string& path, int cause);
