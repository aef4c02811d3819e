#include "platform/File.h"

#include <windows.h>

#include "platform/win/WinText.h"

namespace platform {
namespace {

// Folds many Win32 errors into few causes, with kFileGeneric for the rest. An existing file counts
// as kFileAccessDenied here, so Open and MoveFileNoReplace test for that error themselves before
// they come here when they want kFileAlreadyExists.
int CauseOfError(DWORD error) {
  switch (error) {
    case NO_ERROR: return kFileOk;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
    case ERROR_OPEN_FAILED: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_BAD_NETPATH:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return kFileBadPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_TOO_MANY_NAMES: return kFileTooManyOpen;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_SHARING_PAUSED:
    case ERROR_REQ_NOT_ACCEP:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_INVALID_PASSWORD: return kFileAccessDenied;
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_REM_ADAP:
    case ERROR_BAD_DEV_TYPE: return kFileInvalid;
    case ERROR_CURRENT_DIRECTORY: return kFileRemoveCurrentFolder;
    case ERROR_BAD_LENGTH:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRONG_DISK:
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE: return kFileBadSeek;
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_CRC:
    case ERROR_NOT_DOS_DISK:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_ADAP_HDW_ERR:
    case ERROR_NET_WRITE_FAULT: return kFileHardwareError;
    case ERROR_SHARING_VIOLATION: return kFileSharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED:
    case ERROR_DRIVE_LOCKED: return kFileLockViolation;
    case ERROR_HANDLE_EOF: return kFileEndOfFile;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_NO_SPOOL_SPACE: return kFileDiskFull;
    default: return kFileGeneric;
  }
}

// Call it directly after the failing call: a later Win32 call may overwrite the error.
int LastCause() { return CauseOfError(GetLastError()); }

HANDLE H(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::uint64_t Join(const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace

File::~File() { Close(); }

namespace {

int OpenHandle(const std::wstring& path, File::Mode mode, std::intptr_t* handle) {
  using M = File::Mode;
  // Readers let others go on writing (a player, a tag editor); writers keep the
  // file to themselves.
  DWORD access = GENERIC_READ, share = FILE_SHARE_READ | FILE_SHARE_WRITE, disposition = OPEN_EXISTING;
  if (mode == M::kReadWrite) access |= GENERIC_WRITE, share = 0;
  if (mode == M::kCreate) access |= GENERIC_WRITE, share = 0, disposition = CREATE_ALWAYS;
  if (mode == M::kCreateNew) access |= GENERIC_WRITE, share = 0, disposition = CREATE_NEW;
  const HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE && mode == M::kCreateNew && GetLastError() == ERROR_FILE_EXISTS)
    return kFileAlreadyExists;
  if (h == INVALID_HANDLE_VALUE) return LastCause();
  *handle = reinterpret_cast<std::intptr_t>(h);
  return kFileOk;
}

}  // namespace

int File::Open(const char* path, Mode mode) {
  Close();
  return OpenHandle(win::Wide(path), mode, &handle_);
}

int File::Open(const WholePath& path, Mode mode) {
  Close();
  return OpenHandle(win::WideOfWhole(path), mode, &handle_);
}

int File::OpenForRead(const WholePath& path, std::uint64_t* length, std::uint64_t* fileTime) {
  if (const int cause = Open(path, kRead)) return cause;
  if (const int cause = GetLengthAndTime(length, fileTime)) {
    Close();
    return cause;
  }
  return kFileOk;
}

// Either the file is open and both values are filled in, or it is closed again and the cause
// returned. The tests rely on kFileOk being 0.
int File::OpenForRead(const char* path, std::uint64_t* length, std::uint64_t* fileTime) {
  if (const int cause = Open(path, kRead)) return cause;
  if (const int cause = GetLengthAndTime(length, fileTime)) {
    Close();
    return cause;
  }
  return kFileOk;
}

// Reads until the buffer is full or the file ends. The end is no error: kFileOk with done below
// size means that the file ran out. After a failure done still holds the bytes read before it.
int File::Read(void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  if (!IsOpen()) return kFileInvalid;
  char* out = static_cast<char*>(buffer);
  while (*done < size) {
    // ReadFile takes a 32-bit count, so large requests go in pieces of at most 1 GiB: 2.5 GiB
    // takes pieces of 1, 1 and 0.5 GiB.
    const DWORD chunk = static_cast<DWORD>(size - *done > 0x40000000 ? 0x40000000 : size - *done);
    DWORD got = 0;
    if (!ReadFile(H(handle_), out + *done, chunk, &got, nullptr)) return LastCause();
    if (got == 0) break;
    *done += got;
  }
  return kFileOk;
}

int File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  if (!IsOpen()) return kFileInvalid;
  char* out = static_cast<char*>(buffer);
  while (*done < size) {
    const DWORD chunk = static_cast<DWORD>(size - *done > 0x40000000 ? 0x40000000 : size - *done);
    // The offset is 64 bits wide but travels in two halves: 0x100000010 becomes OffsetHigh 1 and
    // Offset 0x10. Adding done moves it on after a short read.
    const std::uint64_t at = offset + *done;
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(H(handle_), out + *done, chunk, &got, &where)) {
      // A read that starts at or past the end is the end, not a failure.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return LastCause();
    }
    if (got == 0) break;
    *done += got;
  }
  return kFileOk;
}

// Success means that all the bytes were accepted; after a failure part of them may already be in
// the file.
int File::Write(const void* buffer, std::size_t size) {
  if (!IsOpen()) return kFileInvalid;
  const char* in = static_cast<const char*>(buffer);
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
    DWORD written = 0;
    if (!WriteFile(H(handle_), in, chunk, &written, nullptr)) return LastCause();
    // Without this test a write that takes nothing would repeat forever.
    if (written == 0) return kFileDiskFull;
    in += written;
    size -= written;
  }
  return kFileOk;
}

