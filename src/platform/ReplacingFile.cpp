#include "platform/ReplacingFile.h"

#include <atomic>
#include <cstdio>

#include "platform/Clock.h"

namespace platform {
namespace {

std::string TemporaryName(const std::string& target) {
  // Unique within the process and, through the clock, between two copies of
  // the program saving the same file.
  static std::atomic<unsigned> counter{0};
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%08x%04x.tmp", static_cast<unsigned>(CurrentFileTime() & 0xFFFFFFFFu),
                counter.fetch_add(1) & 0xFFFFu);
  return target + suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Abandon(); }

int ReplacingFile::Open() {
  Abandon();
  temporary_ = TemporaryName(target_);
  const int cause = file_.Open(temporary_.c_str(), File::kCreate);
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
  if (cause == kFileOk) cause = ReplaceFileWith(temporary_.c_str(), target_.c_str());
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
