/*
 * Carries out file operations with posix calls while callers keep using Windows paths and file
 * causes. The drive table turns a path into a host path, a system call acts on it, and errno
 * becomes a cause; success is zero, so a nonzero cause can be returned at once. Templates hold the
 * bodies shared by code page 932 paths and WholePath. File keeps its descriptor in handle_: the
 * opening methods close the old one first, and reading, writing and querying answer kFileInvalid
 * without one. New files made with kCreateNew carry a lock that RemoveUnusedFile tests before it
 * deletes.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/posix/DriveTable.h"

namespace platform {
namespace {

// Several errno values share one cause, so a caller that must tell them apart has to look at errno
// before this. EEXIST becomes access denied here, which is why the places that want
// kFileAlreadyExists test for it first.
int CauseOfErrno(int error) {
  switch (error) {
    case 0: return kFileOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return kFileBadPath;
    case EMFILE:
    case ENFILE: return kFileTooManyOpen;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return kFileAccessDenied;
    case EBADF: return kFileInvalid;
    case ESPIPE: return kFileBadSeek;
    case EIO: return kFileHardwareError;
    case EBUSY:
    case ETXTBSY: return kFileSharingViolation;
    case EAGAIN: return kFileLockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kFileDiskFull;
    default: return kFileGeneric;
  }
}

// Windows tells a missing file (2) from a missing folder on the way (3).
int CauseOfOpen(int error, const std::string& host) {
  // ENOENT alone does not say which part of the path is missing, so the parent folder is queried.
  // For "/a/b.txt" the parent is "/a": if it is a folder the file is missing, otherwise the path
  // is bad. A name without a slash lies in the current folder and "/b.txt" in the root, so neither
  // needs the query. The error comes in by value because stat overwrites errno.
  if (error != ENOENT) return CauseOfErrno(error);
  const std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return kFileNotFound;
  struct stat st;
  const std::string parent = host.substr(0, slash);
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kFileBadPath;
}

int HostPath(const char* path, std::string* host) { return posix::DriveTable::Instance().ToHostPath(path, host); }
int HostPath(const WholePath& path, std::string* host) { return posix::DriveTable::Instance().ToHostPath(path, host); }

// A file missing under a code page 932 path may have a Shift_JIS name: its
// host path with the names as they are, or false.
bool ShiftJisHostPath(const char* path, std::string* host) {
  // Reads the errno of the call that just failed, so nothing that may change errno can come
  // between that call and this one. Errors other than ENOENT mean that the name was found or could
  // not be looked up, and a second spelling is not tried.
  return errno == ENOENT && posix::DriveTable::Instance().ToShiftJisHostPath(path, host);
}
// A WholePath already gives the names as the host has them, so there is no second spelling to try.
bool ShiftJisHostPath(const WholePath&, std::string*) { return false; }

// Counts in ticks of 100 ns and shifts from the Unix epoch to that of Windows file times. One
// second and 500 ns give 10000000 + 5 = 10000005 ticks before the shift; a remainder below 100 ns
// is dropped. The sum is signed so that times before 1970 come out below the epoch instead of
// wrapping.
std::uint64_t FileTimeOf(const struct stat& st) {
  const std::int64_t seconds = st.st_mtim.tv_sec;
  const std::int64_t ticks = seconds * 10000000LL + st.st_mtim.tv_nsec / 100;
  return static_cast<std::uint64_t>(ticks + static_cast<std::int64_t>(kFileTimeUnixEpoch));
}

// Device and inode together identify the file under whatever path it was reached; size and time
// tell whether its contents may have changed.
FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.volume = static_cast<std::uint64_t>(st.st_dev);
  stamp.file = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.time = FileTimeOf(st);
  return stamp;
}

// Opens the file and queries it once; a folder is refused.
template <typename Path>
int OpenDescriptor(const Path& path, File::Mode mode, struct stat* st, int* fd) {
  // On success the caller owns *fd and *st describes that open file, so length and time need no
  // further query. O_CLOEXEC keeps the descriptor from programs started later.
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  int flags = O_CLOEXEC;
  switch (mode) {
    case File::kRead: flags |= O_RDONLY; break;
    case File::kReadWrite: flags |= O_RDWR; break;
    case File::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case File::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  *fd = ::open(host.c_str(), flags, 0666);
  // Only the modes that need an existing file try the Shift_JIS name. The creating modes keep the
  // first host path, and ENOENT there means that a folder on the way is missing.
  if (*fd < 0 && mode != File::kCreate && mode != File::kCreateNew && ShiftJisHostPath(path, &host))
    *fd = ::open(host.c_str(), flags, 0666);
  // Must come before CauseOfOpen, which would report EEXIST as access denied.
  if (*fd < 0 && mode == File::kCreateNew && errno == EEXIST) return kFileAlreadyExists;
  if (*fd < 0) return CauseOfOpen(errno, host);
  // The writer's mark, which RemoveUnusedFile looks for; nobody else can hold
  // it on a file just made.
  if (mode == File::kCreateNew) flock(*fd, LOCK_EX | LOCK_NB);
  // A read-only open of a folder succeeds on posix, so the type has to be checked on the
  // descriptor. Opening one with O_RDWR already fails with EISDIR, which maps to the same cause.
  if (fstat(*fd, st) != 0 || S_ISDIR(st->st_mode)) {
    ::close(*fd);
    *fd = -1;
    return kFileAccessDenied;  // what Windows answers for a folder
  }
  return kFileOk;
}

}  // namespace

File::~File() { Close(); }

// The old file is closed before the new path is even looked at, so a failed Open leaves the object
// closed, not on its previous file. handle_ is set only once the descriptor is known to be good.
int File::Open(const char* path, Mode mode) {
  Close();
  struct stat st;
  int fd = -1;
  if (const int cause = OpenDescriptor(path, mode, &st, &fd)) return cause;
  handle_ = fd;
  return kFileOk;
}

int File::Open(const WholePath& path, Mode mode) {
  Close();
  struct stat st;
  int fd = -1;
  if (const int cause = OpenDescriptor(path, mode, &st, &fd)) return cause;
  handle_ = fd;
  return kFileOk;
}

// Length and time come from the one fstat made while opening, so they belong to the same moment
// and to the file actually opened. Both are left untouched on failure.
int File::OpenForRead(const WholePath& path, std::uint64_t* length, std::uint64_t* fileTime) {
  Close();
  struct stat st;
  int fd = -1;
  if (const int cause = OpenDescriptor(path, kRead, &st, &fd)) return cause;
  handle_ = fd;
  *length = static_cast<std::uint64_t>(st.st_size);
  *fileTime = FileTimeOf(st);
  return kFileOk;
}

int File::OpenForRead(const char* path, std::uint64_t* length, std::uint64_t* fileTime) {
  Close();
  struct stat st;
  int fd = -1;
  if (const int cause = OpenDescriptor(path, kRead, &st, &fd)) return cause;
  handle_ = fd;
  *length = static_cast<std::uint64_t>(st.st_size);
  *fileTime = FileTimeOf(st);
  return kFileOk;
}

// Repeats read until the buffer is full or the file ends, since one call may deliver less than
// asked. The end is not an error: with 60 bytes left and 100 asked, the first read gives 60, the
// next gives 0, and the answer is kFileOk with *done at 60. After a failure *done still counts the
// bytes that arrived before it.
int File::Read(void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  if (!IsOpen()) return kFileInvalid;
  char* out = static_cast<char*>(buffer);
  while (*done < size) {
    const ssize_t n = ::read(static_cast<int>(handle_), out + *done, size - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return CauseOfErrno(errno);
    }
    if (n == 0) break;
    *done += static_cast<std::size_t>(n);
  }
  return kFileOk;
}

// Works like Read but with pread, which leaves the file position alone, so it can be mixed with
// Read, Write and Seek. The offset moves on with *done after a partial read.
int File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  if (!IsOpen()) return kFileInvalid;
  char* out = static_cast<char*>(buffer);
  while (*done < size) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out + *done, size - *done, static_cast<off_t>(offset + *done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return CauseOfErrno(errno);
    }
    if (n == 0) break;
    *done += static_cast<std::size_t>(n);
  }
  return kFileOk;
}

// Goes on after a partial write until all bytes are handed over. On failure the part already
// written stays in the file and its size is not reported, so the caller cannot assume that nothing
// was written.
int File::Write(const void* buffer, std::size_t size) {
  if (!IsOpen()) return kFileInvalid;
  const char* in = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::write(static_cast<int>(handle_), in, size);
    if (n < 0) {
      // A signal interrupted the call before any byte was taken, so the same piece is tried again.
      if (errno == EINTR) continue;
      return CauseOfErrno(errno);
    }
    in += n;
    size -= static_cast<std::size_t>(n);
  }
  return kFileOk;
}

int File::Seek(std::int64_t offset, Origin origin, std::uint64_t* position) {
  if (!IsOpen()) return kFileInvalid;
  const int whence = origin == kBegin ? SEEK_SET : origin == kCurrent ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), whence);
  // EINVAL here means a position before the start of the file. CauseOfErrno would call it a bad
  // path, hence the separate test.
  if (at < 0) return errno == EINVAL ? kFileBadSeek : CauseOfErrno(errno);
  if (position) *position = static_cast<std::uint64_t>(at);
  return kFileOk;
}

int File::GetLength(std::uint64_t* length) {
  struct stat st;
  if (!IsOpen()) return kFileInvalid;
  if (fstat(static_cast<int>(handle_), &st) != 0) return CauseOfErrno(errno);
  *length = static_cast<std::uint64_t>(st.st_size);
  return kFileOk;
}

int File::GetLastWriteTime(std::uint64_t* fileTime) {
  struct stat st;
  if (!IsOpen()) return kFileInvalid;
  if (fstat(static_cast<int>(handle_), &st) != 0) return CauseOfErrno(errno);
  *fileTime = FileTimeOf(st);
  return kFileOk;
}

int File::GetLengthAndTime(std::uint64_t* length, std::uint64_t* fileTime) {
  struct stat st;
  if (!IsOpen()) return kFileInvalid;
  if (fstat(static_cast<int>(handle_), &st) != 0) return CauseOfErrno(errno);
  *length = static_cast<std::uint64_t>(st.st_size);
  *fileTime = FileTimeOf(st);
  return kFileOk;
}

int File::GetStamp(FileStamp* stamp) {
  struct stat st;
  if (!IsOpen()) return kFileInvalid;
  if (fstat(static_cast<int>(handle_), &st) != 0) return CauseOfErrno(errno);
  *stamp = StampOf(st);
  return kFileOk;
}

// Waits until the file's data is on the disk. The name of a newly placed file is a matter of its
// folder, which SyncFolderOf handles.
int File::Flush() {
  if (!IsOpen()) return kFileInvalid;
  return fsync(static_cast<int>(handle_)) == 0 ? kFileOk : CauseOfErrno(errno);
}

void File::StartWriteBack() {
#if defined(SYNC_FILE_RANGE_WRITE)
  // Offset 0 with length 0 means the whole file. This starts the writing of changed pages without
  // waiting for it to finish and gives no promise that they survive a crash; Flush is still needed
  // for that.
  if (IsOpen()) ::sync_file_range(static_cast<int>(handle_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

int File::Close() {
  if (!IsOpen()) return kFileOk;
  const int fd = static_cast<int>(handle_);
  // Cleared before the close, so that the object counts as closed even when close reports an
  // error. A second Close, such as the destructor's, then cannot hit a descriptor number that has
  // since been given to another file.
  handle_ = kNoHandle;
  return ::close(fd) == 0 ? kFileOk : CauseOfErrno(errno);
}

namespace {

template <typename Path>
int QueryTime(const Path& path, std::uint64_t* fileTime) {
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  struct stat st;
  // The order matters: ShiftJisHostPath reads the errno of the first stat and rewrites host for
  // the second one. The query fails only when there is no other spelling or that one fails too.
  if (stat(host.c_str(), &st) != 0 && (!ShiftJisHostPath(path, &host) || stat(host.c_str(), &st) != 0))
    return CauseOfOpen(errno, host);
  // Opening a folder with normal attributes fails on Windows, and so here.
  if (S_ISDIR(st.st_mode)) return kFileAccessDenied;
  *fileTime = FileTimeOf(st);
  return kFileOk;
}

// Any failure counts as no folder. stat follows links, so a link to a folder is one as well.
template <typename Path>
bool IsFolder(const Path& path) {
  std::string host;
  struct stat st;
  if (HostPath(path, &host) != kFileOk) return false;
  if (stat(host.c_str(), &st) != 0 && (!ShiftJisHostPath(path, &host) || stat(host.c_str(), &st) != 0)) return false;
  return S_ISDIR(st.st_mode);
}

}  // namespace

int QueryLastWriteTime(const char* path, std::uint64_t* fileTime) { return QueryTime(path, fileTime); }
int QueryLastWriteTime(const WholePath& path, std::uint64_t* fileTime) { return QueryTime(path, fileTime); }

namespace {

// A rename lives in its folder: until the folder is on the disk a crash may
// undo it (a new list gone, a replaced one back to before). The file is in
// place by then whatever the answer, so a folder that cannot be synced (a
// file system without it) is not a failure.
void SyncFolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives the current folder.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// rename swaps the target in one step, so a reader finds either the old file or the new one. Both
// must lie on the same file system. Only the folder is synced here; contents that must survive a
// crash need a Flush of the source before this call.
template <typename Path>
int ReplaceHost(const Path& source, const Path& target) {
  std::string from, to;
  if (const int cause = HostPath(source, &from)) return cause;
  if (const int cause = HostPath(target, &to)) return cause;
  // The cause is judged by the target's folder: a missing source with that folder present reads as
  // file not found, a missing target folder as a bad path.
  if (::rename(from.c_str(), to.c_str()) != 0) return CauseOfOpen(errno, to);
  SyncFolderOf(to);
  return kFileOk;
}

template <typename Path>
int RemoveHost(const Path& path) {
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  return ::unlink(host.c_str()) == 0 ? kFileOk : CauseOfOpen(errno, host);
}

template <typename Path>
int MoveNoReplaceHost(const Path& source, const Path& target) {
  std::string from, to;
  if (const int cause = HostPath(source, &from)) return cause;
  if (const int cause = HostPath(target, &to)) return cause;
  // The kernel checks for the target and renames in one step, so a file that appears at the last
  // moment is not overwritten, as it could be with a separate test first.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolderOf(to);
    return kFileOk;
  }
  if (errno == EEXIST) return kFileAlreadyExists;
  // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel without the
  // call. Other errors are real failures and must not reach the link below.
  if (errno != EINVAL && errno != ENOSYS) return CauseOfOpen(errno, to);
  // A file system without the flag: a second name made only where there is
  // none, then the first one dropped.
  if (::link(from.c_str(), to.c_str()) != 0) return errno == EEXIST ? kFileAlreadyExists : CauseOfOpen(errno, to);
  ::unlink(from.c_str());
  // Done after the unlink, so that when both names share a folder one sync covers the new name and
  // the dropped one.
  SyncFolderOf(to);
  return kFileOk;
}

// *host gets the host path of the file a replace of path is to put in
// place (absolute where a link led there); *followed says whether one did.
template <typename Path>
int ResolveHost(const Path& path, std::string* hostPath, bool* followed) {
  std::string& host = *hostPath;
  *followed = false;
  // The links are followed by hand because rename replaces a link itself, not the file it leads
  // to. Each turn of the loop looks at one host path without following it.
  if (const int cause = HostPath(path, &host)) return cause;
  // As many links as the system itself follows.
  for (int links = 0;; ++links) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) {
      // ENOENT is also what a missing folder on the way gives; that too ends here with success and
      // shows when the file is created.
      if (errno != ENOENT) return CauseOfOpen(errno, host);
      break;  // a new file, or a link to where one is to be made
    }
    if (S_ISLNK(st.st_mode)) {
      // Links 0 to 39 are followed, and a forty-first gives up, which also ends a circle of links.
      if (links >= 40) return kFileBadPath;
      char target[4096];
      const ssize_t length = readlink(host.c_str(), target, sizeof target - 1);
      if (length < 0) return CauseOfOpen(errno, host);
      // readlink writes no terminating zero, so the length it returned bounds the string.
      const std::string to(target, static_cast<std::size_t>(length));
      const std::size_t slash = host.find_last_of('/');
      // A relative target counts from the folder of the link, not from the current one: "/m/list"
      // pointing to "../x" becomes "/m/../x". An absolute target replaces the path entirely.
      host = to[0] == '/' || slash == std::string::npos ? to : host.substr(0, slash + 1) + to;
      *followed = true;
      continue;
    }
    if (!S_ISREG(st.st_mode)) return kFileNotRegular;
    // Mode bits first: the superuser may write any file, but one nobody may
    // write is kept as it is.
    if ((st.st_mode & 0222) == 0 || access(host.c_str(), W_OK) != 0) return kFileReadOnly;
    break;
  }
  // ToWindowsPath takes only absolute host paths, so a relative result is completed. Without a
  // link the caller keeps its own path and this is not needed.
  if (*followed && host[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return kFileBadPath;
    host = std::string(cwd) + "/" + host;
  }
  return kFileOk;
}

// Gives path the owner, group and mode of model, as far as the process may; failures are not
// reported. The chmod comes last because a change of owner can clear the set-user-ID and
// set-group-ID bits, and its mask drops the file type from st_mode.
template <typename Path>
void CopyOwnershipHost(const Path& model, const Path& path) {
  std::string from, to;
  struct stat st;
  if (HostPath(model, &from) != kFileOk || HostPath(path, &to) != kFileOk || stat(from.c_str(), &st) != 0) return;
  if (st.st_uid != geteuid() || st.st_gid != getegid()) {
    // Only the superuser gives a file away; anyone may keep its group.
    if (::chown(to.c_str(), st.st_uid, st.st_gid) != 0) (void)::chown(to.c_str(), static_cast<uid_t>(-1), st.st_gid);
  }
  ::chmod(to.c_str(), st.st_mode & 07777);
}

// stat follows links, so the stamp is that of the file an Open of the same path would reach and
// can be compared with File::GetStamp.
template <typename Path>
int ReadStampHost(const Path& path, FileStamp* stamp) {
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return CauseOfOpen(errno, host);
  *stamp = StampOf(st);
  return kFileOk;
}

}  // namespace

int ReplaceFileWith(const char* source, const char* target) { return ReplaceHost(source, target); }
int ReplaceFileWith(const WholePath& source, const WholePath& target) { return ReplaceHost(source, target); }
int RemoveFile(const char* path) { return RemoveHost(path); }
int RemoveFile(const WholePath& path) { return RemoveHost(path); }
int MoveFileNoReplace(const char* source, const char* target) { return MoveNoReplaceHost(source, target); }
int MoveFileNoReplace(const WholePath& source, const WholePath& target) { return MoveNoReplaceHost(source, target); }

// Without a link the caller's own spelling comes back unchanged, not a path rebuilt from the
// host's. A link that leads to a place no drive holds cannot be expressed as a Windows path and
// gives kFileBadPath.
int ResolveOutputTarget(const char* path, std::string* resolved) {
  *resolved = path;
  std::string host;
  bool followed = false;
  if (const int cause = ResolveHost(path, &host, &followed)) return cause;
  if (!followed) return kFileOk;
  return posix::DriveTable::Instance().ToWindowsPath(host, resolved) ? kFileOk : kFileBadPath;
}

int ResolveOutputTarget(const WholePath& path, WholePath* resolved) {
  *resolved = path;
  std::string host;
  bool followed = false;
  if (const int cause = ResolveHost(path, &host, &followed)) return cause;
  if (!followed) return kFileOk;
  std::string windows, whole;
  if (!posix::DriveTable::Instance().ToWindowsPath(host, &windows, &whole)) return kFileBadPath;
  // The whole path is empty when every name fits code page 932; the narrow one then loses nothing
  // and is converted.
  resolved->text = whole.empty() ? Cp932ToUtf8(windows) : whole;
  return kFileOk;
}

void CopyFileOwnership(const char* model, const char* path) { CopyOwnershipHost(model, path); }
void CopyFileOwnership(const WholePath& model, const WholePath& path) { CopyOwnershipHost(model, path); }
int ReadFileStamp(const char* path, FileStamp* stamp) { return ReadStampHost(path, stamp); }
int ReadFileStamp(const WholePath& path, FileStamp* stamp) { return ReadStampHost(path, stamp); }

// Deletes the file only if no writer holds the lock that OpenDescriptor takes for kCreateNew.
// flock belongs to the open file, so a writer in this same process blocks the deletion too. Files
// opened in other modes carry no such mark.
int RemoveUnusedFile(const char* path) {
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  // With O_NOFOLLOW a link is refused, so the lock is tested on the very file that unlink would
  // remove.
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return CauseOfOpen(errno, host);
  int cause = kFileSharingViolation;
  // The unlink happens while the lock is held; closing the descriptor gives it up.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) cause = ::unlink(host.c_str()) == 0 ? kFileOk : CauseOfOpen(errno, host);
  ::close(fd);
  return cause;
}

// Makes the last folder only: a missing parent gives kFileBadPath, and a name already taken gives
// access denied. The process's umask reduces the mode.
int CreateFolder(const char* path) {
  std::string host;
  if (const int cause = HostPath(path, &host)) return cause;
  return ::mkdir(host.c_str(), 0777) == 0 ? kFileOk : CauseOfOpen(errno, host);
}

bool FolderExists(const char* path) { return IsFolder(path); }
bool FolderExists(const WholePath& path) { return IsFolder(path); }

namespace {

// Whatever is not a folder counts as a file. A link is judged by what it leads to, so one that
// leads nowhere does not exist.
template <typename Path>
bool FileExistsHost(const Path& path) {
  std::string host;
  struct stat st;
  return HostPath(path, &host) == kFileOk && stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

bool FileExists(const char* path) { return FileExistsHost(path); }
bool FileExists(const WholePath& path) { return FileExistsHost(path); }

}  // namespace platform
