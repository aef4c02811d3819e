#pragma once

#include <functional>
#include <string>

#include "base/Result.h"
#include "catalogue/MediaItem.h"

// How a job reads one file into its scratch item: the reader's result and,
// for a file error, the reader's error cause. The jobs use the one-file
// reader; tests put in a reader that meets locked or damaged files at will.
// The creation scan reads ahead on helper threads, so a reader must allow
// calls from several threads at once.
using JobFileReader = std::function<Result(const std::string& path, CMediaItem* item, const platform::Guid& listId,
                                           const VolumeRecord& volume, int* errorCause)>;

// A reader over the one-file reader that may be called from several
// threads at once (a CMediaFileReader for each read in progress).
JobFileReader MediaFileJobReader();
