#include "engine/FileTool.h"

#include <set>

#include "base/PathTools.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/FolderListing.h"
#include "platform/WholePath.h"

bool CFileTool::WalkFiles(const char* folder, const char* extension, std::vector<std::string>* paths) {
  std::vector<std::vector<JobPath>> found(1);
  const bool walked = WalkFiles(folder, std::vector<const char*>{extension}, &found);
  for (JobPath& path : found[0]) paths->push_back(std::move(path.path));
  return walked;
}

namespace {

// Whether own is one of the extensions of wanted ("MP3", or "FLAC|OGG"),
// letter case aside.
bool SameAscii(const char* own, const char* wanted) {
  for (;;) {
    const char* a = own;
    for (; *a != '\0' && *wanted != '\0' && *wanted != '|'; ++a, ++wanted) {
      const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
      const char y = *wanted >= 'a' && *wanted <= 'z' ? static_cast<char>(*wanted - 'a' + 'A') : *wanted;
      if (x != y) break;
    }
    if (*a == '\0' && (*wanted == '\0' || *wanted == '|')) return true;
    while (*wanted != '\0' && *wanted != '|') ++wanted;
    if (*wanted == '\0') return false;
    ++wanted;
  }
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
                          std::vector<std::vector<JobPath>>* paths) {
  return WalkFiles(JobPath(folder), extensions, paths);
}

bool CFileTool::WalkFiles(const JobPath& folder, const std::vector<const char*>& extensions,
                          std::vector<std::vector<JobPath>>* paths) {
  paths->resize(extensions.size());
  skipped.clear();
  failure = WalkSkip{};
  handedOver = 0;
  // The folders that hold this one count as walked: a link up to one of
  // them would walk everything around the folder (under Wine the home
  // folder's drive link to the root, down into /proc).
  const std::vector<platform::FolderIdentity> enclosing = platform::ReadEnclosingIdentities(folder.path.c_str());
  std::set<platform::FolderIdentity> walked(enclosing.begin(), enclosing.end());
  platform::FolderIdentity identity;
  const bool whole = !folder.whole.empty();
  if (whole ? platform::ReadFolderIdentity(folder.whole, &identity)
            : platform::ReadFolderIdentity(folder.path.c_str(), &identity))
    walked.insert(identity);
  std::vector<platform::FolderEntry> entries;
  if (const int cause =
          whole ? platform::ListFolder(folder.whole, &entries) : platform::ListFolder(folder.path.c_str(), &entries)) {
    failure = {folder.path, whole ? folder.whole.text : platform::Cp932ToUtf8(folder.path), cause};
    return false;
  }
  WalkFolder(folder, entries, extensions, paths, &walked);
  return true;
}

void CFileTool::WalkFolder(const JobPath& folder, const std::vector<platform::FolderEntry>& entries,
                           const std::vector<const char*>& extensions, std::vector<std::vector<JobPath>>* paths,
                           std::set<platform::FolderIdentity>* walked) {
  const bool whole = !folder.whole.empty();
  std::string prefix = folder.path;
  AddBackslash(&prefix);
  std::string wholePrefix;  // made at the first name code page 932 lacks
  for (const platform::FolderEntry& entry : entries) {
    JobPath path;
    if (!whole && entry.nameFits) {
      path.path = prefix + entry.name;
    } else {
      // Below a name code page 932 lacks, the walk goes by whole paths.
      if (wholePrefix.empty()) {
        wholePrefix = whole ? folder.whole.text : platform::Cp932ToUtf8(prefix);
        if (wholePrefix.back() != '\\') wholePrefix.push_back('\\');
      }
      path.whole.text = wholePrefix + (entry.nameFits ? platform::Cp932ToUtf8(entry.name) : entry.utf8Name);
      path.path = platform::PathFallbackCp932(path.whole.text);
    }
    if (path.path.size() >= kMaxPath) {
      // No path field holds it; a folder's files would be longer still.
      if (entry.isFolder || Wanted(entry.name, extensions) < extensions.size())
        skipped.push_back({path.path, path.whole.empty() ? platform::Cp932ToUtf8(path.path) : path.whole.text,
                           platform::kFilePathTooLong, entry.isFolder, !path.whole.empty()});
      continue;
    }
    if (entry.isFolder) {
      // Links may lead to a folder walked already (an ancestor, for one):
      // each folder is walked once. A link to nothing is passed over.
      platform::FolderIdentity identity;
      const bool known = path.whole.empty() ? platform::ReadFolderIdentity(path.path.c_str(), &identity)
                                            : platform::ReadFolderIdentity(path.whole, &identity);
      if (known) {
        if (!walked->insert(identity).second) continue;
      } else if (entry.isLink) {
        continue;
      }
      // A folder that cannot be listed (no right to, gone meanwhile) is
      // passed over like a path that does not fit; the rest is walked.
      std::vector<platform::FolderEntry> inner;
      const int cause = path.whole.empty() ? platform::ListFolder(path.path.c_str(), &inner)
                                           : platform::ListFolder(path.whole, &inner);
      if (cause != 0) {
        skipped.push_back({path.path, path.whole.empty() ? platform::Cp932ToUtf8(path.path) : path.whole.text, cause,
                           true, !path.whole.empty()});
        continue;
      }
      WalkFolder(path, inner, extensions, paths, walked);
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
}