// The offset is signed and position may be null. In a file of 1000 bytes, -128 from the end gives
// position 872; 0 from kCurrent just reports where the file stands.
int File::Seek(std::int64_t offset, Origin origin, std::uint64_t* position) {
  if (!IsOpen()) return kFileInvalid;
  LARGE_INTEGER distance, at;
  distance.QuadPart = offset;
  const DWORD method = origin == kBegin ? FILE_BEGIN : origin == kCurrent ? FILE_CURRENT : FILE_END;
  if (!SetFilePointerEx(H(handle_), distance, &at, method)) return LastCause();
  if (position) *position = static_cast<std::uint64_t>(at.QuadPart);
  return kFileOk;
}

int File::GetLength(std::uint64_t* length) {
  if (!IsOpen()) return kFileInvalid;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(handle_), &size)) return LastCause();
  *length = static_cast<std::uint64_t>(size.QuadPart);
  return kFileOk;
}

int File::GetLastWriteTime(std::uint64_t* fileTime) {
  if (!IsOpen()) return kFileInvalid;
  FILETIME written;
  if (!GetFileTime(H(handle_), nullptr, nullptr, &written)) return LastCause();
  *fileTime = Join(written);
  return kFileOk;
}

// One query gives both values, which saves a second call.
int File::GetLengthAndTime(std::uint64_t* length, std::uint64_t* fileTime) {
  if (!IsOpen()) return kFileInvalid;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(H(handle_), &info)) return LastCause();
  *length = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  *fileTime = Join(info.ftLastWriteTime);
  return kFileOk;
}

namespace {

// Volume serial and file index together name the file whatever path led to it; size and time
// describe its state at the query.
FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  FileStamp stamp;
  stamp.volume = info.dwVolumeSerialNumber;
  stamp.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.time = Join(info.ftLastWriteTime);
  return stamp;
}

}  // namespace

int File::GetStamp(FileStamp* stamp) {
  if (!IsOpen()) return kFileInvalid;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(H(handle_), &info)) return LastCause();
  *stamp = StampOf(info);
  return kFileOk;
}

// Windows flushes only a handle with write access, so this fails on a file opened with kRead.
int File::Flush() {
  if (!IsOpen()) return kFileInvalid;
  return FlushFileBuffers(H(handle_)) ? kFileOk : LastCause();
}

// The cache manager writes behind on its own; FlushFileBuffers waits for it.
void File::StartWriteBack() {}

int File::Close() {
  if (!IsOpen()) return kFileOk;
  const HANDLE h = H(handle_);
  // Cleared before the call, so that even a failed CloseHandle leaves the object closed and the
  // destructor does not close the handle a second time.
  handle_ = kNoHandle;
  return CloseHandle(h) ? kFileOk : LastCause();
}

