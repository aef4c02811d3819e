#include "engine/ReadAhead.h"

#include <algorithm>
#include <system_error>

namespace {

// Few files are read faster than helpers start; more helpers than this only
// wait for each other on a disk.
constexpr std::size_t kFilesPerHelper = 32;
constexpr unsigned kMostHelpers = 4;

}  // namespace

CReadAhead::CReadAhead(const std::vector<std::string>& paths, const JobFileReader& read, const platform::Guid& listId,
                       const VolumeRecord& volume)
    : paths_(paths), read_(read), listId_(listId), volume_(volume), slots_(kWindow) {
  const unsigned cores = std::thread::hardware_concurrency();
  const std::size_t wanted =
      std::min<std::size_t>({paths.size() / kFilesPerHelper, kMostHelpers, cores > 1 ? cores - 1 : 0});
  try {
    for (std::size_t i = 0; i < wanted; ++i) helpers_.emplace_back(&CReadAhead::Help, this);
  } catch (const std::system_error&) {
    // Fewer helpers, or none: Take reads what no helper has.
  }
}

CReadAhead::~CReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void CReadAhead::Help() {
  CMediaItem item;
  for (;;) {
    std::size_t index;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || next_ >= paths_.size() || next_ < taken_ + kWindow; });
      if (stop_ || next_ >= paths_.size()) return;
      index = next_++;
    }
    int cause = 0;
    const Result result = read_(paths_[index], &item, listId_, volume_, &cause);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[index % kWindow];
      slot.index = index;
      slot.result = result;
      slot.cause = cause;
      slot.item = item;
      slot.ready = true;
    }
    changed_.notify_all();
  }
}

Result CReadAhead::Take(std::size_t index, CMediaItem* item, int* errorCause) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (helpers_.empty() || index >= next_) {
    // No helper has it, nor will: read it here (and keep the helpers off it).
    if (index >= next_) next_ = index + 1;
    lock.unlock();
    *errorCause = 0;
    const Result result = read_(paths_[index], item, listId_, volume_, errorCause);
    lock.lock();
    taken_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    return result;
  }
  Slot& slot = slots_[index % kWindow];
  changed_.wait(lock, [&] { return slot.ready && slot.index == index; });
  *item = slot.item;
  *errorCause = slot.cause;
  slot.ready = false;
  taken_ = index + 1;
  const Result result = slot.result;
  lock.unlock();
  changed_.notify_all();
  return result;
}
