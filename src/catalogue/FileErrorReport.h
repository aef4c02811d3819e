#pragma once

#include <string>

// The text that tells the user which file failed and why (the file layer's
// cause number), and the error message that shows it.
std::string FileErrorText(const std::string& path, int cause);
// The reason alone.
std::string FileCauseText(int cause);
void ReportFileError(const std::string& path, int cause);

// A message about the file at path: format has a %s for the path and may
// have a %d after it for number; at most 1023 bytes.
std::string FileMessage(const char* format, const std::string& path, int number = 0);
// Shows text as an error message.
void ReportError(const std::string& text);
