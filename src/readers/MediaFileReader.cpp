/*
 * Turns one audio file into a filled media item. Both ReadMediaFile forms open the file and hand
 * it to ReadMediaBytes, which lets the extension decide between a single format reader and
 * ReadTags with the MPEG frame header after it. Names, volume, time and ids are set between the
 * tag step and the stream verdict, so an item whose stream fails still carries them. The result
 * members keep what each step answered.
 */
#include "readers/MediaFileReader.h"

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/AudioFormatResults.h"
#include "base/results/Id3v1Results.h"
#include "base/results/Id3v2Results.h"
#include "base/results/MediaFileResults.h"
#include "base/results/RiffInfoResults.h"
#include "platform/File.h"
#include "readers/MpegFrameHeader.h"

namespace {

// The ID3v1 bits that join another chosen source's.
constexpr std::uint32_t kId3v1Bits = 0x000000FF;

// The whole path and the names it gives, for a file whose code page 932
// path is a fallback. No byte of a UTF-8 character is a backslash or a dot.
void KeepWholeNames(const std::string& whole, CMediaItem* item) {
  item->KeepWholeText(WholeField::kFullPath, whole);
  // For "D:\Music\Rock\a.b.mp3" the name is "a.b.mp3", the folder name "Rock" and the file name
  // "a.b", as only the last dot counts. For "D:\a.mp3" the folder is "D:", which has no backslash
  // left, so its name is empty.
  const std::size_t slash = whole.rfind('\\');
  const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : whole.substr(0, slash);
  const std::size_t up = folder.rfind('\\');
  // A drive's root has no folder name; a share's is the share's.
  const std::string folderName = up == std::string::npos ? std::string() : folder.substr(up + 1);
  const std::size_t dot = name.rfind('.');
  item->SetWholeText(WholeField::kFileName, dot == std::string::npos ? name : name.substr(0, dot));
  item->SetWholeText(WholeField::kFolderName, folderName);
}

}  // namespace

Result CMediaFileReader::ReadMediaFile(const char* path, CMediaItem* item, const platform::Guid& listId,
                                       const VolumeRecord& volume) {
  platform::File file;
  std::uint64_t length = 0, time = 0;
  if (const int cause = file.OpenForRead(path, &length, &time)) {
    // ReadMediaBytes, which resets the item otherwise, is not reached here; without this the item
    // would keep its former contents.
    item->Reset();
    errorCause = cause;
    return kMediaFileError;
  }
  readers::FileSource source(file, length);
  return ReadMediaBytes(source, time, path, item, listId, volume);
}

Result CMediaFileReader::ReadMediaFile(const platform::WholePath& path, const std::string& fallback, CMediaItem* item,
                                       const platform::Guid& listId, const VolumeRecord& volume) {
  platform::File file;
  std::uint64_t length = 0, time = 0;
  if (const int cause = file.OpenForRead(path, &length, &time)) {
    item->Reset();
    errorCause = cause;
    return kMediaFileError;
  }
  readers::FileSource source(file, length);
  // The extension is taken from the fallback path, not from the whole one, so the fallback has to
  // end in the file's real extension.
  return ReadMediaBytes(source, time, fallback.c_str(), item, listId, volume, &path);
}

Result CMediaFileReader::ReadMediaBytes(readers::ByteSource& file, std::uint64_t lastWriteTime, const char* path,
                                        CMediaItem* item, const platform::Guid& listId, const VolumeRecord& volume,
                                        const platform::WholePath* whole) {
  item->Reset();
  const PathParts parts = SplitPath(path);
  const readers::AudioReader readOther = otherFormats ? readers::AudioReaderFor(parts.extension) : nullptr;
  formatResult = 0;
  if (readOther) {
    id3v1Result = id3v2Result = riffResult = mpegResult = 0;
    formatResult = readOther(file, &audio, &errorCause);
    // Only a file error ends the call here. Another refusal waits in formatResult until the names
    // and ids are in, and then becomes kMediaStreamFailed.
    if (formatResult == kAudioFileError) return kMediaFileError;
    if (Succeeded(formatResult)) readers::FillMediaItem(audio, item);
  } else if (const Result result = ReadTags(file, item)) {
    return result;
  }

  MediaItemRecord& r = item->record;
  // These fields must follow the tag step: ReadTags replaces the whole record and the whole texts,
  // and would wipe anything set earlier.
  r.flags &= ~ItemFlag::kNotRead;
  r.volume = volume;
  r.lastWriteTime.Set(lastWriteTime);
  CopyText(r.folderName, sizeof r.folderName, parts.folderName);
  CopyText(r.fileName, sizeof r.fileName, parts.fileTitle);
  CopyText(r.fullPath, sizeof r.fullPath, path);
  if (whole) KeepWholeNames(whole->text, item);
  if (!item->AssignIds(listId)) return kMediaNoGuid;

  if (readOther) {
    if (Failed(formatResult)) return kMediaStreamFailed;
  } else if (ExtensionIs(parts.extension, "APE")) {
    // No MPEG header is looked for, so the item counts as complete without stream facts from this
    // step.
    r.flags |= ItemFlag::kApe;
  } else {
    CMpegFrameHeader stream;
    mpegResult = stream.ReadFile(file);
    if (Failed(mpegResult)) return kMediaStreamFailed;
    r.streamFacts = stream.facts;
  }
  r.flags |= ItemFlag::kReadComplete;
  return kResultOk;
}

Result CMediaFileReader::ReadTags(readers::ByteSource& file, CMediaItem* item) {
  CId3v1Reader& id3v1 = id3v1_;
  CId3v2Reader& id3v2 = id3v2_;
  CRiffInfoReader& riff = riff_;
  // All three readers run, in this order; a file error ends the call.
  id3v1Result = id3v1.ReadFile(file);
  // A missing or unusable tag is an ordinary answer and only leaves the choice to the other
  // readers.
  if (id3v1Result == kId3v1FileError) {
    errorCause = id3v1.errorCause;
    return kMediaFileError;
  }
  id3v2Result = id3v2.ReadFile(file);
  if (id3v2Result == kId3v2FileError) {
    errorCause = id3v2.errorCause;
    return kMediaFileError;
  }
  riffResult = riff.ReadFile(file);
  if (riffResult == kRiffFileError) {
    errorCause = riff.errorCause;
    return kMediaFileError;
  }

  const bool haveId3v1 = Succeeded(id3v1Result);
  const CMediaItem* chosen = nullptr;
  // Success alone decides, not how much a tag holds: an ID3v2 tag with nothing but a track number
  // still wins over a full ID3v1 tag, and the texts are not merged.
  if (Succeeded(id3v2Result)) {
    chosen = &id3v2;
  } else if (Succeeded(riffResult)) {
    chosen = &riff;
  } else if (haveId3v1) {
    chosen = &id3v1;
  }
  MediaItemRecord& r = item->record;
  if (chosen) {
    r = chosen->record;
    item->wholeTexts = chosen->wholeTexts;
  }
  if (chosen && chosen != &id3v1 && haveId3v1) {
    // A track of -1 means none was found. With ID3v1 track 7, an ID3v2 tag lacking a track gets 7,
    // while one with track 3 keeps 3. Apart from this number and the masked bits, nothing of the
    // ID3v1 record is carried over.
    if (r.trackNumber == -1 && id3v1.record.trackNumber != -1) r.trackNumber = id3v1.record.trackNumber;
    r.flags |= id3v1.record.flags & kId3v1Bits;
  }

  return kResultOk;
}
