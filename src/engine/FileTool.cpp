#include "engine/FileTool.h"

#include "engine/PathTools.h"
#include "platform/FolderListing.h"

bool CFileTool::WalkFiles(const char* folder, const char* extension, std::vector<std::string>* paths) {
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(folder, &entries) != 0) return false;
  std::string prefix = folder;
  AddBackslash(&prefix);
  for (const platform::FolderEntry& entry : entries) {
    const std::string path = prefix + entry.name;
    if (path.size() >= kMaxPath) continue;
    if (entry.isFolder) {
      if (!WalkFiles(path.c_str(), extension, paths)) return false;
    } else if (ExtensionIs(path.c_str(), extension)) {
      paths->push_back(path);
    }
  }
  return true;
}
