#pragma once

#include "platform/FileCause.h"
#include "platform/ReplacingFile.h"

// While it lives, every save fails at its last step, putting the written
// file in the target's place, as when the target is held by another program.
class FailingReplace {
 public:
  FailingReplace() {
    platform::replaceStep = [](const char*, const char*) -> int { return platform::kFileAccessDenied; };
  }
  ~FailingReplace() { platform::replaceStep = platform::ReplaceFileWith; }
  FailingReplace(const FailingReplace&) = delete;
  FailingReplace& operator=(const FailingReplace&) = delete;
};
