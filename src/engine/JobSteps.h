#pragma once

// The steps the engine's jobs (creation scan, recheck, presence check) have
// in common, each with the events and log entries of the job protocol in
// EngineJob.h.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/ErrorLog.h"
#include "catalogue/PassedOver.h"
#include "engine/EngineJob.h"
#include "engine/JobReader.h"

class CFileTool;
class CMediaItemList;
struct MediaListHeader;

// Refills the job of list's slot for a job on list's items and log (cleared) with these
// listeners; the job's own members follow. Only for a list that is not busy.
EngineJob& PrepareJob(CMediaList& list, IEngineListener* progress, IEngineListener* done, platform::Event* jobEvent);

// A job's fatal end before its end event: event 17 with code, then the log
// entry text. Answers code.
Result FailJob(const EngineJob& job, Result code, const char* text);

// Every MP3 file below folder in walk order, then every APE file, then,
// with the job's otherFormats, every FLAC, Ogg and MP4 file (in walk order
// among themselves), into paths. One walk gives what a walk for MP3 files and one for APE files
// would; a failed walk is the failure of the MP3 walk. Fails the job when
// the walk fails (event 17 and the log name the folder it could not list
// and why) or finds nothing; the folders and files it passed over are
// passed over as PassOver does.
Result FindAudioFiles(const EngineJob& job, CFileTool& tool, const JobPath& folder, std::vector<JobPath>* paths,
                      const PassedOverFiles& before = {});

// The last-write time of the file at path; 0 when it cannot be read.
std::uint64_t LastWriteTimeOf(const JobPath& path);

// The file of before passed over with this key and this last-write time
// (0 for a time that could not be read, then as now): one that has not
// changed since; nullptr when there is none.
const PassedOverFile* FindPassedOver(const PassedOverFiles& before, const std::string& key, std::uint64_t time);

// Keeps a file the job passes over with the job's list (its passedOver)
// and, unless before (what the list held when the job started) has it
// passed over just so, tells of it among the log's skipped files: a file
// skipped once is news again only once it has changed. logged: the job has
// made the file's log entry itself.
void PassOver(const EngineJob& job, const PassedOverFiles& before, PassedOverFile file, const SkippedFile& shown,
              bool logged);

// The event about one file or item (index of total) and its answer, kGoOn
// without a progress listener.
int ReportFile(const EngineJob& job, int event, Result code, int cause, std::int32_t total, std::int32_t index,
               const JobPath& path, const CMediaItem* item);

// Reads the file at path into item for the list of header; cause is reset
// first.
Result ReadJobFile(const JobFileReader& read, const MediaListHeader& header, const JobPath& path, CMediaItem* item,
                   int* cause);

// Appends a copy of item; kResultOutOfMemory when memory runs out.
Result AppendItem(CMediaItemList& items, const CMediaItem& item);

// Event (the job's "building key maps"), then list's key maps (finished
// from feed when the job fed it its items); when they fail, the log entry
// and event 17.
Result BuildJobKeyMaps(const EngineJob& job, CMediaList& list, int event, CMediaList::KeyFeed* feed = nullptr);
