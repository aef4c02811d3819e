#pragma once

#include "engine/EngineJob.h"

class CMediaList;
class CRefTable;
namespace platform {
class Event;
}

// Starts the presence check on the working list: for every referenced item
// (or, without references, every item of the list) that is not yet checked,
// the file's time marks it missing or changed. progress gets events 6, 7
// and 8, done the end (kind 8), jobEvent is set at the end; each may be
// null. False when the list is busy or the thread cannot be started.
bool StartPresenceCheck(CMediaList& list, CRefTable* references, IEngineListener* progress, IEngineListener* done,
                        platform::Event* jobEvent);
