#include "engine/JobReader.h"

#include <memory>

#include "readers/MediaFileReader.h"

JobFileReader MediaFileJobReader() {
  auto reader = std::make_shared<CMediaFileReader>();
  return [reader](const std::string& path, CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume,
                  int* errorCause) {
    const Result result = reader->ReadMediaFile(path.c_str(), item, listId, volume);
    *errorCause = reader->errorCause;
    return result;
  };
}
