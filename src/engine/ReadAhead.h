#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/ParallelWork.h"
#include "catalogue/MediaItem.h"
#include "catalogue/MediaItemList.h"
#include "engine/JobReader.h"

// Reads the files of a job ahead of it on helper threads, so that the job
// finds each file read when it comes to it and only its own steps (the
// report, the answer, the append) stay in line. The files come in walk order
// while the walk goes on (Add), so reading starts before the walk is done;
// Close says that no more come. At most a window of files is read ahead of
// the one taken last; each is read once, and a file the job wants read again
// (retry) it reads itself. The reader is called from the helpers at once, so
// it must allow that (MediaFileJobReader does).
//
// From the page cache a read is the processors' work: one helper a
// processor. Reads that wait for the device leave them idle, so a helper
// that finds its reads slow lets another start, up to HelpersFor.
//
// On a drive whose head seeks (CD-ROM, removable) parallel reads would make
// it seek back and forth between files: there no helper starts and the job
// reads each file itself, in walk order.
class CReadAhead {
 public:
  CReadAhead(const JobFileReader& read, const platform::Guid& listId, const VolumeRecord& volume);
  // Stops the helpers; files not taken are dropped.
  ~CReadAhead();
  CReadAhead(const CReadAhead&) = delete;
  CReadAhead& operator=(const CReadAhead&) = delete;

  // The next file in walk order.
  void Add(JobPath path);
  // The file added index-th, until the file after it is taken.
  const JobPath& Path(std::size_t index);
  // How many files were added.
  std::size_t Count();
  // No file follows.
  void Close();
  // The read of the file added index-th: after Close, indexes in order, each
  // once. The item comes in a node of its own (*node holds exactly it
  // afterwards), made and filled on the helper that read it, so that the
  // job moves it into its list without a copy; a node *node held before is
  // kept for a later read.
  Result Take(std::size_t index, ItemContainer* node, int* errorCause);

  // The item of the file added index-th when a helper has read it, without
  // waiting (null otherwise); valid until it is taken. For a look at items
  // ahead of the one taken, which another thread wrote.
  const CMediaItem* Ready(std::size_t index) const;

  // How many helpers at most a read-ahead of files on a drive of driveType
  // runs with processors to run on.
  static std::size_t HelpersFor(std::size_t files, std::uint32_t driveType, unsigned processors);

 private:
  struct Slot {
    std::atomic<bool> ready{false};
    Result result = 0;
    int cause = 0;
    ItemContainer node;  // one item once read
  };
  // One item in node, made there if node is empty; the reader's result.
  Result ReadInto(const JobPath& path, ItemContainer& node, int* errorCause);

  // Files read ahead of the one the job takes: enough for the helpers to
  // read a tree of ten thousand files while the walk goes on. The items
  // are read into the nodes the list keeps, so a scan holds no more than
  // its list will; the window bounds what a cancelled scan read in vain
  // (about 29 MB) and the slots (about 650 KB).
  static constexpr std::size_t kWindow = 16384;
  // Files a helper far ahead of the job claims at once (see Help).
  static constexpr std::size_t kClaim = 16;

  void HandOver();
  // Starts helpers up to allowed_ while there are files for them; under
  // the lock.
  void StartHelpers();
  void Help();
  bool HasWork() const;

  const JobFileReader& read_;
  const platform::Guid listId_;
  const VolumeRecord volume_;
  const std::size_t mostHelpers_;
  std::size_t allowed_;  // helpers that may run now, up to mostHelpers_
  std::mutex mutex_;
  std::condition_variable ready_;  // the job waits for its slot
  std::condition_variable room_;   // helpers wait for files and for the window to move
  std::vector<JobPath> coming_;    // added, not yet handed over (the walk's alone)
  std::deque<JobPath> paths_;      // its elements stay where they are as it grows
  std::unique_ptr<Slot[]> slots_;
  std::atomic<bool> helping_{false};  // slots_ is there
  std::size_t next_ = 0;              // the next file a helper reads
  std::size_t taken_ = 0;             // files the job has taken
  // The file the job waits for, plus one; 0 while it waits for none. Set
  // under the lock, read without it by the helper that marks a file ready.
  std::atomic<std::size_t> wanted_{0};
  std::size_t idle_ = 0;  // helpers waiting
  bool closed_ = false;
  // Set under the lock; a helper also looks between the files of its run.
  std::atomic<bool> stop_{false};
  CHelperThreads helpers_;
};
