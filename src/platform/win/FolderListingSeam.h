#pragma once

#include <windows.h>

namespace platform::win {

// The first call of a folder listing, replaceable so that tests can give
// answers Wine never gives (an empty drive root has no "." entries on
// Windows, so its first call finds nothing).
using FindFirstFunction = HANDLE(WINAPI*)(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
extern FindFirstFunction findFirstFile;

}  // namespace platform::win
