#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/MediaItem.h"
#include "engine/JobReader.h"

// Reads the files of a job ahead of it on helper threads, so that the job
// finds each file read when it comes to it and only its own steps (the
// report, the answer, the append) stay in line. At most a window of files is
// read ahead of the one taken last; each is read once, and a file the job
// wants read again (retry) it reads itself. The reader is called from the
// helpers at once, so it must allow that (MediaFileJobReader does).
class CReadAhead {
 public:
  CReadAhead(const std::vector<std::string>& paths, const JobFileReader& read, const platform::Guid& listId,
             const VolumeRecord& volume);
  // Stops the helpers; files not taken are dropped.
  ~CReadAhead();
  CReadAhead(const CReadAhead&) = delete;
  CReadAhead& operator=(const CReadAhead&) = delete;

  // The read of paths[index]: indexes in order, each once.
  Result Take(std::size_t index, CMediaItem* item, int* errorCause);

 private:
  struct Slot {
    std::size_t index = 0;
    bool ready = false;
    Result result = 0;
    int cause = 0;
    CMediaItem item;
  };
  static constexpr std::size_t kWindow = 64;

  void Help();

  const std::vector<std::string>& paths_;
  const JobFileReader& read_;
  const platform::Guid listId_;
  const VolumeRecord volume_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;   // the next file a helper reads
  std::size_t taken_ = 0;  // files the job has taken
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};
