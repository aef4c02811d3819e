#include "engine/FileTool.h"

#include "base/PathTools.h"
#include "platform/FolderListing.h"

bool CFileTool::WalkFiles(const char* folder, const char* extension, std::vector<std::string>* paths) {
  std::vector<std::vector<std::string>> found(1);
  found[0].swap(*paths);
  const bool walked = WalkFiles(folder, std::vector<const char*>{extension}, &found);
  paths->swap(found[0]);
  return walked;
}

bool CFileTool::WalkFiles(const char* folder, const std::vector<const char*>& extensions,
                          std::vector<std::vector<std::string>>* paths) {
  paths->resize(extensions.size());
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(folder, &entries) != 0) return false;
  std::string prefix = folder;
  AddBackslash(&prefix);
  for (const platform::FolderEntry& entry : entries) {
    const std::string path = prefix + entry.name;
    if (path.size() >= kMaxPath) continue;
    if (entry.isFolder) {
      if (!WalkFiles(path.c_str(), extensions, paths)) return false;
      continue;
    }
    for (std::size_t i = 0; i < extensions.size(); ++i) {
      if (ExtensionIs(path.c_str(), extensions[i])) {
        (*paths)[i].push_back(path);
        break;
      }
    }
  }
  return true;
}
