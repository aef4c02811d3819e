#pragma once

#include <string>

#include "catalogue/MediaItemList.h"
#include "engine/EngineJob.h"
#include "engine/JobReader.h"

class CMediaList;

// Starts the creation scan of folder (a path: this system has no shell
// identifiers; a whole one where code page 932 cannot name it) into list,
// which is reset first. progress gets the events, done the end (kind 4);
// either may be null. False, starting nothing, when the list is busy or the
// thread cannot be started. reader: see JobReader.h (empty: the one-file
// reader). otherFormats: FLAC, Ogg and MP4 files are found and read too (the
// starter's settings, ScansOtherFormats); off, the scan finds MP3 and APE
// files only. saveAhead: the list's records are written there as the items
// join it, for a save of the list as the job left it (see
// CMediaItemList::SaveAhead); it must outlive the job.
bool StartCreation(CMediaList& list, const JobPath& folder, IEngineListener* progress, IEngineListener* done,
                   JobFileReader reader = {}, bool otherFormats = false,
                   CMediaItemList::SaveAhead* saveAhead = nullptr);
