#include "engine/ReadAhead.h"

#include <algorithm>
#include <chrono>
#include <new>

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
// Files the job takes between telling the helpers how far it has come.
constexpr std::size_t kTakenStep = 64;
// Files the walk hands over at a time.
constexpr std::size_t kBatch = 32;
// A helper more than kClaimAhead files ahead of the job claims kClaim at a
// time.
constexpr std::size_t kClaimAhead = 256;
// A helper looks at how many of its last kProbe reads took longer than
// kSlowRead each: from the page cache a read takes a few microseconds to a
// few tens, from a disk or a share a hundred or more. Reads that wait for
// the device are what more helpers help. Most of them must be slow, not
// their sum: a helper that another thread displaced for a while has one
// slow read, not several, and a sum would count it as a slow device (more
// helpers on busy processors only take turns).
constexpr std::size_t kProbe = 8;
constexpr std::size_t kSlowReadsOfProbe = 6;
constexpr auto kSlowRead = std::chrono::microseconds(100);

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
      mostHelpers_(HelpersFor(static_cast<std::size_t>(-1), volume.driveType, platform::UsableProcessors())),
      // From the cache a read is the processor's work: one helper a
      // processor, more only take turns. More start once reads wait.
      allowed_(std::min<std::size_t>(mostHelpers_, platform::UsableProcessors())) {}

CReadAhead::~CReadAhead() { helpers_.Stop(mutex_, room_, stop_); }

void CReadAhead::Add(JobPath path) {
  // The walk hands its files over in batches: a lock for each file would
  // make it wait for the helpers at every file.
  coming_.push_back(std::move(path));
  if (coming_.size() >= kBatch) HandOver();
}

void CReadAhead::HandOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (JobPath& path : coming_) paths_.push_back(std::move(path));
  coming_.clear();
  StartHelpers();
  const bool wake = idle_ > 0 && HasWork();
  lock.unlock();
  if (wake) room_.notify_all();
}

void CReadAhead::StartHelpers() {
  // Helpers start as the files come, one for each kFilesPerHelper.
  while (!stop_ && helpers_.Count() < allowed_ && paths_.size() >= kFilesPerHelper * (helpers_.Count() + 1)) {
    if (!slots_) {
      slots_.reset(new (std::nothrow) Slot[kWindow]);
      helping_ = slots_ != nullptr;
    }
    if (!slots_ || !helpers_.Start([this] { Help(); })) {
      allowed_ = helpers_.Count();  // fewer helpers, or none: Take reads what no helper has
      break;
    }
  }
}

const JobPath& CReadAhead::Path(std::size_t index) {
  // Once closed the paths do not change (and only the job, which closed
  // them, asks): no lock for each file taken.
  if (closed_) return paths_[index];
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
  std::size_t probed = 0, slow = 0;
  for (;;) {
    std::size_t first = 0, count = 0;
    const JobPath* paths[kClaim];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (probed >= kProbe) {
        // Reads that wait for the device leave the processors idle: another
        // helper keeps one more read in flight.
        if (slow >= kSlowReadsOfProbe && allowed_ < mostHelpers_) {
          ++allowed_;
          StartHelpers();
        }
        probed = slow = 0;
      }
      while (!stop_ && !HasWork() && !(closed_ && next_ >= paths_.size())) {
        ++idle_;
        room_.wait(lock);
        --idle_;
      }
      if (stop_ || !HasWork()) return;  // stopped, or every file is taken
      // Far ahead of the job a helper claims a run of files: their items then
      // lie side by side in memory, in list order, which the walks over the
      // list (the save, the key maps, the list's end) go through faster.
      // Close to the job, one at a time, so that it never waits behind a
      // helper's other files.
      const std::size_t claim = next_ - taken_ > kClaimAhead ? kClaim : 1;
      first = next_;
      while (count < claim && HasWork()) paths[count++] = &paths_[next_++];
    }
    for (std::size_t i = 0; i < count && !stop_; ++i) {
      const std::size_t index = first + i;
      ++probed;
      // The slot is this helper's alone until it is marked ready: the job
      // takes it only then, and no other helper gets its index before the
      // job has.
      Slot& slot = slots_[index % kWindow];
      const auto start = std::chrono::steady_clock::now();
      slot.result = ReadInto(*paths[i], slot.node, &slot.cause);
      if (std::chrono::steady_clock::now() - start > kSlowRead) ++slow;
      slot.ready = true;
      if (wanted_ == index + 1) {
        // The job waits for this file, or is about to: once the lock is
        // free it waits, or will see the file ready before it does.
        { std::lock_guard<std::mutex> lock(mutex_); }
        ready_.notify_one();
      }
    }
  }
}

Result CReadAhead::ReadInto(const JobPath& path, ItemContainer& node, int* errorCause) {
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

const CMediaItem* CReadAhead::Ready(std::size_t index) const {
  if (!helping_) return nullptr;
  // A slot marked ready holds the file a helper took for it, and the next
  // file for that slot comes only once the job has taken this one.
  const Slot& slot = slots_[index % kWindow];
  return slot.ready ? &slot.node.front() : nullptr;
}

Result CReadAhead::Take(std::size_t index, ItemContainer* node, int* errorCause) {
  // The job is done with the file before: its path goes now, beside the
  // reads, rather than all at once when the scan ends. No helper looks at
  // it (they read ahead of the job), and the paths no longer grow.
  if (index > 0) JobPath().path.swap(paths_[index - 1].path);
  Slot* slot = helping_ ? &slots_[index % kWindow] : nullptr;
  if (slot == nullptr || !slot->ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (helpers_.Count() == 0 || index >= next_) {
      // No helper has it, nor will: read it here (and keep the helpers off it).
      if (index >= next_) next_ = index + 1;
      taken_ = index + 1;
      const bool wake = idle_ > 0;
      lock.unlock();
      if (wake) room_.notify_all();
      return ReadInto(paths_[index], *node, errorCause);
    }
    if (!slot->ready) {
      wanted_ = index + 1;
      ready_.wait(lock, [&] { return slot->ready.load(); });
      wanted_ = 0;
    }
  }
  // Ready, the slot is the job's until it lets the window move past it. The
  // job's spare node goes to the slot for the read after next.
  node->swap(slot->node);
  *errorCause = slot->cause;
  const Result result = slot->result;
  slot->ready = false;
  // The helpers learn how far the job has come every kTakenStep files, not
  // at each: the lock they share is the one they claim files under. Idle
  // helpers are ahead: wake them only once half the window is free.
  if ((index + 1) % kTakenStep == 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    taken_ = index + 1;
    const bool wake = idle_ > 0 && next_ - taken_ <= kWindow / 2 && next_ < paths_.size();
    lock.unlock();
    if (wake) room_.notify_all();
  }
  return result;
}
