#include "engine/FileTool.h"

#include <set>

#include "base/PathTools.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/FolderListing.h"

bool CFileTool::WalkFiles(const char* folder, const char* extension, std::vector<std::string>* paths) {
  std::vector<std::vector<std::string>> found(1);
  found[0].swap(*paths);
  const bool walked = WalkFiles(folder, std::vector<const char*>{extension}, &found);
  paths->swap(found[0]);
  return walked;
}

namespace {

bool SameAscii(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
    const char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// The index of the extension a file's name has (compared without case), or
// the number of extensions. Each file of a walk comes here, so it looks at
// the name only, from its end: a dot byte is never part of a double-byte
// character, and the extensions asked for are ASCII.
std::size_t Wanted(const std::string& name, const std::vector<const char*>& extensions) {
  const std::size_t dot = name.rfind('.');
  const char* own = name.c_str() + (dot == std::string::npos ? name.size() : dot + 1);
  std::size_t i = 0;
  while (i < extensions.size() && !SameAscii(own, extensions[i])) ++i;
  return i;
}

}  // namespace

bool CFileTool::WalkFiles(const char* folder, const std::vector<const char*>& extensions,
                          std::vector<std::vector<std::string>>* paths) {
  paths->resize(extensions.size());
  skipped.clear();
  handedOver = 0;
  std::set<platform::FolderIdentity> walked;
  platform::FolderIdentity identity;
  if (platform::ReadFolderIdentity(folder, &identity)) walked.insert(identity);
  return WalkFolder(folder, extensions, paths, &walked);
}

bool CFileTool::WalkFolder(const char* folder, const std::vector<const char*>& extensions,
                           std::vector<std::vector<std::string>>* paths, std::set<platform::FolderIdentity>* walked) {
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(folder, &entries) != 0) return false;
  std::string prefix = folder;
  AddBackslash(&prefix);
  for (const platform::FolderEntry& entry : entries) {
    std::string path = prefix + entry.name;
    if (!entry.nameFits) {
      // Converted, the name names another file or none; a folder of such a
      // name cannot even be listed.
      if (entry.isFolder || Wanted(entry.name, extensions) < extensions.size())
        skipped.push_back({path, platform::Cp932ToUtf8(prefix) + entry.utf8Name, platform::kFileNameNotRepresentable});
      continue;
    }
    if (path.size() >= kMaxPath) {
      // No path field holds it; a folder's files would be longer still.
      if (entry.isFolder || Wanted(entry.name, extensions) < extensions.size())
        skipped.push_back({path, platform::Cp932ToUtf8(path), platform::kFilePathTooLong});
      continue;
    }
    if (entry.isFolder) {
      // Links may lead to a folder walked already (an ancestor, for one):
      // each folder is walked once. A link to nothing is passed over.
      platform::FolderIdentity identity;
      if (platform::ReadFolderIdentity(path.c_str(), &identity)) {
        if (!walked->insert(identity).second) continue;
      } else if (entry.isLink) {
        continue;
      }
      if (!WalkFolder(path.c_str(), extensions, paths, walked)) return false;
      continue;
    }
    const std::size_t i = Wanted(entry.name, extensions);
    if (i == 0 && onFirstFound) {
      ++handedOver;
      onFirstFound(std::move(path));
    } else if (i < extensions.size()) {
      (*paths)[i].push_back(std::move(path));
    }
  }
  return true;
}
