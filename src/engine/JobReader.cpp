#include "engine/JobReader.h"

#include <memory>
#include <mutex>
#include <vector>

#include "readers/MediaFileReader.h"

JobFileReader MediaFileJobReader() {
  // A reader reads one file at a time; a job that reads ahead on several
  // threads takes one from the pool for each file.
  struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<CMediaFileReader>> idle;
  };
  auto pool = std::make_shared<Pool>();
  return [pool](const std::string& path, CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume,
                int* errorCause) {
    std::unique_ptr<CMediaFileReader> reader;
    {
      std::lock_guard<std::mutex> lock(pool->mutex);
      if (!pool->idle.empty()) {
        reader = std::move(pool->idle.back());
        pool->idle.pop_back();
      }
    }
    if (!reader) reader = std::make_unique<CMediaFileReader>();
    const Result result = reader->ReadMediaFile(path.c_str(), item, listId, volume);
    *errorCause = reader->errorCause;
    std::lock_guard<std::mutex> lock(pool->mutex);
    pool->idle.push_back(std::move(reader));
    return result;
  };
}
