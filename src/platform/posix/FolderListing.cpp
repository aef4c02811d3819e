/*
 * Lists host folders for Windows paths and tells whether two paths mean the same folder. The drive
 * table supplies the host path; if nothing is there, a code page 932 path is tried again with its
 * bytes as a Shift_JIS name. Listed names go the other way, from host bytes to code page 932, with
 * a short name where that cannot hold them. Identities are pairs of device and inode, which also
 * let a caller compare a folder with the folders that enclose it.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/posix/DriveTable.h"
#include "platform/posix/FolderListingSeam.h"

namespace platform {

posix::OpenFolderFunction posix::openFolder = opendir;

namespace {

// What is opened here is the folder itself, so a missing one is a bad path, not a missing file.
int CauseOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return kFileBadPath;
    case EACCES:
    case EPERM: return kFileAccessDenied;
    case EMFILE:
    case ENFILE: return kFileTooManyOpen;
    case EIO: return kFileHardwareError;
    default: return kFileGeneric;
  }
}

// Must directly follow the failed call, since it reads its errno. An empty string means that there
// is no other spelling.
std::string ShiftJisHost(const char* path) {
  std::string host;
  return errno == ENOENT && posix::DriveTable::Instance().ToShiftJisHostPath(path, &host) ? host : std::string();
}
std::string ShiftJisHost(const WholePath&) { return {}; }

// *entries is replaced only after the whole folder was read; on failure the caller's list stays as
// it was.
template <typename Path>
int ListHostFolder(const Path& path, std::vector<FolderEntry>* entries) {
  std::string host;
  if (const int cause = posix::DriveTable::Instance().ToHostPath(path, &host)) return cause;
  DIR* folder = posix::openFolder(host.c_str());
  if (folder == nullptr) {
    host = ShiftJisHost(path);
    if (!host.empty()) folder = posix::openFolder(host.c_str());
  }
  if (folder == nullptr) return CauseOf(errno);
  std::vector<FolderEntry> found;
  int cause = kFileOk;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) {
      if (errno != 0) cause = CauseOf(errno);
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    FolderEntry item;
    bool shiftJis = false;
    std::string whole = posix::HostNameToWhole(entry->d_name, &shiftJis);
    if (shiftJis) {
      item.name = entry->d_name;  // its bytes are its code page 932 name
    } else {
      item.nameFits = Utf8ToCp932Fits(whole, &item.name);
      if (!item.nameFits) {
        // Its short name, which names it as on a volume with short names.
        item.name = posix::ShortNameOf(whole);
        // Moved only after the short name was made from it.
        item.utf8Name = std::move(whole);
      }
    }
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      // Some file systems leave the type to a query of its own.
      struct stat st;
      // Not following links here lets a link show up as DT_LNK, so that the next branch handles
      // it. If the query fails, the type stays unknown and the entry is listed as no folder.
      if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_LNK) {
      struct stat target;
      // This query follows the link. Only a link to a folder sets both flags; one to a file, or to
      // nothing, is listed as an ordinary entry.
      item.isLink = item.isFolder = fstatat(dirfd(folder), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    } else {
      item.isFolder = type == DT_DIR;
    }
    found.push_back(std::move(item));
  }
  closedir(folder);
  if (cause == kFileOk) *entries = std::move(found);
  return cause;
}

bool ReadStatIdentity(const struct stat& st, FolderIdentity* identity) {
  if (!S_ISDIR(st.st_mode)) return false;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// stat follows links, so different paths to one folder give equal identities.
template <typename Path>
bool ReadIdentity(const Path& path, FolderIdentity* identity) {
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(path, &host) != 0) return false;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    host = ShiftJisHost(path);
    if (host.empty() || stat(host.c_str(), &st) != 0) return false;
  }
  return ReadStatIdentity(st, identity);
}

}  // namespace

int ListFolder(const char* path, std::vector<FolderEntry>* entries) { return ListHostFolder(path, entries); }
int ListFolder(const WholePath& path, std::vector<FolderEntry>* entries) { return ListHostFolder(path, entries); }
bool ReadFolderIdentity(const char* path, FolderIdentity* identity) { return ReadIdentity(path, identity); }
bool ReadFolderIdentity(const WholePath& path, FolderIdentity* identity) { return ReadIdentity(path, identity); }

// Lists the folders above path, nearest first and without path itself: "/a/b/c" gives "/a/b", "/a"
// and "/". realpath resolves links first, so these are the real parents. The result is empty for
// the root or when the path cannot be resolved.
std::vector<FolderIdentity> ReadEnclosingIdentities(const char* path) {
  std::vector<FolderIdentity> identities;
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(path, &host) != 0) return identities;
  char resolved[PATH_MAX];
  if (realpath(host.c_str(), resolved) == nullptr) return identities;
  std::string folder = resolved;
  while (folder.size() > 1) {
    const std::size_t slash = folder.rfind('/');
    // At the last step the slash itself is kept, so the root is still queried; its length of 1
    // then ends the loop.
    folder.resize(slash == 0 ? 1 : slash);
    struct stat st;
    FolderIdentity identity;
    if (stat(folder.c_str(), &st) == 0 && ReadStatIdentity(st, &identity)) identities.push_back(identity);
  }
  return identities;
}

}  // namespace platform
