#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "base/ParallelWork.h"

// Does a job's per-item work (work(index), index below count) on helper
// threads ahead of the job, which takes the results in order: the job's own
// steps (its reports and answers) stay in line and in order, the work of
// the items it has not come to goes on beside them. At most a window of
// items is worked ahead of the one taken last; each index is worked once.
// work must allow being called from several threads at once, for different
// indexes, and keep each index's results apart.
class CWorkAhead {
 public:
  using Work = std::function<void(std::size_t)>;

  // With no helper (0) the job works each index itself as it takes it.
  CWorkAhead(std::size_t count, std::size_t helpers, Work work);
  // Stops the helpers; indexes not taken may or may not have been worked.
  ~CWorkAhead();
  CWorkAhead(const CWorkAhead&) = delete;
  CWorkAhead& operator=(const CWorkAhead&) = delete;

  // Returns once work(index) is done, doing it here when no helper has
  // claimed it: indexes in order, each once.
  void Take(std::size_t index);

  // Items worked at most ahead of the one taken last.
  static constexpr std::size_t kWindow = 4096;

 private:
  // A helper more than kClaimAhead items ahead of the job claims kClaim at
  // a time (one lock for them); closer, one.
  static constexpr std::size_t kClaim = 16;
  static constexpr std::size_t kClaimAhead = 256;
  static constexpr std::size_t kTakenStep = 64;

  bool HasWork() const { return next_ < count_ && next_ < taken_ + kWindow; }
  void Help();

  const std::size_t count_;
  const Work work_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::mutex mutex_;
  std::condition_variable ready_;  // the job waits for its index
  std::condition_variable room_;   // helpers wait for the window to move
  std::size_t next_ = 0;           // the next index a helper claims
  std::size_t taken_ = 0;          // indexes the job has taken, as the helpers know it
  // The index the job waits for, plus one; 0 while it waits for none.
  std::atomic<std::size_t> wanted_{0};
  std::size_t idle_ = 0;
  std::atomic<bool> stop_{false};
  CHelperThreads helpers_;
};
