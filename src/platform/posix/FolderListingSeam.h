#pragma once

#include <dirent.h>

namespace platform::posix {

// The opening of a folder to list, replaceable so that tests can have a
// folder refuse its listing (permission bits do not stop the root user
// that the tests may run as).
using OpenFolderFunction = DIR* (*)(const char* hostPath);
extern OpenFolderFunction openFolder;

}  // namespace platform::posix
