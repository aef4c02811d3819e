#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileCause.h"
#include "platform/WholePath.h"

namespace platform {

// What tells whether a file is still the one that was read: which file it is
// (volume and file id; a file put in its place by another writer is another
// file), its size and its last-write time. All zero: no file.
struct FileStamp {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::uint64_t time = 0;
  bool operator==(const FileStamp& o) const {
    return volume == o.volume && file == o.file && size == o.size && time == o.time;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// A file opened by its Windows path (code page 932). Every operation answers
// a FileCause: 0 on success. The object closes its file when destroyed.
class File {
 public:
  enum Mode {
    kRead,       // existing file, read only, others may read too
    kReadWrite,  // existing file, read and write
    kCreate,     // create or truncate, read and write
    kCreateNew,  // create a file that does not exist yet (else kFileAlreadyExists), read and write;
                 // RemoveUnusedFile leaves it alone while it is open
  };
  enum Origin { kBegin, kCurrent, kEnd };

  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int Open(const char* path, Mode mode);
  // Opens an existing file as kRead does and answers its length and
  // last-write time from the same query: the readers' one open per file.
  int OpenForRead(const char* path, std::uint64_t* length, std::uint64_t* fileTime);
  // The same by a whole path, whatever its characters.
  int Open(const WholePath& path, Mode mode);
  int OpenForRead(const WholePath& path, std::uint64_t* length, std::uint64_t* fileTime);
  bool IsOpen() const { return handle_ != kNoHandle; }

  // Reads up to size bytes; *done gets the count (short only at the end).
  int Read(void* buffer, std::size_t size, std::size_t* done);
  // Reads exactly size bytes; a short read is kFileEndOfFile.
  int ReadExact(void* buffer, std::size_t size);
  // Reads up to size bytes at offset in one request (short only at the end);
  // where the file position stands afterwards is not defined.
  int ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done);
  int Write(const void* buffer, std::size_t size);
  int Seek(std::int64_t offset, Origin origin, std::uint64_t* position = nullptr);
  int GetLength(std::uint64_t* length);
  // Last-write time as a file time (100 ns units since 1601-01-01 UTC).
  int GetLastWriteTime(std::uint64_t* fileTime);
  // Length and last-write time from one query of the system.
  int GetLengthAndTime(std::uint64_t* length, std::uint64_t* fileTime);
  int GetStamp(FileStamp* stamp);
  // Pushes written data to the disk before the file is relied upon.
  int Flush();
  // Asks the system to start writing what was written so far to the disk,
  // without waiting: a Flush after a long write then waits for the last
  // part only. Where the system has no such request, nothing happens.
  void StartWriteBack();
  int Close();

 private:
  static constexpr std::intptr_t kNoHandle = -1;

  std::intptr_t handle_ = kNoHandle;
};

// Opens the file for no access at all (existing files only) and reads its
// last-write time; the query of the presence check and the recheck.
int QueryLastWriteTime(const char* path, std::uint64_t* fileTime);
int QueryLastWriteTime(const WholePath& path, std::uint64_t* fileTime);

// The calls below that take a WholePath do the same by the whole path.

// Replaces target by source (both in one folder) in one step, so that the
// target is always either the old or the new complete file.
int ReplaceFileWith(const char* source, const char* target);
int ReplaceFileWith(const WholePath& source, const WholePath& target);
// Puts source (in target's folder) at target only when no file is there:
// kFileAlreadyExists, and source stays, when one is.
int MoveFileNoReplace(const char* source, const char* target);
int MoveFileNoReplace(const WholePath& source, const WholePath& target);
// Where a replace of a file the user named (an export's output) is to put
// the new file: *resolved gets path, or, where path is a symbolic link, the
// file it leads to, so that the link stays. kFileOk also where no file is
// there yet; kFileNotRegular for a device, a pipe or a folder, which no
// replace may take the place of; kFileReadOnly for a file its user may not
// write (a rename could still replace it).
int ResolveOutputTarget(const char* path, std::string* resolved);
int ResolveOutputTarget(const WholePath& path, WholePath* resolved);
// Gives the file at path the permissions and owner of the file at model, as
// far as the system lets this user; where the system keeps neither in the
// file's place (Windows), nothing. Failures are not answered: the new file
// then has what its writer gives it.
void CopyFileOwnership(const char* model, const char* path);
void CopyFileOwnership(const WholePath& model, const WholePath& path);
// The stamp of the file at path; kFileNotFound when there is none.
int ReadFileStamp(const char* path, FileStamp* stamp);
int ReadFileStamp(const WholePath& path, FileStamp* stamp);
int RemoveFile(const char* path);
int RemoveFile(const WholePath& path);
// Removes the file unless a writer still has it open as kCreateNew leaves it
// (kFileSharingViolation then): on Windows its writer shares no deletion, on
// posix it holds a lock on it.
int RemoveUnusedFile(const char* path);
int CreateFolder(const char* path);
bool FolderExists(const char* path);
bool FolderExists(const WholePath& path);
bool FileExists(const char* path);
bool FileExists(const WholePath& path);

}  // namespace platform
