#pragma once

#include "engine/EngineJob.h"
#include "engine/JobReader.h"

class CMediaList;
namespace platform {
class Event;
}

// Starts the recheck of list (the frame's working copy of the list to bring
// up to date): removed files leave the list, changed ones and those that ask
// for it (flag 0x08000000, the forced modify) are read again keeping their
// item ids and play data, new files below the search folder are appended in walk order.
// progress gets the events, done the end (kind 15), jobEvent is set at the
// end; each may be null. False when the list is busy or the thread cannot be
// started. otherFormats: as for the creation scan, for the new files the
// walk finds and for every item read again (a changed FLAC file is read as
// FLAC only with it).
bool StartRecheck(CMediaList& list, IEngineListener* progress, IEngineListener* done, platform::Event* jobEvent,
                  JobFileReader reader = {}, bool otherFormats = false);
