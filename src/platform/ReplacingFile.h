#pragma once

#include <string>

#include "platform/File.h"

namespace platform {

// Writes a file beside the target and puts it in the target's place only
// when everything was written: a full disk, a crash or an error part way
// leaves the previous target whole. Without Commit the temporary file is
// removed again. The temporary file has a short name of its own in the
// target's folder (see IsTemporaryFileName), so that any target that could
// be written directly can be replaced, and is made new, never shared with
// another writer.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target);
  // A target by its whole path: one code page 932 holds is the code page 932
  // target above; another is written, replaced and cleaned up by its whole
  // path throughout (temporaryPath and targetPath are then UTF-8).
  explicit ReplacingFile(const WholePath& target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  int Open();
  int Write(const void* buffer, std::size_t size);
  // File::StartWriteBack on what was written so far.
  void StartWriteBack() { file_.StartWriteBack(); }
  // What Commit may put the new file over: any file (the default), no file
  // at all (kFileAlreadyExists when one is there), or only the file of stamp
  // as it was read (kFileChangedSinceRead when another writer changed or
  // replaced it; where it is gone, the new file takes its place).
  void ExpectNoTarget() { expect_ = Expect::kNoFile; }
  void ExpectTarget(const FileStamp& stamp) {
    expect_ = Expect::kStamp;
    stamp_ = stamp;
  }
  // The target is a file the user named, not one of the program's own
  // (always regular files of its TEMP folder): Open follows a symbolic link
  // to the file it leads to, refuses what only a regular file's place may be
  // taken for (ResolveOutputTarget's causes), and Commit gives the new file
  // the old one's permissions and owner.
  void ForUserFile() { userFile_ = true; }
  // The file Commit replaces, named only once the file is being written: a
  // code page 932 path in the folder of the target given first, where the
  // temporary file lies. False, changing nothing, for any other.
  bool SetTarget(const std::string& target);
  // Flushes, closes and replaces the target; on failure the target is kept.
  int Commit();
  // Drops what was written; the target stays as it was.
  void Abandon();

  File& file() { return file_; }
  const std::string& temporaryPath() const { return temporary_; }
  // The file Commit replaces: the target, or where its link leads.
  const std::string& targetPath() const { return target_; }

 private:
  enum class Expect { kAnyFile, kNoFile, kStamp };
  int PutInPlace();

  // The path calls on a path of this file, by the form its paths have.
  template <typename Call>
  auto OnPath(const std::string& path, Call call) const {
    return whole_ ? call(WholePath{path}) : call(path.c_str());
  }
  template <typename Call>
  auto OnPaths(const std::string& first, const std::string& second, Call call) const {
    return whole_ ? call(WholePath{first}, WholePath{second}) : call(first.c_str(), second.c_str());
  }

  Expect expect_ = Expect::kAnyFile;
  bool whole_ = false;  // the paths are whole paths (UTF-8)
  FileStamp stamp_;
  std::string target_;
  std::string temporary_;
  File file_;
  bool open_ = false;
  bool userFile_ = false;
};

// The step that puts the written file in the target's place (ReplaceFileWith);
// tests put a failing one here to see what a failed replace leaves. A
// target by a whole path code page 932 lacks is replaced by ReplaceFileWith.
using ReplaceStep = int (*)(const char* source, const char* target);
extern ReplaceStep replaceStep;

// Whether name (a file name, no folder) is one ReplacingFile gives its
// temporary files: "~vel", four lower-case hex digits, ".tmp".
bool IsTemporaryFileName(const std::string& name);

// Removes the temporary files of saves that were killed in folder (only
// names of IsTemporaryFileName, and those the older saves gave: the target's
// name, a dot, twelve hex digits, ".tmp"), leaving those of live writers and
// those written in the last minute (a save between writing and replacing).
void RemoveStaleTemporaryFiles(const std::string& folder);

// Whose file a replace writes: the program's own, or one the user named
// (see ReplacingFile::ForUserFile).
enum class FileOwner { kProgram, kUser };

// The whole of a file in one go through a ReplacingFile: kFileOk, or the
// cause of the step that failed (the target then stays as it was).
int ReplaceFileContents(const std::string& target, const void* buffer, std::size_t size,
                        FileOwner owner = FileOwner::kProgram);
int ReplaceFileContents(const WholePath& target, const void* buffer, std::size_t size,
                        FileOwner owner = FileOwner::kProgram);

}  // namespace platform
