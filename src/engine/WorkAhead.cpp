#include "engine/WorkAhead.h"

#include <new>
#include <utility>

CWorkAhead::CWorkAhead(std::size_t count, std::size_t helpers, Work work) : count_(count), work_(std::move(work)) {
  if (helpers == 0 || count == 0) return;
  done_.reset(new (std::nothrow) std::atomic<bool>[count]);
  if (!done_) return;  // no room for the marks: the job works every index itself
  for (std::size_t i = 0; i < count; ++i) done_[i].store(false, std::memory_order_relaxed);
  for (std::size_t i = 0; i < helpers; ++i)
    if (!helpers_.Start([this] { Help(); })) break;  // fewer helpers: the job does what none claims
}

CWorkAhead::~CWorkAhead() { helpers_.Stop(mutex_, room_, stop_); }

void CWorkAhead::Help() {
  for (;;) {
    std::size_t first = 0, count = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!stop_ && !HasWork() && next_ < count_) {
        ++idle_;
        room_.wait(lock);
        --idle_;
      }
      if (stop_ || !HasWork()) return;  // stopped, or every index is claimed
      // Close to the job one at a time, so that it never waits behind the
      // rest of a helper's run.
      const std::size_t claim = next_ - taken_ > kClaimAhead ? kClaim : 1;
      first = next_;
      while (count < claim && HasWork()) ++count, ++next_;
    }
    for (std::size_t i = first; i < first + count && !stop_; ++i) {
      work_(i);
      // The mark and the job's wish are one store and one load each side
      // (the job stores wanted_, then loads the mark): both in the single
      // order of sequentially consistent operations, so at least one side
      // sees the other's store. With a release store here the load of
      // wanted_ could pass it, and the job then waits for a mark no one
      // tells it of.
      done_[i].store(true, std::memory_order_seq_cst);
      if (wanted_.load(std::memory_order_seq_cst) == i + 1) {
        // The job waits for this index, or is about to: once the lock is
        // free it waits, or sees the mark before it does.
        { std::lock_guard<std::mutex> lock(mutex_); }
        ready_.notify_one();
      }
    }
  }
}

void CWorkAhead::Take(std::size_t index) {
  if (helpers_.Count() == 0) {
    work_(index);
    return;
  }
  if (!done_[index].load(std::memory_order_acquire)) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (index >= next_) {
      // No helper has it, nor will: work it here, and keep the helpers off it.
      next_ = index + 1;
      taken_ = index + 1;
      const bool wake = idle_ > 0;
      lock.unlock();
      if (wake) room_.notify_all();
      work_(index);
      return;
    }
    wanted_.store(index + 1, std::memory_order_seq_cst);
    ready_.wait(lock, [&] { return done_[index].load(std::memory_order_seq_cst); });
    wanted_ = 0;
  }
  // The helpers learn how far the job has come every kTakenStep items; idle
  // ones only once half the window is free.
  if ((index + 1) % kTakenStep == 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    taken_ = index + 1;
    const bool wake = idle_ > 0 && next_ - taken_ <= kWindow / 2 && next_ < count_;
    lock.unlock();
    if (wake) room_.notify_all();
  }
}
