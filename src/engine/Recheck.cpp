#include "engine/Recheck.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/ListMerge.h"
#include "catalogue/MediaList.h"
#include "engine/FileCheck.h"
#include "engine/FileTool.h"
#include "engine/JobSteps.h"
#include "engine/MediumLocation.h"
#include "engine/ReadAhead.h"
#include "engine/WorkAhead.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Processors.h"

namespace {

// What a re-read item keeps of its stored record: its id and its play
// block (count, last played, reserve, and the words stored beside them),
// and the base a merge at the save compares it with.
void KeepIdentity(const CMediaItem& item, CMediaItem* readItem) {
  const MediaItemRecord& stored = item.record;
  MediaItemRecord* read = &readItem->record;
  readItem->mergeBase = item.mergeBase;
  read->itemId = stored.itemId;
  read->playCount = stored.playCount;
  read->reserved3 = stored.reserved3;
  read->lastPlayed = stored.lastPlayed;
  read->playReserve = stored.playReserve;
  read->reserved4 = stored.reserved4;
}

class Recheck {
 public:
  Recheck(CMediaList& list, JobFileReader read) : list_(list), items_(list.items), read_(std::move(read)) {}

  Result Run(const EngineJob& job) {
    job_ = &job;
    // What the last job passed over, to tell apart from what is new; this
    // job keeps again what it passes over.
    before_.swap(items_.passedOver);
    items_.passedOver.clear();
    CFileTool tool;
    if (!tool.Create()) return FailJob(job, kJobFileToolFailed, "CFileTool ｸﾗｽの Create に失敗しました。");
    MediaListHeader& header = items_.header;
    JobPath folder(std::string(FieldText(header.searchFolder, sizeof header.searchFolder)));
    if (KeptFor(header.searchFolder, sizeof header.searchFolder, items_.wholeSearchFolder))
      folder.whole.text = items_.wholeSearchFolder.text;
    // A removable list's disc may be in another drive now, and another disc
    // in the one it was scanned from: walk where the disc is, so the folder
    // and the items read the same medium.
    if ((header.listFlags & ListFlag::kRemovable) && !folder.path.empty()) {
      const char letter = FindDriveHolding(header.volume);
      if (letter == 0) return FailJob(job, kRecheckNoIdList, "ｱｲﾃﾑIDﾘｽﾄの取得に失敗しました。");
      items_.driveLetter = letter;
      folder.path[0] = letter;
      if (!folder.whole.empty()) folder.whole.text[0] = letter;
    }
    // Without shell identifiers the identifier of a folder that is gone (a
    // deleted folder, a medium not inserted) is the folder's absence.
    if (folder.path.empty() ||
        !(folder.whole.empty() ? platform::FolderExists(folder.path.c_str()) : platform::FolderExists(folder.whole)))
      return FailJob(job, kRecheckNoIdList, "ｱｲﾃﾑIDﾘｽﾄの取得に失敗しました。");

    // The items' time checks, and the reads of the files that changed, go on
    // helper threads beside the walk; the item walk takes them in order.
    PrepareChecks();
    CWorkAhead checks(order_.size(), CheckHelpers(), [this](std::size_t i) { Check(i); });
    checks_ = &checks;

    job.Notify(EngineEvent::kResearchStarted);
    const Result found = FindAudioFiles(job, tool, folder, &paths_, before_);
    if (found != kResultOk) return found;
    total_ = static_cast<std::int32_t>(paths_.size());
    job.Notify(EngineEvent::kRecheckFilesFound, 0, total_);

    Result result = WalkItems();
    checks_ = nullptr;
    if (result == kResultOk) result = ReadNewFiles();
    if (result != kResultOk) return result;

    header.itemCount = static_cast<std::uint32_t>(items_.GetCount());
    return BuildJobKeyMaps(job, list_, EngineEvent::kRecheckBuildingKeyMaps);
  }

 private:
  // An item's file as a helper found it ahead of the item walk: its time
  // check and, when the file is to be read again, that read.
  struct Checked {
    bool worked = false;  // false: the walk checks it itself
    Result time = 0;
    Result read = 0;
    int cause = 0;
    std::unique_ptr<CMediaItem> item;  // the read, when one was made
  };

  void PrepareChecks() {
    order_.clear();
    order_.reserve(items_.GetCount());
    for (ItemPosition position = items_.GetHeadPosition(); !items_.IsEnd(position);)
      order_.push_back(&items_.GetNext(position));
    checked_ = std::vector<Checked>(order_.size());
  }

