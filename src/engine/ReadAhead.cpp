#include "engine/ReadAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "base/results/EngineResults.h"

#include "platform/Drives.h"
#include "platform/Processors.h"

namespace {

// Few files are read faster than helpers start.
constexpr std::size_t kFilesPerHelper = 32;
// Enough reads in flight to keep a fixed disk's queue full when the files
// are not in the page cache (reads wait for the device, not for the
// processors); more only wait for each other.
constexpr std::size_t kMostHelpers = 16;
// Files the walk hands over at a time.
constexpr std::size_t kBatch = 32;

}  // namespace

std::size_t CReadAhead::HelpersFor(std::size_t files, std::uint32_t driveType, unsigned processors) {
  if (driveType == platform::kDriveCdRom || driveType == platform::kDriveRemovable) return 0;
  // From the cache a read is the processor's work: one helper a processor.
  // From the disk each waits, so a few processors keep many reads going.
  const std::size_t most = std::min<std::size_t>(kMostHelpers, std::max(1u, processors) * 4u);
  return std::min(files / kFilesPerHelper, most);
}

CReadAhead::CReadAhead(const JobFileReader& read, const platform::Guid& listId, const VolumeRecord& volume)
    : read_(read),
      listId_(listId),
      volume_(volume),
      mostHelpers_(HelpersFor(static_cast<std::size_t>(-1), volume.driveType, platform::UsableProcessors())) {}

CReadAhead::~CReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void CReadAhead::Add(const std::string& path) {
  // The walk hands its files over in batches: a lock for each file would
  // make it wait for the helpers at every file.
  coming_.push_back(path);
  if (coming_.size() >= kBatch) HandOver();
}

void CReadAhead::HandOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (std::string& path : coming_) paths_.push_back(std::move(path));
  coming_.clear();
  // Helpers start as the files come, one for each kFilesPerHelper.
  while (helpers_.size() < mostHelpers_ && paths_.size() >= kFilesPerHelper * (helpers_.size() + 1)) {
    try {
      if (!slots_) slots_.reset(new Slot[kWindow]);
      helpers_.emplace_back(&CReadAhead::Help, this);
    } catch (const std::exception&) {
      break;  // fewer helpers, or none: Take reads what no helper has
    }
  }
  const bool wake = idle_ > 0 && HasWork();
  lock.unlock();
  if (wake) room_.notify_all();
}

const std::string& CReadAhead::Path(std::size_t index) {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_[index];
}

std::size_t CReadAhead::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_.size() + coming_.size();
}

void CReadAhead::Close() {
  HandOver();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  room_.notify_all();
}

bool CReadAhead::HasWork() const { return next_ < paths_.size() && next_ < taken_ + kWindow; }

void CReadAhead::Help() {
  // The job sets the pace (the walk, then taking the files in order): with
  // the files in the cache every helper wants a processor, and the job
  // must not wait for one behind them.
  platform::YieldToOtherThreads();
  for (;;) {
    std::size_t index;
    const std::string* path;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!stop_ && !HasWork() && !(closed_ && next_ >= paths_.size())) {
        ++idle_;
        room_.wait(lock);
        --idle_;
      }
      if (stop_ || !HasWork()) return;  // stopped, or every file is taken
      index = next_++;
      path = &paths_[index];
    }
    // The slot is this helper's alone until it is marked ready: the job takes
    // it only then, and no other helper gets its index before the job has.
    Slot& slot = slots_[index % kWindow];
    slot.result = ReadInto(*path, slot.node, &slot.cause);
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slot.ready = true;
      wake = wanted_ == index + 1;
    }
    if (wake) ready_.notify_one();
  }
}

Result CReadAhead::ReadInto(const std::string& path, ItemContainer& node, int* errorCause) {
  *errorCause = 0;
  // The node is made here, on the thread that reads: its memory is then
  // provided and filled beside the other reads, not on the job's thread.
  if (node.empty()) {
    try {
      node.emplace_back();
    } catch (const std::bad_alloc&) {
      return kResultOutOfMemory;  // the node stays empty: the job ends
    }
  }
  return read_(path, &node.front(), listId_, volume_, errorCause);
}

Result CReadAhead::Take(std::size_t index, ItemContainer* node, int* errorCause) {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::string& path = paths_[index];
  if (helpers_.empty() || index >= next_) {
    // No helper has it, nor will: read it here (and keep the helpers off it).
    if (index >= next_) next_ = index + 1;
    taken_ = index + 1;
    const bool wake = idle_ > 0;
    lock.unlock();
    if (wake) room_.notify_all();
    return ReadInto(path, *node, errorCause);
  }
  Slot& slot = slots_[index % kWindow];
  if (!slot.ready) {
    wanted_ = index + 1;
    ready_.wait(lock, [&] { return slot.ready; });
    wanted_ = 0;
  }
  lock.unlock();
  // Ready, the slot is the job's until it lets the window move past it. The
  // job's spare node goes to the slot for the read after next.
  node->swap(slot.node);
  *errorCause = slot.cause;
  const Result result = slot.result;
  lock.lock();
  slot.ready = false;
  taken_ = index + 1;
  // Idle helpers are ahead: wake them only once half the window is free, not
  // for every file taken (each wake is a switch of threads the job pays for).
  const bool wake = idle_ > 0 && next_ - taken_ <= kWindow / 2 && next_ < paths_.size();
  lock.unlock();
  if (wake) room_.notify_all();
  return result;
}
