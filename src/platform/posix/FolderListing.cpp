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

int ListFolder(const char* path, std::vector<FolderEntry>* entries) {
  std::string host;
  if (const int cause = posix::DriveTable::Instance().ToHostPath(path, &host)) return cause;
  DIR* folder = posix::openFolder(host.c_str());
  if (folder == nullptr) return CauseOf(errno);
  std::vector<FolderEntry> found;
  int cause = kFileOk;
  for (;;) {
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

namespace {

bool ReadHostIdentity(const std::string& host, FolderIdentity* identity) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

}  // namespace

bool ReadFolderIdentity(const char* path, FolderIdentity* identity) {
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(path, &host) != 0) return false;
  return ReadHostIdentity(host, identity);
}

std::vector<FolderIdentity> ReadEnclosingIdentities(const char* path) {
  std::vector<FolderIdentity> identities;
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(path, &host) != 0) return identities;
  char resolved[PATH_MAX];
  if (realpath(host.c_str(), resolved) == nullptr) return identities;
  std::string folder = resolved;
  while (folder.size() > 1) {
    const std::size_t slash = folder.rfind('/');
    folder.resize(slash == 0 ? 1 : slash);
    FolderIdentity identity;
    if (ReadHostIdentity(folder, &identity)) identities.push_back(identity);
  }
  return identities;
}

}  // namespace platform
