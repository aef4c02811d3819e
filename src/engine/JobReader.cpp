#include "engine/JobReader.h"

#include <atomic>
#include <cstddef>
#include <memory>

#include "base/ParallelWork.h"
#include "base/TextField.h"
#include "platform/CodePage.h"
#include "readers/MediaFileReader.h"

namespace {

// The readers kept between files. A thread takes one from the slot it was
// given first and puts it back there, so that slot's cache line stays with
// that thread's processor: a lock over one list of readers would be passed
// from processor to processor twice a file.
class ReaderPool {
 public:
  ReaderPool() = default;
  ~ReaderPool() {
    for (Slot& slot : slots_) delete slot.reader.load();
  }
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;

  std::unique_ptr<CMediaFileReader> Take() {
    const std::size_t home = Home();
    for (std::size_t i = 0; i < kSlots; ++i)
      if (CMediaFileReader* reader = slots_[(home + i) % kSlots].reader.exchange(nullptr))
        return std::unique_ptr<CMediaFileReader>(reader);
    return std::make_unique<CMediaFileReader>();
  }

  void Give(std::unique_ptr<CMediaFileReader> reader) {
    const std::size_t home = Home();
    for (std::size_t i = 0; i < kSlots; ++i) {
      CMediaFileReader* none = nullptr;
      if (slots_[(home + i) % kSlots].reader.compare_exchange_strong(none, reader.get())) {
        reader.release();
        return;
      }
    }
    // Every slot holds one: this reader goes.
  }

 private:
  // More than a scan's helpers and the job.
  static constexpr std::size_t kSlots = 32;
  static std::size_t Home() { return ThreadNumber() % kSlots; }
  struct alignas(64) Slot {
    std::atomic<CMediaFileReader*> reader{nullptr};
  };
  Slot slots_[kSlots];
};

}  // namespace

JobPath JobPath::OfWhole(const platform::WholePath& path) {
  std::string cp932;
  if (platform::Utf8ToCp932Fits(path.text, &cp932)) return JobPath(cp932);
  return JobPath(platform::PathFallbackCp932(path.text), path);
}

JobPath JobPath::Of(const CMediaItem& item) {
  std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath));
  if (!item.HasWholeText(WholeField::kFullPath)) return JobPath(std::move(path));
  return JobPath(std::move(path), platform::WholePath{item.WholeText(WholeField::kFullPath)});
}

JobFileReader MediaFileJobReader(bool otherFormats) {
  // A reader reads one file at a time; a job that reads ahead on several
  // threads takes one from the pool for each file.
  auto pool = std::make_shared<ReaderPool>();
  return [pool, otherFormats](const JobPath& path, CMediaItem* item, const platform::Guid& listId,
                              const VolumeRecord& volume, int* errorCause) {
    std::unique_ptr<CMediaFileReader> reader = pool->Take();
    reader->otherFormats = otherFormats;
    const Result result = path.whole.empty() ? reader->ReadMediaFile(path.path.c_str(), item, listId, volume)
                                             : reader->ReadMediaFile(path.whole, path.path, item, listId, volume);
    *errorCause = reader->errorCause;
    pool->Give(std::move(reader));
    return result;
  };
}
