#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code page 932 form of a whole path (UTF-8) that code page 932 cannot
// hold, for the fields and files that hold code page 932 paths: on Windows
// the path's short (8.3) form where its volume has one, so that any code
// page 932 program can still open the file; otherwise the system's
// conversion, with its look-alikes and '?'.
std::string PathFallbackCp932(std::string_view wholePath);

}  // namespace platform
