#pragma once

#include <functional>
#include <string>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "platform/WholePath.h"

// A file a job reads: its code page 932 path, which the record and the
// messages take, and its whole path where the code page 932 one names no
// file (the code page 932 path is then the fallback).
struct JobPath {
  std::string path;
  platform::WholePath whole;

  JobPath() = default;
  // A path code page 932 holds.
  JobPath(std::string cp932) : path(std::move(cp932)) {}  // NOLINT: every such path is one
  JobPath(const char* cp932) : path(cp932) {}             // NOLINT: as above
  JobPath(std::string cp932, platform::WholePath wholePath) : path(std::move(cp932)), whole(std::move(wholePath)) {}
  // The path of an item: its whole one where it keeps one.
  static JobPath Of(const CMediaItem& item);
  // A path by its whole name (a folder or file the user chose): the code
  // page 932 path where code page 932 holds it, else its fallback
  // (PathFallbackCp932) with the whole path.
  static JobPath OfWhole(const platform::WholePath& path);
  // What tells two files apart: never the same for two files, whatever
  // their fallbacks.
  std::string Key() const { return whole.empty() ? path : "\x01" + whole.text; }
};

// How a job reads one file into its scratch item: the reader's result and,
// for a file error, the reader's error cause. The jobs use the one-file
// reader; tests put in a reader that meets locked or damaged files at will.
// The creation scan reads ahead on helper threads, so a reader must allow
// calls from several threads at once.
using JobFileReader = std::function<Result(const JobPath& path, CMediaItem* item, const platform::Guid& listId,
                                           const VolumeRecord& volume, int* errorCause)>;

// A reader over the one-file reader that may be called from several
// threads at once (a CMediaFileReader for each read in progress); with
// otherFormats, FLAC, Ogg and MP4 files are read by their own readers.
JobFileReader MediaFileJobReader(bool otherFormats = false);
