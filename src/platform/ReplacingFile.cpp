#include "platform/ReplacingFile.h"

#include <atomic>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/CodePage.h"

namespace platform {

ReplaceStep replaceStep = ReplaceFileWith;

namespace {

constexpr char kPrefix[] = "~vel";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kDigits = 4;

// The target's folder with its backslash ("" for a bare name); a trail byte
// 0x5C of a double-byte character is no backslash.
std::string FolderOf(const std::string& target) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '\\' || target[i] == ':') end = i + 1;
    if (IsLeadByte(static_cast<unsigned char>(target[i]))) ++i;
  }
  return target.substr(0, end);
}

// The next name to try: numbers from a start the clock gives, so that two
// programs saving at once mostly try different names first.
std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{static_cast<unsigned>(CurrentFileTime() / 10000)};
  char name[16];
  std::snprintf(name, sizeof name, "%s%04x%s", kPrefix, counter.fetch_add(1) & 0xFFFFu, kSuffix);
  return folder + name;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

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

int ReplacingFile::Open() {
  Abandon();
  const std::string folder = FolderOf(target_);
  int cause = kFileAlreadyExists;
  // A name another writer (or a killed one) holds is passed over.
  for (int tries = 0; tries < 256 && cause == kFileAlreadyExists; ++tries) {
    temporary_ = TemporaryName(folder);
    cause = file_.Open(temporary_.c_str(), File::kCreateNew);
  }
  open_ = cause == kFileOk;
  return cause;
}

int ReplacingFile::Write(const void* buffer, std::size_t size) {
  return open_ ? file_.Write(buffer, size) : kFileGeneric;
}

int ReplacingFile::Commit() {
  if (!open_) return kFileGeneric;
  int cause = file_.Flush();
  const int closeCause = file_.Close();
  if (cause == kFileOk) cause = closeCause;
  if (cause == kFileOk) cause = replaceStep(temporary_.c_str(), target_.c_str());
  if (cause != kFileOk) {
    RemoveFile(temporary_.c_str());
  }
  open_ = false;
  return cause;
}

void ReplacingFile::Abandon() {
  if (!open_) return;
  file_.Close();
  RemoveFile(temporary_.c_str());
  open_ = false;
}

int ReplaceFileContents(const std::string& target, const void* buffer, std::size_t size) {
  ReplacingFile file(target);
  int cause = file.Open();
  if (cause == kFileOk) cause = file.Write(buffer, size);
  if (cause == kFileOk) cause = file.Commit();
  return cause;
}

}  // namespace platform
