#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
// other read goes to the one-file reader. Reads are counted per path, their
// order and how many were under way at once are kept, and each read may be
// made to take a while (delay), as a disc's would.
class TroubleReader {
 public:
  JobFileReader Reader() {
    return [this](const JobPath& file, CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume,
                  int* cause) -> Result {
      const std::string& path = file.path;
      struct Under {
        TroubleReader& r;
        explicit Under(TroubleReader& reader) : r(reader) {
          std::lock_guard<std::mutex> lock(r.mutex_);
          if (++r.inFlight_ > r.mostAtOnce_) r.mostAtOnce_ = r.inFlight_;
        }
        ~Under() {
          std::lock_guard<std::mutex> lock(r.mutex_);
          --r.inFlight_;
        }
      } under(*this);
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reads[path];
        order_.push_back(path);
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
      return real_(file, item, listId, volume, cause);
    };
  }

  int ReadsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads[path];
  }

  // Every read so far, in the order they came.
  std::vector<std::string> Order() {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_;
  }
  // The most reads that were under way at the same time.
  int MostAtOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostAtOnce_;
  }

  std::map<std::string, int> lockedReads;
  std::map<std::string, Result> broken;
  std::chrono::microseconds delay{0};

 private:
  std::mutex mutex_;
  std::map<std::string, int> reads;
  std::vector<std::string> order_;
  int inFlight_ = 0, mostAtOnce_ = 0;
  JobFileReader real_ = MediaFileJobReader();
};
