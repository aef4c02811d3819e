/*
 * Lists a folder and reads a folder's identity through POSIX calls. Both functions first turn the
 * given path into a host path through the drive table, then ask the file system. ListFolder builds
 * its result in a local vector and hands it over only after a complete read.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/posix/DriveTable.h"

namespace platform {
namespace {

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

}  // namespace

// On a failure the caller's vector keeps its old contents; on success they are replaced, not
// appended to.
int ListFolder(const char* path, std::vector<FolderEntry>* entries) {
  std::string host;
  if (const int cause = posix::DriveTable::Instance().ToHostPath(path, &host)) return cause;
  DIR* folder = opendir(host.c_str());
  if (folder == nullptr) return CauseOf(errno);
  std::vector<FolderEntry> found;
  int cause = kFileOk;
  for (;;) {
    // readdir returns null both at the end and on an error, so errno is cleared first to tell them
    // apart.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) {
      if (errno != 0) cause = CauseOf(errno);
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    FolderEntry item;
    item.name = Utf8ToCp932(entry->d_name);
    item.nameFits = Utf8FitsCp932(entry->d_name);
    if (!item.nameFits) item.utf8Name = entry->d_name;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      // Some file systems leave the type to a query of its own.
      struct stat st;
      if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_LNK) {
      struct stat target;
      // Only a link that leads to a folder sets both flags; a link to a file or to nothing is
      // listed with both false.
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

bool ReadFolderIdentity(const char* path, FolderIdentity* identity) {
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(path, &host) != 0) return false;
  struct stat st;
  // stat follows links, so a link to a folder gives the identity of its target.
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

}  // namespace platform
