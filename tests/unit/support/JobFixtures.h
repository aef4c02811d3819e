#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "base/results/MediaFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/JobReader.h"

// The creation scan of folder into list, without listeners, to its end.
inline ::testing::AssertionResult ScanFolder(CMediaList& list, const std::string& folder) {
  if (!StartCreation(list, folder, nullptr, nullptr)) return ::testing::AssertionFailure() << "the scan did not start";
  JobOf(list).worker.Join();
  if (JobOf(list).result == kResultOk) return ::testing::AssertionSuccess();
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(JobOf(list).result));
  return ::testing::AssertionFailure() << "the scan of " << folder << " ended with " << code;
}

// A reader for the jobs that meets trouble on purpose: a path named in
// lockedReads fails that many times with a sharing violation (then reads
// normally), a path in broken always fails with the given result. Every
// other read goes to the one-file reader. Reads are counted per path.
class TroubleReader {
 public:
  JobFileReader Reader() {
    return [this](const std::string& path, CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume,
                  int* cause) -> Result {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reads[path];
        auto locked = lockedReads.find(path);
        if (locked != lockedReads.end() && locked->second > 0) {
          --locked->second;
          item->Reset();
          *cause = 11;
          return kMediaFileError;
        }
        auto bad = broken.find(path);
        if (bad != broken.end()) {
          item->Reset();
          *cause = 0;
          return bad->second;
        }
      }
      return real_(path, item, listId, volume, cause);
    };
  }

  int ReadsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads[path];
  }

  std::map<std::string, int> lockedReads;
  std::map<std::string, Result> broken;

 private:
  std::mutex mutex_;
  std::map<std::string, int> reads;
  JobFileReader real_ = MediaFileJobReader();
};
