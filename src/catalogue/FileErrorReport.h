#pragma once

#include <string>

// The text that tells the user which file failed and why (the file layer's
// cause number), and the error message that shows it.
std::string FileErrorText(const std::string& path, int cause);
// The reason alone.
std::string FileCauseText(int cause);
void ReportFileError(const std::string& path, int cause);