  // As many helpers as the creation scan reads with from the cache; none on
  // a drive whose head seeks, where the walk checks each file in order.
  std::size_t CheckHelpers() const {
    const unsigned processors = platform::UsableProcessors();
    return std::min<std::size_t>(CReadAhead::HelpersFor(order_.size(), items_.header.volume.driveType, processors),
                                 processors);
  }

  // On a helper: reads the item, writes only checked_[i].
  void Check(std::size_t i) {
    Checked& checked = checked_[i];
    const CMediaItem& item = *order_[i];
    try {
      checked.time = CheckFileTime(item);
      if (checked.time != kResultOk && checked.time != kFileTimeUnreadable) {
        checked.item = std::make_unique<CMediaItem>();
        checked.read = ReadJobFile(read_, items_.header, JobPath::Of(item), checked.item.get(), &checked.cause);
      }
      checked.worked = true;
    } catch (const std::bad_alloc&) {
      checked.item.reset();  // the walk checks and reads it itself
    }
  }

  int Report(int event, Result code, int cause, const JobPath& path, const CMediaItem* item) {
    return ReportFile(*job_, event, code, cause, total_, index_, path, item);
  }

  Result ReadScratch(const JobPath& path, int* cause) {
    return ReadJobFile(read_, items_.header, path, &scratch_, cause);
  }

