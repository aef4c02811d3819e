#pragma once

// How an engine job talks to the user-interface thread.
//
// A job (creation scan, recheck, presence check) runs on a worker thread of
// its own. It reports each step by calling Event(code, record) on its
// progress listener and waits for the answer, which steers the job as the
// table of EngineEvent says. When it ends it calls Done(kind, record) on its
// done listener. Either listener may be absent: without a progress listener
// a job takes its silent paths (a file that cannot be read is left out,
// nothing is asked). The record lives on the worker's stack and is valid
// only during the call; the receiver only reads it. The Windows binding sends
// WM_ENGINE_EVENT / WM_ENGINE_DONE with SendMessage, which waits across
// threads the same way.
//
// Starting: refuse when the owner is busy, fill the EngineJob, set busy,
// start the thread (clear busy and refuse when that fails). Ending, as the
// job's last steps: the end event to the progress listener, Done to the done
// listener, the closing log entry, the result, busy cleared, and only then
// the job event, so that whoever waits for it sees the finished state.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "base/Result.h"
#include "catalogue/MediaList.h"
#include "platform/WholePath.h"

class CErrorLog;
class CMediaItem;
class CMediaItemList;
class CRefTable;
namespace platform {
class Event;
}

// Event codes and what the answer does:
namespace EngineEvent {
constexpr int kSearchStarted = 1;       // creation: the folder walk starts
constexpr int kFilesFound = 2;          // creation: total files found
constexpr int kFileRead = 3;            // creation: 0 append, 1 cancel, 2 skip, 3 read again, other fatal
constexpr int kCreationEnded = 4;       // creation: code = result
constexpr int kBuildingKeyMaps = 5;     // creation
constexpr int kCheckStarted = 6;        // presence check: total
constexpr int kItemChecked = 7;         // presence check: 0 go on, 1 cancel, other fatal
constexpr int kCheckEnded = 8;          // presence check: code = result
constexpr int kResearchStarted = 9;     // recheck: the folder walk starts
constexpr int kRecheckFilesFound = 10;  // recheck: total files found
constexpr int kItemUnchanged = 11;      // recheck: 1 cancel, anything else go on
constexpr int kItemReread =
    12;  // recheck: 0 take it, 1 cancel, 3 read again, 2 keep the item after a failed read, other fatal
constexpr int kNewFilesFollow = 13;  // recheck: total
constexpr int kNewFileRead = 14;     // recheck: 0 append, 1 cancel, 3 read again, 2 leave a failed one out, other fatal
constexpr int kRecheckEnded = 15;    // recheck: code = result
constexpr int kRecheckBuildingKeyMaps = 16;
constexpr int kFatal = 17;  // any job: code = the failure; the job ends after the answer
}  // namespace EngineEvent

namespace EngineAnswer {
constexpr int kGoOn = 0;  // append, take, go on
constexpr int kCancel = 1;
constexpr int kSkip = 2;
constexpr int kRetry = 3;
}  // namespace EngineAnswer

// The kind passed to Done: the code of the job's end event.
namespace EngineJobKind {
constexpr int kCreation = EngineEvent::kCreationEnded;
constexpr int kPresenceCheck = EngineEvent::kCheckEnded;
constexpr int kRecheck = EngineEvent::kRecheckEnded;
}  // namespace EngineJobKind

struct EngineEventRecord {
  static constexpr std::size_t kTextSize = 260;

  std::int32_t code;     // per-file events: the read or check result; end events and 17: the job's result
  std::int32_t detail;   // events 3, 11, 12, 14: the file reader's error cause (5 access denied, 11 sharing)
  std::int32_t total;    // number of files of the job
  std::int32_t index;    // 0-based number of the file being reported
  char text[kTextSize];  // full path of the file, or a lone line feed
  const CMediaItem* item;
  // The full path whole where the job knows it (text holds its code page 932
  // form, or fallback); empty otherwise.
  platform::WholePath wholeText;

  EngineEventRecord() { Clear(); }
  // All zero, the text a lone line feed, no item: what every record but a
  // per-file one carries besides its code (and total).
  void Clear();
  void SetText(const std::string& path);
  // The path of the file whole (UTF-8) where it has no code page 932 form.
  void SetText(const std::string& path, const platform::WholePath& whole);
  // The full path whole (UTF-8): wholeText, else text.
  std::string WholeText() const;
};

class IEngineListener {
 public:
  virtual ~IEngineListener() = default;
  virtual int Event(int code, const EngineEventRecord& record) = 0;
  virtual void Done(int kind, const EngineEventRecord& record) = 0;
};

// The block a job gets when it starts: what it works on and whom it tells.
struct EngineJob {
  CMediaItemList* items = nullptr;  // absent for a presence check of references
  CMediaList* owner = nullptr;
  CRefTable* references = nullptr;  // presence check of references only
  IEngineListener* progress = nullptr;
  IEngineListener* done = nullptr;
  std::string folder;               // creation scan only: the folder's path (code page 932, a fallback where
                                    // wholeFolder is set)
  platform::WholePath wholeFolder;  // its whole path where code page 932 cannot hold it
  // Creation scan and recheck: the walk takes FLAC, Ogg and MP4 files too
  // (the starter's option; off, MP3 and APE files only).
  bool otherFormats = false;
  platform::Event* jobEvent = nullptr;
  CErrorLog* log = nullptr;
  Result* result = nullptr;

  // Event with a record that carries only the code (and total); the answer,
  // or kGoOn when there is no progress listener.
  int Notify(int code, Result recordCode = 0, std::int32_t total = 0) const;
  int Notify(int code, const EngineEventRecord& record) const;
};

// The worker thread of a list's jobs and the busy flag that tells whether
// one runs. The flag is set by the starter before the thread starts and
// cleared by the worker as its last step.
class CEngineWorker {
 public:
  CEngineWorker() = default;
  ~CEngineWorker() { Join(); }
  CEngineWorker(const CEngineWorker&) = delete;
  CEngineWorker& operator=(const CEngineWorker&) = delete;

  bool IsBusy() const { return busy_.load(std::memory_order_acquire); }
  // Refuses (false) when busy or when the thread cannot be started; busy
  // is then as it was before.
  bool Start(std::function<void()> body);
  // Waits for the thread of the last job, if any, to return.
  void Join();

  // The common last steps of every job (see the top of this file): end
  // event, Done, closing log entry, result, busy cleared, job event.
  void Finish(const EngineJob& job, int kind, Result result);

 private:
  std::atomic<bool> busy_{false};
  std::thread thread_;
};

// The engine's slot of one list (CMediaList::jobSlot): the block of its
// last job, that job's result and the worker that runs it.
class CListJob final : public IListJob {
 public:
  bool IsBusy() const override { return worker.IsBusy(); }

  EngineJob job;  // filled when a job starts
  Result result = kResultOk;
  // Declared last, so that a running job ends before the rest goes.
  CEngineWorker worker;
};

// The slot of list, made on first use by the thread that starts its jobs.
CListJob& JobOf(CMediaList& list);
