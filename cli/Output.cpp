/*
 * Passes text to stdio's buffered stdout and keeps one error code in `failure`, which the
 * functions here share. Because of the buffer, a full disk may show up only at a flush or at the
 * close, so FinishOutput must come last and its result be used as the exit status.
 */
#include "Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"
#include "ConsoleMessages.h"

namespace {

int failure = 0;  // the errno of the first failed write, -1 when it set none

void Fail() {
  // Callers zero errno first, so a stale value is not taken for the cause.
  if (failure == 0) failure = errno != 0 ? errno : -1;
}

std::string FailureWords(int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EFBIG: return "the file size limit is reached";
    case EIO: return "a device error";
    case EBADF: return "it is closed";
    case -1: return "the write failed";
    default: return std::strerror(error);
  }
}

// The status a shell gives a process that SIGPIPE ended.
constexpr int kExitBrokenPipe = 128 + 13;

}  // namespace

bool WriteOut(std::string_view text) {
  if (failure != 0) return false;
  if (text.empty()) return true;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) Fail();
  return failure == 0;
}

bool OutputFailed() { return failure != 0 || std::ferror(stdout) != 0; }

bool FlushOut() {
  if (failure != 0) return false;
  errno = 0;
  if (std::fflush(stdout) != 0) Fail();
  return failure == 0;
}

int FinishOutput(int status) {
  FlushOut();
  // Catches a failed write to stdout that did not go through WriteOut; its errno is no longer
  // known.
  if (failure == 0 && std::ferror(stdout) != 0) failure = -1;
  errno = 0;
  // Closes even after a failure, but the earlier cause is kept.
  if (std::fclose(stdout) != 0 && failure == 0) failure = errno != 0 ? errno : -1;
  if (failure == 0) return status;
  if (failure == EPIPE) return kExitBrokenPipe;
  ReportFailure("standard output", "cannot write the answer", FailureWords(failure));
  return kExitFailed;
}