  Result WalkItems() {
    const MediaListHeader& header = items_.header;
    index_ = 0;
    listed_.reserve(items_.GetCount());
    std::size_t taken = 0;
    for (ItemPosition position = items_.GetHeadPosition(); !items_.IsEnd(position); ++taken) {
      const ItemPosition here = position;
      CMediaItem& item = items_.GetNext(position);
      checks_->Take(taken);
      Checked& checked = checked_[taken];
      item.record.listId = header.listId;
      const std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath));
      bool removed = false;
      // The helper's check and read serve the first round; a retry checks
      // and reads again here.
      bool ahead = checked.worked;
      for (;;) {
        const Result c = ahead ? checked.time : CheckFileTime(item);
        if (c == kFileTimeUnreadable) {
          job_->log->Add(kFileTimeUnreadable, path, "ﾌｧｲﾙが存在しないため、ﾘｽﾄから削除しました。");
          items_.RemoveAt(here);
          removed = true;
        } else if (c == kResultOk) {
          if (job_->progress &&
              Report(EngineEvent::kItemUnchanged, 0, 0, JobPath::Of(item), &item) == EngineAnswer::kCancel)
            return kJobCancelled;
        } else {
          // A re-read the forced modify asked for, of a file whose time is
          // the stored one, is logged only when it fails.
          const bool changed = c == kFileTimeDiffers;
          if (changed) job_->log->Add(kFileTimeDiffers, path, "ﾌｧｲﾙ時間が不整合です。TAG情報を再取得します。");
          int cause = 0;
          Result d;
          CMediaItem* read = &scratch_;
          if (ahead && checked.item) {
            d = checked.read;
            cause = checked.cause;
            read = checked.item.get();
          } else {
            d = ReadScratch(JobPath::Of(item), &cause);
          }
          ahead = false;
          if (job_->progress) {
            const int answer = Report(EngineEvent::kItemReread, d, cause, JobPath::Of(item), read);
            if (answer == EngineAnswer::kRetry) continue;  // check the time again, read again
            if (answer == EngineAnswer::kCancel) {
              job_->log->Add(kJobCancelled, "", "ﾕｰｻﾞｰによって強制終了しました。");
              return kJobCancelled;
            }
            // A receiver that skips a failed read keeps the item, as the
            // job does without one.
            if (answer == EngineAnswer::kSkip && Failed(d)) {
              job_->log->Add(d, path, "TAG情報の再取得に失敗しました。");
              break;
            }
            if (answer != EngineAnswer::kGoOn) {
              job_->log->Add(kJobFatal, "", "不明なｴﾗｰです。");
              return kJobFatal;
            }
            if (changed) job_->log->Add(kResultOk, "", "成功しました。");
          }
          // Without a receiver a failed read would wipe the item's tags:
          // it keeps what it had and is read again next time.
          if (job_->progress == nullptr && Failed(d)) {
            job_->log->Add(d, path, "TAG情報の再取得に失敗しました。");
            break;
          }
          // The item keeps its id and its play data; the rest is the new
          // read's.
          NoteContentChange(&item);
          KeepIdentity(item, read);
          if (read == &scratch_)
            item = scratch_;
          else
            item = std::move(*read);
        }
        break;
      }
      checked.item.reset();
      if (!removed) listed_.insert(JobPath::Of(item).Key());
      ++index_;
    }
    return kResultOk;
  }

  Result ReadNewFiles() {
    // The walk's files that no item holds, in walk order, but those passed
    // over before that have not changed since: they would fail again, and
    // are not new.
    paths_.erase(std::remove_if(paths_.begin(), paths_.end(),
                                [this](const JobPath& path) {
                                  if (listed_.count(path.Key()) != 0) return true;
                                  const PassedOverFile* known =
                                      FindPassedOver(before_, path.Key(), LastWriteTimeOf(path));
                                  if (known == nullptr) return false;
                                  items_.passedOver.push_back(*known);
                                  ++index_;
                                  return true;
                                }),
                 paths_.end());
    if (paths_.empty()) return kResultOk;
    job_->log->Add(kResultOk, "", "以前検索されたﾌｫﾙﾀﾞに、新規MP3ﾌｧｲﾙがありました、追加読み込みします。");
    job_->Notify(EngineEvent::kNewFilesFollow, 0, total_);
    // Read ahead on helper threads as the creation scan reads, reported in
    // walk order.
    CReadAhead ahead(read_, items_.header.listId, items_.header.volume);
    for (JobPath& file : paths_) ahead.Add(std::move(file));
    ahead.Close();
    const std::size_t files = ahead.Count();
    ItemContainer node;  // the item taken last, until it moves into the list
    for (std::size_t taken = 0; taken < files; ++taken) {
      const JobPath& file = ahead.Path(taken);
      const std::string& path = file.path;
      int cause = 0;
      Result c = ahead.Take(taken, &node, &cause);
      if (node.empty()) return kResultOutOfMemory;
      CMediaItem& item = node.front();
      bool append = Succeeded(c);
      if (job_->progress) {
        int answer;
        while ((answer = Report(EngineEvent::kNewFileRead, c, cause, file, &item)) == EngineAnswer::kRetry)
          c = ReadJobFile(read_, items_.header, file, &item, &cause);
        if (answer == EngineAnswer::kCancel) {
          job_->log->Add(kJobCancelled, path, "ﾕｰｻﾞｰによって強制終了しました。");
          return kJobCancelled;
        }
        // A failed read the receiver skips is left out, as without one.
        if (answer == EngineAnswer::kSkip && Failed(c)) {
          PassOverRead(file, c, cause);
          ++index_;
          continue;
        }
        if (answer != EngineAnswer::kGoOn) {
          job_->log->Add(kJobFatal, path, "不明なｴﾗｰです。");
          return kJobFatal;
        }
        job_->log->Add(kResultOk, path, "成功しました。");
        append = true;
      }
      // A new file's item is this program's addition, in no file yet.
      item.mergeBase = CMediaItem::MergeBase{};
      if (append)
        items_.MoveToTail(node);
      else
        PassOverRead(file, c, cause);
      ++index_;
    }
    return kResultOk;
  }

  // A new file whose read failed, left out of the list: kept as passed over.
  void PassOverRead(const JobPath& file, Result result, int cause) {
    PassedOverFile passed{file.Key(), LastWriteTimeOf(file), result, cause, false};
    const std::string utf8 = file.whole.empty() ? platform::Cp932ToUtf8(file.path) : file.whole.text;
    PassOver(*job_, before_, std::move(passed), SkippedFile{file.path, utf8, cause, result, false}, false);
  }

  CMediaList& list_;
  CMediaItemList& items_;
  JobFileReader read_;
  const EngineJob* job_ = nullptr;
  PassedOverFiles before_;
  std::vector<JobPath> paths_;
  std::vector<CMediaItem*> order_;          // the items at the job's start, in list order
  std::vector<Checked> checked_;            // order_'s files as the helpers found them
  CWorkAhead* checks_ = nullptr;            // during the item walk
  std::unordered_set<std::string> listed_;  // the path keys of the items kept
  std::int32_t total_ = 0;
  std::int32_t index_ = 0;
  CMediaItem scratch_;
};

}  // namespace

bool StartRecheck(CMediaList& list, IEngineListener* progress, IEngineListener* done, platform::Event* jobEvent,
                  JobFileReader reader, bool otherFormats) {
  CListJob& slot = JobOf(list);
  if (slot.worker.IsBusy()) return false;
  PrepareJob(list, progress, done, jobEvent).otherFormats = otherFormats;
  if (!reader) reader = MediaFileJobReader(otherFormats);
  return slot.worker.Start([&list, &slot, reader] {
    Recheck recheck(list, reader);
    const Result result = recheck.Run(slot.job);
    // Every item counts as checked now, whatever the end.
    list.items.SetItemFlags(0, ItemFlag::kNotChecked);
    slot.worker.Finish(slot.job, EngineJobKind::kRecheck, result);
  });
}
