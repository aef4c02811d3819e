#pragma once

#include <string>
#include <vector>

// The lines of a message that name files (UTF-8 paths): one path a line,
// each after a line break, at most ten, then how many more there are.
std::string FileNameLines(const std::vector<std::string>& utf8Paths);
