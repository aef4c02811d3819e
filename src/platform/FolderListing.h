#pragma once

#include <string>
#include <vector>

namespace platform {

// One entry of a folder: its name (code page 932) and whether it is a folder
// the walk may enter. Links to folders (symbolic links, junctions) are not
// entered, so that a link back up the tree cannot make a walk endless.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// The entries of the folder at path (a Windows path), hidden ones included,
// without "." and "..", in the order the system gives them. Answers a file
// cause; entries is filled only on success.
int ListFolder(const char* path, std::vector<FolderEntry>* entries);

}  // namespace platform
