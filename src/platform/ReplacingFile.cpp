/*
 * Saves a file by writing a new one in the target's folder and moving it into the target's place
 * at the end. Open settles the target, creates the temporary file and sets open_, which Write,
 * Commit and Abandon test; Commit and Abandon clear it, so the destructor has work only when
 * neither has run. whole_ decides whether the file calls get a UTF-8 WholePath or a code page 932
 * path. Temporary files that killed programs left are found by name and age.
 */
#include "platform/ReplacingFile.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FolderListing.h"

namespace platform {

ReplaceStep replaceStep = ReplaceFileWith;

namespace {

constexpr char kPrefix[] = "~vel";
constexpr char kSuffix[] = ".tmp";
// The name check counts on this width, so it must agree with %04x and the 0xFFFF mask in
// TemporaryName.
constexpr std::size_t kDigits = 4;

// The target's folder with its backslash ("" for a bare name); a trail byte
// 0x5C of a double-byte character is no backslash (UTF-8 has none).
std::string FolderOf(const std::string& target, bool utf8 = false) {
  if (utf8) return target.substr(0, target.find_last_of("\\:") + 1);
  std::size_t end = 0;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '\\' || target[i] == ':') end = i + 1;
    // Steps over the trail byte: in 0x83 0x5C the second byte is not compared with the backslash.
    if (IsLeadByte(static_cast<unsigned char>(target[i]))) ++i;
  }
  return target.substr(0, end);
}

// The next name to try: numbers from a start the clock gives, so that two
// programs saving at once mostly try different names first.
std::string TemporaryName(const std::string& folder) {
  // File time counts 100 ns units, so the start is in milliseconds; fetch_add then hands each
  // call, from whichever thread, the next number. Only the low 16 bits show: 0x12345 gives
  // ~vel2345.tmp.
  static std::atomic<unsigned> counter{static_cast<unsigned>(CurrentFileTime() / 10000)};
  char name[16];
  std::snprintf(name, sizeof name, "%s%04x%s", kPrefix, counter.fetch_add(1) & 0xFFFFu, kSuffix);
  return folder + name;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::ReplacingFile(const WholePath& target) {
  whole_ = !Utf8ToCp932Fits(target.text, &target_);
  // After a failed fit target_ may hold a changed text, so the UTF-8 original replaces it.
  if (whole_) target_ = target.text;
}

ReplacingFile::~ReplacingFile() { Abandon(); }

bool IsTemporaryFileName(const std::string& name) {
  const std::size_t prefix = sizeof kPrefix - 1, suffix = sizeof kSuffix - 1;
  if (name.size() != prefix + kDigits + suffix || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(prefix + kDigits, suffix, kSuffix) != 0)
    return false;
  for (std::size_t i = prefix; i < prefix + kDigits; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  return true;
}

namespace {

bool IsHexDigits(const std::string& text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))) return false;
  return true;
}

// "<target name>.<12 hex digits>.tmp", as saves named them before.
bool IsOlderTemporaryFileName(const std::string& name) {
  // 17 characters; asking for more leaves at least one for the target's name, as in
  // a.0123456789ab.tmp with its 18.
  const std::size_t tail = 1 + 12 + sizeof kSuffix - 1;
  return name.size() > tail && name[name.size() - tail] == '.' && IsHexDigits(name, name.size() - tail + 1, 12) &&
         name.compare(name.size() - (sizeof kSuffix - 1), sizeof kSuffix - 1, kSuffix) == 0;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder) {
  constexpr std::uint64_t kMinute = 60ull * 10000000ull;  // file-time units
  std::vector<FolderEntry> entries;
  if (ListFolder(folder.c_str(), &entries) != kFileOk) return;
  std::string prefix = folder;
  // The added x shows whether the folder already ends in a separator: "C:" stays as it is, while
  // "C:\a", or a name ending in a trail byte 0x5C, gets a backslash.
  if (!prefix.empty() && FolderOf(prefix + "x") != prefix) prefix += '\\';
  const std::uint64_t now = CurrentFileTime();
  for (const FolderEntry& entry : entries) {
    if (entry.isFolder || !entry.nameFits) continue;
    if (!IsTemporaryFileName(entry.name) && !IsOlderTemporaryFileName(entry.name)) continue;
    const std::string path = prefix + entry.name;
    std::uint64_t written = 0;
    if (QueryLastWriteTime(path.c_str(), &written) != kFileOk || written + kMinute > now) continue;
    RemoveUnusedFile(path.c_str());
  }
}

