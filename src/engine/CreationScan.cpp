#include "engine/CreationScan.h"

#include <vector>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "catalogue/MediaList.h"
#include "engine/FileQueries.h"
#include "engine/FileTool.h"
#include "engine/JobSteps.h"
#include "engine/ReadAhead.h"
#include "platform/CodePage.h"
#include "platform/Drives.h"
#include "readers/GenreTable.h"

namespace {

// The last name of a whole folder path, as FolderName gives it for a file in
// a folder code page 932 holds.
std::string LastName(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The list flags a scan sets from the drive kind; see Name below.
std::uint32_t KindFlag(std::uint32_t driveType) {
  // CD-ROMs count as removable, which also decides the title Run gives the list.
  switch (driveType) {
    case platform::kDriveRemovable:
    case platform::kDriveCdRom: return ListFlag::kRemovable;
    case platform::kDriveFixed: return ListFlag::kFixed;
    case platform::kDriveRemote: return ListFlag::kNetwork;
    case platform::kDriveRamDisk: return ListFlag::kRamDisk;
    default: return ListFlag::kOtherDrive;
  }
}

class CreationScan {
 public:
  static constexpr std::size_t kLookAhead = 12;

  CreationScan(CMediaList& list, JobFileReader read, CMediaItemList::SaveAhead* save)
      : list_(list), items_(list.items), read_(std::move(read)), save_(save) {}

  Result Run(const EngineJob& job) {
    job_ = &job;
    CFileTool tool;
    if (!tool.Create()) return FailJob(job, kJobFileToolFailed, "CFileTool ｸﾗｽの Create に失敗しました。");
    MediaListHeader& header = items_.header;

    // The folder stands where the shell's identifier would.
    if (job.folder.empty() || job.folder.size() >= sizeof header.searchFolder)
      return FailJob(job, kJobFileToolFailed, "ｱｲﾃﾑIDﾘｽﾄの取得に失敗しました。");
    CopyText(header.searchFolder, sizeof header.searchFolder, job.folder);
    // A folder code page 932 cannot name is walked and stored by its whole
    // path, its fallback in the field.
    const bool whole = !job.wholeFolder.empty();
    if (whole) items_.wholeSearchFolder = KeptText{FieldCheck(job.folder), job.wholeFolder.text};

    std::string root = DriveRoot(job.folder.c_str());
    AddBackslash(&root);
    if (!ReadVolumeRecord(root.c_str(), &header.volume))
      return FailJob(job, kJobVolumeFailed, "ﾄﾞﾗｲﾌﾞ情報の取得に失敗しました。");

    std::string dummy = job.folder;
    AddBackslash(&dummy);
    const std::string folderName = FolderName((dummy + "Dummy.xxx").c_str());
    const std::uint32_t kind = KindFlag(header.volume.driveType);
    header.listFlags |= kind | ListFlag::kScanned;
    if (kind == ListFlag::kRemovable)
      CopyText(header.title, sizeof header.title, FieldText(header.volume.label, sizeof header.volume.label));
    else if (whole)
      items_.SetWholeTitle(LastName(job.wholeFolder.text));
    else
      CopyText(header.title, sizeof header.title, folderName);

    if (!platform::CreateGuid(&header.listId) || header.listId.IsZero())
      return FailJob(job, kJobNoGuid, "GUIDの発行に失敗しました。");

    job.Notify(EngineEvent::kSearchStarted);
    // The MP3 files come first in the walk's order: their reading starts as
    // the walk finds them, the others' (APE, then FLAC, Ogg and MP4) once it
    // is done.
    CReadAhead ahead(read_, header.listId, header.volume);
    tool.onFirstFound = [&ahead](JobPath path) { ahead.Add(std::move(path)); };
    std::vector<JobPath> others;
    const Result found =
        FindAudioFiles(job, tool, whole ? JobPath(job.folder, job.wholeFolder) : JobPath(job.folder), &others);
    if (found != kResultOk) return found;
    for (JobPath& path : others) ahead.Add(std::move(path));
    ahead.Close();
    const std::size_t total = ahead.Count();
    job.Notify(EngineEvent::kFilesFound, 0, static_cast<std::int32_t>(total));

    // The key maps take each item's texts as it comes, while it is at hand,
    // and so do the genre names and the save ahead, in that order (the maps
    // have keys of the genre names as read).
    CMediaList::KeyFeed keys(list_, total);
    genres_.Load();
    const Result read = ReadAll(total, ahead, keys);
    if (read != kResultOk) return read;

    header.itemCount = static_cast<std::uint32_t>(items_.GetCount());
    const Result built = BuildJobKeyMaps(job, list_, EngineEvent::kBuildingKeyMaps, &keys);
    if (built != kResultOk) return built;
    header.listFlags &= ~ListFlag::kNew;
    return kResultOk;
  }

 private:
  Result ReadAll(std::size_t files, CReadAhead& ahead, CMediaList::KeyFeed& keys) {
    const MediaListHeader& header = items_.header;
    const std::int32_t total = static_cast<std::int32_t>(files);
    std::int32_t index = 0;
    for (std::size_t taken = 0; taken < files; ++taken) {
      const JobPath& file = ahead.Path(taken);
      const std::string& path = file.path;
      // The texts of a file a few ahead, read on another processor, come
      // into this one's caches while these files are taken.
      if (const CMediaItem* soon = ahead.Ready(taken + kLookAhead)) CMediaList::KeyFeed::Prefetch(*soon);
      int cause = 0;
      Result h = ahead.Take(taken, &node_, &cause);
      if (node_.empty()) return kResultOutOfMemory;
      CMediaItem& item = node_.front();
      if (job_->progress == nullptr) {
        // Without a dialog a file that cannot be read is left out.
        if (Succeeded(h))
          Append(keys);
        else
          PassOverRead(file, h, cause, false);
        ++index;
        continue;
      }
      for (;;) {
        const int answer = ReportFile(*job_, EngineEvent::kFileRead, h, cause, total, index, file, &item);
        if (answer == EngineAnswer::kGoOn) {
          Append(keys);
          ++index;
        } else if (answer == EngineAnswer::kCancel) {
          items_.Reset();
          job_->log->Add(kJobCancelled, path, "ﾕｰｻﾞｰによって強制終了しました。");
          return kJobCancelled;
        } else if (answer == EngineAnswer::kSkip) {
          job_->log->Add(h, path, "ﾕｰｻﾞｰによってｽｷｯﾌﾟされました。(ﾘｽﾄには追加されません)");
          PassOverRead(file, h, cause, true);
        } else if (answer == EngineAnswer::kRetry) {
          job_->log->Add(h, path, "ｴﾗｰﾌｧｲﾙのTAG検出ﾘﾄﾗｲ。");
          h = ReadJobFile(read_, header, file, &item, &cause);
          continue;
        } else {
          job_->log->Add(kJobFatal, path, "致命的なｴﾗｰが発生しました。");
          return kJobFatal;
        }
        break;
      }
    }
    return kResultOk;
  }

  // The item taken last joins the list.
  void Append(CMediaList::KeyFeed& keys) {
    const ItemPosition at = items_.MoveToTail(node_);
    keys.Add(at);
    genres_.ApplyGenreName(&*at);
    if (save_ != nullptr) save_->Add(items_, at);
  }

  // A file whose read failed, left out of the list: kept as passed over.
  void PassOverRead(const JobPath& file, Result result, int cause, bool logged) {
    PassedOverFile passed{file.Key(), LastWriteTimeOf(file), result, cause, false};
    const std::string utf8 = file.whole.empty() ? platform::Cp932ToUtf8(file.path) : file.whole.text;
    PassOver(*job_, {}, std::move(passed), SkippedFile{file.path, utf8, cause, result, false}, logged);
  }

  CMediaList& list_;
  CMediaItemList& items_;
  JobFileReader read_;
  CMediaItemList::SaveAhead* const save_;
  CGenreTable genres_;
  const EngineJob* job_ = nullptr;
  // The item taken last, until it moves into the list (a file skipped or
  // left out leaves its node here for the next).
  ItemContainer node_;
};

}  // namespace

bool StartCreation(CMediaList& list, const JobPath& folder, IEngineListener* progress, IEngineListener* done,
                   JobFileReader reader, bool otherFormats, CMediaItemList::SaveAhead* saveAhead) {
  CListJob& slot = JobOf(list);
  if (slot.worker.IsBusy()) return false;
  EngineJob& job = PrepareJob(list, progress, done, nullptr);
  job.folder = folder.path;
  job.wholeFolder = folder.whole;
  job.otherFormats = otherFormats;
  list.items.Reset();
  if (!reader) reader = MediaFileJobReader(otherFormats);
  return slot.worker.Start([&list, &slot, reader, saveAhead] {
    CreationScan scan(list, reader, saveAhead);
    const Result result = scan.Run(slot.job);
    slot.worker.Finish(slot.job, EngineJobKind::kCreation, result);
  });
}
