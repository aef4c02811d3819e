#pragma once

// How an engine job talks to the user-interface thread: the event codes,
// their answers and the record, as far as the progress dialog needs them.
// The jobs themselves (the EngineJob block, the worker) come with the
// engine; they keep these names and this layout.
//
// A job reports each step by calling Event(code, record) on its progress
// listener and waits for the answer, which steers the job; when it ends it
// calls Done(kind, record). The record lives on the worker's stack and is
// valid only during the call. The Windows binding sends WM_ENGINE_EVENT /
// WM_ENGINE_DONE with SendMessage, which waits across threads the same way.

#include <cstddef>
#include <cstdint>
#include <cstring>

class CMediaItem;

// The window messages of the Windows binding (WM_USER+1000, WM_USER+1001).
constexpr unsigned kWmEngineEvent = 0x0400 + 1000;
constexpr unsigned kWmEngineDone = 0x0400 + 1001;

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
constexpr int kItemReread = 12;         // recheck: 0 take it, 1 cancel, 3 read again, other fatal
constexpr int kNewFilesFollow = 13;     // recheck: total
constexpr int kNewFileRead = 14;        // recheck: 0 append, 1 cancel, 3 read again, other fatal
constexpr int kRecheckEnded = 15;       // recheck: code = result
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

  EngineEventRecord() : code(0), detail(0), total(0), index(0), text{'\n'}, item(nullptr) {}
};

class IEngineListener {
 public:
  virtual ~IEngineListener() = default;
  virtual int Event(int code, const EngineEventRecord& record) = 0;
  virtual void Done(int kind, const EngineEventRecord& record) = 0;
};