int ReplacingFile::Open() {
  Abandon();
  // The target is resolved before its folder is taken, so that the temporary file lies beside the
  // file that is really replaced.
  if (userFile_ && whole_) {
    WholePath resolved;
    if (const int cause = ResolveOutputTarget(WholePath{target_}, &resolved)) return cause;
    target_ = resolved.text;
  } else if (userFile_) {
    std::string resolved;
    if (const int cause = ResolveOutputTarget(target_.c_str(), &resolved)) return cause;
    target_ = resolved;
  }
  const std::string folder = FolderOf(target_, whole_);
  // Starts as the one cause that keeps the loop going; another cause ends it at once, and 256
  // taken names return kFileAlreadyExists.
  int cause = kFileAlreadyExists;
  // A name another writer (or a killed one) holds is passed over.
  for (int tries = 0; tries < 256 && cause == kFileAlreadyExists; ++tries) {
    temporary_ = TemporaryName(folder);
    cause = OnPath(temporary_, [this](const auto& path) { return file_.Open(path, File::kCreateNew); });
  }
  open_ = cause == kFileOk;
  return cause;
}

bool ReplacingFile::SetTarget(const std::string& target) {
  if (whole_ || userFile_ || FolderOf(target) != FolderOf(target_)) return false;
  target_ = target;
  return true;
}

// A failed write is not remembered in this class: go on to Commit only after kFileOk, as
// WriteWhole does.
int ReplacingFile::Write(const void* buffer, std::size_t size) {
  return open_ ? file_.Write(buffer, size) : kFileGeneric;
}

int ReplacingFile::Commit() {
  if (!open_) return kFileGeneric;
  int cause = file_.Flush();
  // Closes even when the flush failed; the first failure is the one reported.
  const int closeCause = file_.Close();
  if (cause == kFileOk) cause = closeCause;
  // Ownership is copied while the old target is still there to copy from.
  if (cause == kFileOk && userFile_ && OnPath(target_, [](const auto& path) { return FileExists(path); }))
    OnPaths(target_, temporary_, [](const auto& model, const auto& path) { CopyFileOwnership(model, path); });
  if (cause == kFileOk) cause = PutInPlace();
  if (cause != kFileOk) {
    // Removed here because open_ is cleared next, after which Abandon does nothing.
    OnPath(temporary_, [](const auto& path) { return RemoveFile(path); });
  }
  open_ = false;
  return cause;
}

int ReplacingFile::PutInPlace() {
  const auto moveNoReplace = [](const auto& source, const auto& target) { return MoveFileNoReplace(source, target); };
  if (expect_ == Expect::kNoFile) return OnPaths(temporary_, target_, moveNoReplace);
  if (expect_ == Expect::kStamp) {
    // As late as can be, so that a writer between this and the replace is
    // all that could slip through.
    FileStamp now;
    const int cause = OnPath(target_, [&now](const auto& path) { return ReadFileStamp(path, &now); });
    // The target is gone since it was read; moving without replacing spares a file that appears
    // after this check.
    if (cause == kFileNotFound) return OnPaths(temporary_, target_, moveNoReplace);
    if (cause != kFileOk) return cause;
    if (now != stamp_) return kFileChangedSinceRead;
  }
  if (whole_) return ReplaceFileWith(WholePath{temporary_}, WholePath{target_});
  return replaceStep(temporary_.c_str(), target_.c_str());
}

void ReplacingFile::Abandon() {
  if (!open_) return;
  file_.Close();
  OnPath(temporary_, [](const auto& path) { return RemoveFile(path); });
  open_ = false;
}

namespace {

// ForUserFile must come before Open, which resolves the target. When a write fails, the caller's
// ReplacingFile is still open and its destructor removes the temporary file.
int WriteWhole(ReplacingFile& file, const void* buffer, std::size_t size, FileOwner owner) {
  if (owner == FileOwner::kUser) file.ForUserFile();
  int cause = file.Open();
  if (cause == kFileOk) cause = file.Write(buffer, size);
  if (cause == kFileOk) cause = file.Commit();
  return cause;
}

}  // namespace

int ReplaceFileContents(const std::string& target, const void* buffer, std::size_t size, FileOwner owner) {
  ReplacingFile file(target);
  return WriteWhole(file, buffer, size, owner);
}

int ReplaceFileContents(const WholePath& target, const void* buffer, std::size_t size, FileOwner owner) {
  ReplacingFile file(target);
  return WriteWhole(file, buffer, size, owner);
}

}  // namespace platform
