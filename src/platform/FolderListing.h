#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WholePath.h"

namespace platform {

// One entry of a folder: its name (code page 932) and whether it is a folder
// the walk may enter. Links to folders (symbolic links, junctions, mounted
// folders) are folders too; the walk tells folders apart by their identity,
// so that a link back up the tree is not walked again.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
  bool isLink = false;  // a folder reached through a link
  // False when code page 932 cannot hold the name: name is then its
  // fallback and names nothing, and utf8Name is the whole name (see
  // WholePath), which does.
  bool nameFits = true;
  std::string utf8Name;
};

// What names a folder whatever path leads to it: the volume and the file id
// (Windows), the device and the inode (posix).
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator<(const FolderIdentity& other) const {
    return volume != other.volume ? volume < other.volume : file < other.file;
  }
};

// The identity of the folder at path, links followed; false when it cannot
// be read (a link to nothing, for one).
bool ReadFolderIdentity(const char* path, FolderIdentity* identity);
bool ReadFolderIdentity(const WholePath& path, FolderIdentity* identity);

// The identities of the folders that hold the folder at path on the system,
// its links resolved: its parent, the parent's parent and so on up to the
// root. A link to one of them leads back out over the folder itself (a
// link to the root or to the home folder inside the home folder, as Wine's
// drive links are). Empty when the folder cannot be resolved.
std::vector<FolderIdentity> ReadEnclosingIdentities(const char* path);

// The entries of the folder at path (a Windows path), hidden ones included,
// without "." and "..", in the order the system gives them. Answers a file
// cause; entries is filled only on success.
int ListFolder(const char* path, std::vector<FolderEntry>* entries);
int ListFolder(const WholePath& path, std::vector<FolderEntry>* entries);

}  // namespace platform
