#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/JobReader.h"
#include "platform/FolderListing.h"

// A file or folder the walk passed over: its path (code page 932, the
// fallback for what the code page lacks), the same as the system names it
// (UTF-8), and the file cause that says why.
struct WalkSkip {
  std::string path;
  std::string utf8Path;
  int cause;
  bool folder = false;
  bool whole = false;  // utf8Path is the whole path the walk went by
};

// The engine's walk over a folder tree. Folders are named by their paths
// (code page 932 Windows paths), not by shell identifiers.
class CFileTool {
 public:
  // Nothing to obtain on a plain file system; kept so that the engine's
  // steps stay as they are.
  bool Create() {
    created = true;
    return true;
  }

  // Appends the full path of every file below folder whose extension is
  // extension (letter case ignored), depth first: a subfolder's files come
  // where the subfolder is met among its siblings, in the order the system
  // lists them. Each folder is walked once, and a link to a folder that
  // holds the one walked (the root, the home folder) is not followed. False
  // when folder itself cannot be listed (see failure); true otherwise, also
  // when nothing was found. A subfolder that cannot be listed and a path
  // that would not fit into a path field are passed over (see skipped).
  // Names are never a reason to pass a file over: below a name code page
  // 932 lacks, paths are whole paths (JobPath).
  bool WalkFiles(const char* folder, const char* extension, std::vector<std::string>* paths);
  // The same walk for several extensions at once: the files of extension i
  // go to paths[i], each list in walk order, as separate walks would give.
  // An entry may name several extensions, separated by '|' ("FLAC|OGG"):
  // their files go to its one list, in walk order.
  bool WalkFiles(const char* folder, const std::vector<const char*>& extensions,
                 std::vector<std::vector<JobPath>>* paths);
  // The same from a folder named by its whole path where it has one.
  bool WalkFiles(const JobPath& folder, const std::vector<const char*>& extensions,
                 std::vector<std::vector<JobPath>>* paths);

  bool created = false;
  // When set, each file of the first extension goes here as the walk finds
  // it (in walk order), so that its reading need not wait for the end of
  // the walk, and not to the first list of paths; handedOver counts them.
  std::function<void(JobPath path)> onFirstFound;
  std::size_t handedOver = 0;
  // What the last walk passed over: folders that could not be listed, and
  // folders and wanted files whose paths are kMaxPath bytes or longer.
  std::vector<WalkSkip> skipped;
  // The folder a failed walk could not list, and why.
  WalkSkip failure;

 private:
  // Walks the listed entries of folder.
  void WalkFolder(const JobPath& folder, const std::vector<platform::FolderEntry>& entries,
                  const std::vector<const char*>& extensions, std::vector<std::vector<JobPath>>* paths,
                  std::set<platform::FolderIdentity>* walked);
};
