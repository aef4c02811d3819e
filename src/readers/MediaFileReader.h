#pragma once

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "catalogue/VolumeRecord.h"
#include "platform/Guid.h"
#include "platform/WholePath.h"
#include "readers/AudioFile.h"
#include "readers/ByteSource.h"
#include "readers/Id3v1Reader.h"
#include "readers/Id3v2Reader.h"
#include "readers/RiffInfoReader.h"

// One audio file into one media item: the texts of the best of three tag
// sources (ID3v2, else RIFF INFO, else ID3v1), the stream facts, the file's
// identity and the item's ids. The file is opened once and read through one
// small cache; its length and time come from one query. With otherFormats
// on, a FLAC, Ogg or MP4 file (by its extension) is read by its own reader
// instead, for its tags and its stream facts at once.
class CMediaFileReader {
 public:
  CMediaFileReader() = default;
  virtual ~CMediaFileReader() = default;

  // Answers 0, kMediaFileError (cause in errorCause), kMediaStreamFailed
  // (also for a FLAC, Ogg or MP4 file its reader refused: formatResult),
  // kMediaTimeFailed or kMediaNoGuid; on a failure the item holds what the
  // steps before it set.
  Result ReadMediaFile(const char* path, CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume);
  // The same for a file code page 932 cannot name: opened by its whole
  // path; the record's path is fallback, and the item keeps the whole path
  // and names.
  Result ReadMediaFile(const platform::WholePath& path, const std::string& fallback, CMediaItem* item,
                       const platform::Guid& listId, const VolumeRecord& volume);

  // The tag and stream steps over bytes already at hand (the file's, or a
  // block in memory); path names the file for its names and its extension.
  Result ReadMediaBytes(readers::ByteSource& file, std::uint64_t lastWriteTime, const char* path, CMediaItem* item,
                        const platform::Guid& listId, const VolumeRecord& volume,
                        const platform::WholePath* whole = nullptr);

  // The results of the last call; they stay for the engine to read.
  int errorCause = 0;
  Result id3v1Result = 0;
  Result id3v2Result = 0;
  Result riffResult = 0;
  Result mpegResult = 0;
  // For a FLAC, Ogg or MP4 file: its reader's result and what it found,
  // whole texts included (the tag and MPEG results are 0 then: not run).
  Result formatResult = 0;
  readers::AudioFileInfo audio;

  // The scans' option (MediaFileJobReader sets it from their starter's);
  // off, every file but an APE one is read as MPEG, as it always was.
  bool otherFormats = false;

 private:
  // The three tag readers and the choice among them; 0 or kMediaFileError.
  Result ReadTags(readers::ByteSource& file, CMediaItem* item);

  // Kept from call to call, as each resets its own item part when it reads.
  CId3v1Reader id3v1_;
  CId3v2Reader id3v2_;
  CRiffInfoReader riff_;
};