namespace {

int QueryLastWriteTimeWide(const std::wstring& path, std::uint64_t* fileTime) {
  const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastCause();
  FILETIME written;
  const bool ok = GetFileTime(h, nullptr, nullptr, &written) != 0;
  const int cause = ok ? kFileOk : LastCause();
  CloseHandle(h);
  if (ok) *fileTime = Join(written);
  return cause;
}

}  // namespace

int QueryLastWriteTime(const char* path, std::uint64_t* fileTime) {
  return QueryLastWriteTimeWide(win::Wide(path), fileTime);
}

int QueryLastWriteTime(const WholePath& path, std::uint64_t* fileTime) {
  return QueryLastWriteTimeWide(win::WideOfWhole(path), fileTime);
}

namespace {

// The wide calls behind the code page 932 and the whole forms alike.
int ReplaceWide(const std::wstring& source, const std::wstring& target) {
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? kFileOk
                                                                                                         : LastCause();
}

int MoveNoReplaceWide(const std::wstring& source, const std::wstring& target) {
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return kFileOk;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? kFileAlreadyExists : CauseOfError(error);
}

int ResolveOutputTargetWide(const std::wstring& wide) {
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A new file; a device name ("NUL", "COM1") has no attributes either.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return CauseOfError(error);
  } else {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return kFileNotRegular;
    if (attributes & FILE_ATTRIBUTE_READONLY) return kFileReadOnly;
  }
  // A device opens under its name wherever it is asked for.
  const HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kFileOk;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? kFileOk : kFileNotRegular;
}

int ReadFileStampWide(const std::wstring& path, FileStamp* stamp) {
  const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastCause();
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = GetFileInformationByHandle(h, &info) != 0;
  const int cause = read ? kFileOk : LastCause();
  CloseHandle(h);
  if (read) *stamp = StampOf(info);
  return cause;
}

bool FileExistsWide(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int ReplaceFileWith(const char* source, const char* target) {
  return ReplaceWide(win::Wide(source), win::Wide(target));
}
int ReplaceFileWith(const WholePath& source, const WholePath& target) {
  return ReplaceWide(win::WideOfWhole(source), win::WideOfWhole(target));
}

int MoveFileNoReplace(const char* source, const char* target) {
  return MoveNoReplaceWide(win::Wide(source), win::Wide(target));
}
int MoveFileNoReplace(const WholePath& source, const WholePath& target) {
  return MoveNoReplaceWide(win::WideOfWhole(source), win::WideOfWhole(target));
}

// Windows keeps no links a replace must keep: the target is the path itself.
int ResolveOutputTarget(const char* path, std::string* resolved) {
  *resolved = path;
  return ResolveOutputTargetWide(win::Wide(path));
}
int ResolveOutputTarget(const WholePath& path, WholePath* resolved) {
  *resolved = path;
  return ResolveOutputTargetWide(win::WideOfWhole(path));
}

// The replace keeps the target's security as the folder gives it.
void CopyFileOwnership(const char*, const char*) {}
void CopyFileOwnership(const WholePath&, const WholePath&) {}

int ReadFileStamp(const char* path, FileStamp* stamp) { return ReadFileStampWide(win::Wide(path), stamp); }
int ReadFileStamp(const WholePath& path, FileStamp* stamp) { return ReadFileStampWide(win::WideOfWhole(path), stamp); }

int RemoveFile(const WholePath& path) { return DeleteFileW(win::WideOfWhole(path).c_str()) ? kFileOk : LastCause(); }
int RemoveFile(const char* path) { return DeleteFileW(win::Wide(path).c_str()) ? kFileOk : LastCause(); }

// The writer opened it without FILE_SHARE_DELETE: deleting fails while it is open.
int RemoveUnusedFile(const char* path) { return RemoveFile(path); }

int CreateFolder(const char* path) {
  return CreateDirectoryW(win::Wide(path).c_str(), nullptr) ? kFileOk : LastCause();
}

bool FolderExists(const char* path) {
  const DWORD attributes = GetFileAttributesW(win::Wide(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so it must be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const WholePath& path) {
  const DWORD attributes = GetFileAttributesW(win::WideOfWhole(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const char* path) { return FileExistsWide(win::Wide(path)); }
bool FileExists(const WholePath& path) { return FileExistsWide(win::WideOfWhole(path)); }

}  // namespace platform
